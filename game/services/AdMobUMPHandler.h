#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace game {

// Asks the first ad network's consent service whether advertising consent is needed and shows
// the consent page when it is. Once per launch; the ad networks never wait for it.
class AdMobUMPHandler : public eng::Component {
public:
    static inline eng::Registered<AdMobUMPHandler> Instance;

    // Test devices of the build (hashed identifiers, 32 hexadecimal digits).
    std::vector<std::string> TestDeviceHashedIds = {"3F0C9A5E27B14D8E96A1C0D2B7E4F513",
                                                    "A81D6E0F4C3B27958E6D1A0C9F2B7E34"};
    std::string LastError;  // the last update or form error, "" when none

    void awake() override { Instance = this; }
    void start() override;

private:
    void UpdateDone(const std::string& error);
    void FormDismissed(const std::string& error);
};

}  // namespace game
