#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/sdk/analytics.h"

namespace game {

// Starts the analytics service and is the one entry for logging events. Events logged before
// the service is ready are dropped, not queued.
class FirebaseController : public eng::Component {
public:
    static inline eng::Registered<FirebaseController> Instance;

    bool IsFirebaseInitialized = false;
    eng::sdk::DependencyStatus isFirebaseInit = eng::sdk::DependencyStatus::Available;
    eng::sdk::Analytics* app = nullptr;  // the engine's service; lives as long as the engine

    void awake() override;
    void start() override;

    void LogFirebaseEvent(const std::string& _log, const std::string& paramname,
                          const std::string& value);
    void LogCaughtException();

private:
    eng::Routine InitFirebase();
};

}  // namespace game
