/*
 * Runs the advertising-consent exchange as a chain of callbacks. The start step registers the
 * consent page as the form and requests a status update, the update step loads the form if one is
 * required, and the last step logs whether adverts may be requested. An error at either stage is
 * kept in LastError, logged, and ends the chain.
 */
#include "game/services/AdMobUMPHandler.h"

#include "engine/core/log.h"
#include "engine/sdk/consent.h"
#include "game/ads/AdController.h"
#include "game/services/ConsentPage.h"

namespace game {

void AdMobUMPHandler::start() {
    auto& sdk = eng::sdk::consent();
    // The page is looked up when the form is due, not here, so it may register itself after this
    // call.
    sdk.set_form_page([](std::function<void(bool)> answer) {
        if (auto page = ConsentPage::Instance.ref())
            page->Open(std::move(answer));
        else
            answer(false);  // nowhere to ask: treated as not given
    });
    eng::sdk::Consent::RequestParameters params;
    params.tag_for_under_age_of_consent = false;
    // Filled in on every launch, but copied into the request only in the ad test mode below.
    eng::sdk::Consent::DebugSettings debug;
    debug.geography = eng::sdk::Consent::Geography::EEA;
    debug.test_device_hashed_ids = TestDeviceHashedIds;
    if (auto ctl = AdController::Instance.ref(); ctl && ctl->IsAdMobTest) {
        params.has_debug = true;
        params.debug = debug;
        sdk.reset();
    }
    // Both callbacks test their reference before using it, so an answer that finds the component
    // gone is dropped.
    eng::Ref<AdMobUMPHandler> self(this);
    sdk.request_consent_info_update(params, [self](const std::string& error) {
        if (self) self->UpdateDone(error);
    });
}

void AdMobUMPHandler::UpdateDone(const std::string& error) {
    if (!error.empty()) {
        // Adverts go on being requested; only the question is skipped this launch.
        LastError = error;
        eng::Log::warning("consent update error: " + error);
        return;
    }
    auto& sdk = eng::sdk::consent();
    // One form per launch, whatever asks again.
    if (sdk.forms_shown() > 0 || sdk.form_showing()) return;
    eng::Ref<AdMobUMPHandler> self(this);
    sdk.load_and_show_consent_form_if_required([self](const std::string& form_error) {
        if (self) self->FormDismissed(form_error);
    });
}

void AdMobUMPHandler::FormDismissed(const std::string& error) {
    if (!error.empty()) {
        LastError = error;
        eng::Log::warning("consent form error: " + error);
        return;
    }
    eng::Log::info(std::string("consent: adverts may be requested: ") +
                   (eng::sdk::consent().can_request_ads() ? "yes" : "no"));
}

}  // namespace game
