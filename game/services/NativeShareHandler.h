#pragma once
#include <string>

#include "engine/core/object.h"

namespace game {

// Shares a link to the game's store page (on the desktop: copied to the clipboard, and a toast
// says so).
class NativeShareHandler : public eng::Component {
public:
    static inline eng::Registered<NativeShareHandler> Instance;
    static inline const std::string kShareText = "All New Exciting Game";

    std::string appUrl;
    // Host of the store's pages (a setting of the build; the "store-host" run setting
    // overrides it).
    std::string StoreHost = "store.example.com";

    void awake() override { Instance = this; }
    // "" when shared, else why not.
    std::string NativeShareLink();
    // The store page of this program on `host`; "" when `host` is not a plain host name.
    static std::string StorePage(const std::string& host);
};

}  // namespace game
