/*
 * Names level events by how often the level was completed or failed before. Each of the two stored
 * counters is a string with one character per level: '0' for not yet, '1' for once, '2' for more.
 * Count() reads the character, logs the matching event and stores the raised string, while a level
 * start only reads the failure counter. Events leave through FirebaseController.
 */
#include "game/services/FirebaseAnalytics_Orvo.h"

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/services/FirebaseController.h"

namespace game {

namespace {
void log_event(const std::string& name) {
    if (FirebaseController::Instance) FirebaseController::Instance->LogFirebaseEvent(name, "", "");
}
}  // namespace

void FirebaseAnalytics_Orvo::on_enable() {
    // The first enabled component keeps the slot; a later one does not replace it, and
    // on_disable() clears it only for its holder.
    if (!_instance) _instance = this;
}
void FirebaseAnalytics_Orvo::on_disable() {
    if (_instance == this) _instance = nullptr;
}

std::string FirebaseAnalytics_Orvo::sLCCount() {
    return eng::Prefs::get_string("LCCount", kCounterDefault);
}
void FirebaseAnalytics_Orvo::set_sLCCount(const std::string& v) {
    eng::Prefs::set_string("LCCount", v);
}
std::string FirebaseAnalytics_Orvo::sLFCount() {
    return eng::Prefs::get_string("LFCount", kCounterDefault);
}
void FirebaseAnalytics_Orvo::set_sLFCount(const std::string& v) {
    eng::Prefs::set_string("LFCount", v);
}

char FirebaseAnalytics_Orvo::CounterOf(const std::string& counter, int val) {
    if (val < 1 || size_t(val) > counter.size()) return '0';
    return counter[size_t(val) - 1];
}

std::string FirebaseAnalytics_Orvo::Raised(std::string counter, int val) {
    if (val < 1) return counter;
    // Raising level 18 in a 16-place string makes it 18 long, with '0' for level 17 and '1' for
    // level 18.
    if (counter.size() < size_t(val)) counter.resize(size_t(val), '0');
    char& c = counter[size_t(val) - 1];
    // A '2' stays as it is, and so does a character outside the counter's range.
    if (c == '0' || c == '1') ++c;
    return counter;
}

void FirebaseAnalytics_Orvo::Call_IngameStartAnalytics(int val) {
    std::string n = "Lvl_" + std::to_string(val);
    // A start from pause is named without looking at the counter, so earlier failures do not show
    // in it.
    if (_iStartFrom == 1) {
        log_event(n + "_Start_From_Pause");
        return;
    }
    // Level 3 with "0010..." has failed once and logs "Lvl_3_Start_From_LF"; with '2' in that
    // place it logs the LFMultipleTimes name.
    char c = CounterOf(sLFCount(), val);
    log_event(n + (c == '0'   ? "_Start"
                   : c == '1' ? "_Start_From_LF"
                              : "_Start_From_LFMultipleTimes"));
}

void FirebaseAnalytics_Orvo::Count(int val, const std::string& key, const char* first,
                                   const char* second, const char* more) {
    // Without the controller no event could go out, so the counter is left alone too.
    if (!FirebaseController::Instance) return;
    if (val < 1) {
        eng::Log::warning(eng::str("analytics: level ", val, " has no place in ", key));
        return;
    }
    std::string counter = eng::Prefs::get_string(key, kCounterDefault);
    if (counter.size() < size_t(val))
        eng::Log::info(eng::str("analytics: ", key, " has ", counter.size(),
                                " places; padded for level ", val));
    // The character is read before it is raised, so the event tells what came before. For level 3
    // the first failure finds '0', logs "Lvl_3_LF" and stores '1'; the second logs
    // "Lvl_3_LF_2ndTime" and stores '2'; later ones log "Lvl_3_LF_MultipleTimes".
    char c = CounterOf(counter, val);
    log_event("Lvl_" + std::to_string(val) + (c == '0' ? first : c == '1' ? second : more));
    eng::Prefs::set_string(key, Raised(counter, val));
}

void FirebaseAnalytics_Orvo::Call_LCAnalytics(int val) {
    Count(val, "LCCount", "_LC", "_LC_2ndTime", "_LC_MultipleTimes");
}
void FirebaseAnalytics_Orvo::Call_LFAnalytics(int val) {
    Count(val, "LFCount", "_LF", "_LF_2ndTime", "_LF_MultipleTimes");
}

}  // namespace game
