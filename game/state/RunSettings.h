#pragma once
// Names of the run settings the game reads from the engine's configuration; the application
// fills them from its command line.
namespace game::run_settings {

inline constexpr const char* Touch = "touch";           // "1": the phone's on-screen controls
inline constexpr const char* DevKeys = "dev-keys";      // "1": developer shortcuts
inline constexpr const char* ConfigUrl = "config-url";  // address of the configuration document
inline constexpr const char* PromoUrl = "promo-url";    // address of the promotion document
inline constexpr const char* Ads = "ads";               // how the stand-in ad networks fill
inline constexpr const char* StoreHost = "store-host";  // host of the shared store link

}  // namespace game::run_settings
