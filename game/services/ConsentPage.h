#pragma once
#include <functional>

#include "engine/core/object.h"

namespace game {

// The game's own advertising-consent page, shown by the consent service when consent is
// required. A card along the bottom of the screen: what is behind it stays usable.
class ConsentPage : public eng::Component {
public:
    static inline eng::Registered<ConsentPage> Instance;

    void awake() override;
    // Shows the page; `answer` is called once with the player's choice.
    void Open(std::function<void(bool consented)> answer);
    void Btn_Consent() { Answer(true); }
    void Btn_DoNotConsent() { Answer(false); }
    bool IsOpened() const { return game_object().active_self(); }

private:
    void Answer(bool consented);
    std::function<void(bool)> answer_;
};

}  // namespace game
