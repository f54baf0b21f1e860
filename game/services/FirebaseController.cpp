/*
 * Brings the analytics service up in a coroutine and forwards events and exceptions to it once it
 * is ready. start() launches InitFirebase(), which waits for the dependency check and then sets
 * app and IsFirebaseInitialized. Both logging methods test these two and return quietly until
 * then, or for the whole run if the check fails.
 */
#include "game/services/FirebaseController.h"

#include "engine/core/log.h"

namespace game {

void FirebaseController::awake() {
    Instance = this;
}

void FirebaseController::start() {
    start_routine("InitFirebase", InitFirebase());
}

eng::Routine FirebaseController::InitFirebase() {
    auto& sdk = eng::sdk::analytics();
    // This field reads Available even before the check has finished, so readiness must be taken
    // from IsFirebaseInitialized instead.
    isFirebaseInit = eng::sdk::DependencyStatus::Available;
    sdk.check_and_fix_dependencies();
    // The check finishes on the service's own thread; its result is taken up here, on the
    // main thread, so nothing else is shared with that thread.
    co_await eng::until([&sdk] { return sdk.check_done(); });
    auto status = sdk.check_result();
    // On failure app stays null and the ready flag false, which keeps both logging methods silent.
    if (status != eng::sdk::DependencyStatus::Available) {
        eng::Log::info("-------Firebase dependency not available");
        eng::Log::error(std::string("Could not resolve all Firebase dependencies: ") +
                        eng::sdk::to_string(status));
        isFirebaseInit = status;
        co_return;
    }
    // The ready flag is set last, after the service pointer and both collection switches, so an
    // event is let through only when all of them are in place.
    app = &sdk;
    isFirebaseInit = status;
    sdk.set_analytics_collection_enabled(true);
    sdk.set_crash_collection_enabled(true);
    IsFirebaseInitialized = true;
}

void FirebaseController::LogFirebaseEvent(const std::string& _log, const std::string& paramname,
                                          const std::string& value) {
    if (!IsFirebaseInitialized || !app) return;
    // The service reports failure as text; it is logged here and the caller is not told.
    std::string error = app->log_event(_log, {{paramname, value}});
    if (!error.empty()) eng::Log::warning("----- FireBaseException___" + error);
}

void FirebaseController::LogCaughtException() {
    if (!IsFirebaseInitialized || !app) return;
    std::string error = app->record_exception("This exception should be caught");
    if (!error.empty()) eng::Log::warning("----- FireBaseException___" + error);
}

}  // namespace game
