#pragma once
#include <string>

namespace game {

// Addresses of the two configuration documents: the --config-url and --promo-url settings of
// the run, else the documents shipped in content/config (read through file://).
class ConfigUrls {
public:
    static std::string Common();
    static std::string Promotion();
    // The promotion address setting alone; "" when the run gives none.
    static std::string PromotionSetting();
    static std::string DefaultCommon();
    static std::string DefaultPromotion();
};

}  // namespace game
