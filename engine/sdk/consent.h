#pragma once
// Stand-in for the first ad network's consent service. It decides from the player's region
// (a setting, or the debug geography of a test launch) whether advertising consent must be
// asked, keeps the answer in the preference store across launches, and shows its form through
// a page the program supplies. Every completion reaches the program on the main thread in a
// later frame than the call that caused it.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace eng::sdk {

class Consent : public Subsystem {
public:
    enum class Geography { Disabled, EEA, NotEEA };
    enum class Status { Unknown, Required, NotRequired, Obtained };

    struct DebugSettings {
        Geography geography = Geography::Disabled;
        std::vector<std::string> test_device_hashed_ids;
    };
    struct RequestParameters {
        bool tag_for_under_age_of_consent = false;
        bool has_debug = false;
        DebugSettings debug;
    };
    struct Settings {
        // Where the player is, without debug settings: the windowed game asks, as inside the
        // European Economic Area; headless runs do not.
        Geography region = Geography::NotEEA;
        std::string update_error;  // non-empty: the next update fails with it
        std::string form_error;    // non-empty: loading the form fails with it
    };
    // Shows the consent page; the page calls `answer(consented)` once when the player chooses.
    using FormPage = std::function<void(std::function<void(bool consented)> answer)>;
    // Receives "" on success, else the error.
    using Completion = std::function<void(const std::string& error)>;

    Consent();
    Settings& settings() { return settings_; }
    void set_form_page(FormPage page) { page_ = std::move(page); }

    void request_consent_info_update(const RequestParameters& params, Completion done);
    // Forgets the stored answer (a test launch behaves as a first launch).
    void reset();
    // Shows the form when the last update said consent is required and none is stored; the
    // completion runs once the form is dismissed (or at once when none is needed).
    void load_and_show_consent_form_if_required(Completion dismissed);
    bool can_request_ads() const;

    Status status() const;
    bool consented() const;  // the stored answer (false when none)
    bool form_showing() const { return form_showing_; }
    int forms_shown() const { return forms_shown_; }

    void run(Phase phase, float dt) override;

private:
    void post(std::function<void()> fn);
    Settings settings_;
    FormPage page_;
    Status session_status_ = Status::Unknown;  // from this launch's update
    bool updated_ = false;
    bool form_showing_ = false;
    int forms_shown_ = 0;
    std::vector<std::function<void()>> queue_;
};

// The consent service of the current engine.
Consent& consent();

}  // namespace eng::sdk
