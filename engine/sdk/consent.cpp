/*
 * Tracks whether advertising consent is needed and what the player answered. An update combines
 * the region with the stored answer into a session status; when that is Required, the form page is
 * shown and its answer goes to preferences. Completions are not called directly but queued by post
 * and run in the Input phase, so callers get the same delayed behaviour on success, error and
 * early exit.
 */
#include "engine/sdk/consent.h"

#include <memory>

#include "engine/prefs/prefs.h"

namespace eng::sdk {

namespace consent_detail {
// The stored answer: -1 none, 0 declined, 1 consented.
constexpr const char* kAnswerKey = "sdk.consent.answer";
// Callers test for >= 0 to learn that the player has answered, and for == 1 to learn that the
// answer was yes.
int stored_answer() {
    return Prefs::get_int(kAnswerKey, -1);
}
}  // namespace consent_detail

namespace cnd = consent_detail;

Consent::Consent() {
    if (!Engine::current().config().headless) settings_.region = Geography::EEA;
}

void Consent::post(std::function<void()> fn) {
    queue_.push_back(std::move(fn));
}

void Consent::run(Phase phase, float) {
    if (phase != Phase::Input || queue_.empty()) return;
    // The queue is moved out before running, so a completion that posts again adds to the fresh
    // queue for the next Input phase instead of invalidating this loop.
    auto due = std::move(queue_);
    queue_.clear();
    for (auto& fn : due) fn();
}

void Consent::request_consent_info_update(const RequestParameters& params, Completion done) {
    // A debug geography wins only when has_debug is set and it is not Disabled; otherwise the
    // configured region applies. Region and error are captured now, while the stored answer is
    // read when the task runs.
    const Geography where = params.has_debug && params.debug.geography != Geography::Disabled
                                ? params.debug.geography
                                : settings_.region;
    const std::string error = settings_.update_error;
    post([this, where, error, done = std::move(done)] {
        // A failed update leaves updated_ and the session status alone, so an earlier result
        // stands.
        if (!error.empty()) {
            if (done) done(error);
            return;
        }
        updated_ = true;
        if (where != Geography::EEA)
            session_status_ = Status::NotRequired;
        else
            session_status_ = cnd::stored_answer() >= 0 ? Status::Obtained : Status::Required;
        if (done) done("");
    });
}

void Consent::reset() {
    Prefs::delete_key(cnd::kAnswerKey);
    session_status_ = Status::Unknown;
    updated_ = false;
}

// Exits through the queue when no form is due, one is already up, or it cannot be shown. Before
// any successful update the status cannot be Required, so the call then reports success without
// showing a form.
void Consent::load_and_show_consent_form_if_required(Completion dismissed) {
    if (status() != Status::Required) {
        post([dismissed = std::move(dismissed)] {
            if (dismissed) dismissed("");
        });
        return;
    }
    if (form_showing_) {
        post([dismissed = std::move(dismissed)] {
            if (dismissed) dismissed("the consent form is already showing");
        });
        return;
    }
    const std::string error = !settings_.form_error.empty() ? settings_.form_error
                              : !page_ ? std::string("no consent page to show the form on")
                                       : std::string();
    if (!error.empty()) {
        post([error, dismissed = std::move(dismissed)] {
            if (dismissed) dismissed(error);
        });
        return;
    }
    // Set before the page is called, because the page may answer immediately and the answer clears
    // it again.
    form_showing_ = true;
    ++forms_shown_;
    // Shared, because copies of the std::function handed to the page must all see the same flag.
    auto answered = std::make_shared<bool>(false);
    page_([this, answered, dismissed = std::move(dismissed)](bool consented) {
        if (*answered) return;  // a page answers once
        *answered = true;
        Prefs::set_int(cnd::kAnswerKey, consented ? 1 : 0);
        session_status_ = Status::Obtained;
        form_showing_ = false;
        post([dismissed] {
            if (dismissed) dismissed("");
        });
    });
}

Consent::Status Consent::status() const {
    // Without an update this launch, a stored answer is enough to count as Obtained, so a
    // returning player need not wait for one.
    if (!updated_) return cnd::stored_answer() >= 0 ? Status::Obtained : Status::Unknown;
    return session_status_;
}

bool Consent::consented() const {
    return cnd::stored_answer() == 1;
}

// Obtained means answered, not agreed: a stored 0 gives true here and false from consented().
bool Consent::can_request_ads() const {
    const Status s = status();
    return s == Status::NotRequired || s == Status::Obtained;
}

Consent& consent() {
    return Engine::current().subsystem<Consent>();
}

}  // namespace eng::sdk
