/*
 * Runs the squad level's HUD and the rules shared by its agents. Agents register themselves in
 * AllAIagents and receive a portrait slot; a short delay later, ApplyBalancing counts them and
 * sets enemy strength from the player's squad. The static counters carry kills and losses from
 * AIproperties to the display. Squad-wide engage, disable and enable calls walk the same list, and
 * the pause, resume and zoom controls sit beside them.
 */
#include "game/squad/UIcontrol.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"
#include "game/squad/AIproperties.h"
#include "game/squad/CreateAIplayer.h"
#include "game/state/DevelopmentKeys.h"
#include "game/state/SceneNames.h"
#include "game/state/StaticVariables.h"
#include "game/tactics/AgentGun.h"
#include "game/tactics/AgentHealth.h"
#include "game/tactics/Brain.h"

namespace game {

namespace {

bool hud_player_team(const AIproperties& a) {
    return a.AIteamtype == AIproperties::Teamtype::Playerteam;
}

// Removes what it returns, so an entry comes up once: drawing index 1 from {4, 7, 9} gives 7 and
// leaves {4, 9}.
int hud_draw_without_replacement(std::vector<int>& list, int when_empty) {
    if (list.empty()) return when_empty;
    int i = eng::Random::range(0, int(list.size()));
    int v = list[size_t(i)];
    list.erase(list.begin() + i);
    return v;
}

// Pictures and names are checked separately, so a slot with only one of them still fills that one,
// and a slot past the end is ignored.
void hud_set_slot(std::vector<eng::Ref<eng::Image>>& images,
                  std::vector<eng::Ref<eng::Text>>& names, int slot, const std::string& img,
                  const std::string& name) {
    if (slot >= 0 && slot < int(images.size()) && images[size_t(slot)])
        images[size_t(slot)]->sprite = img;
    if (slot >= 0 && slot < int(names.size()) && names[size_t(slot)])
        names[size_t(slot)]->text = name;
}

// Makes the overlay visible, which must be the first child of the portrait and carry an image.
void hud_mark_slot(std::vector<eng::Ref<eng::Image>>& images, int slot) {
    if (slot < 0 || slot >= int(images.size()) || !images[size_t(slot)]) return;
    eng::Transform& t = images[size_t(slot)]->transform();
    if (t.child_count() == 0) return;
    if (auto* img = t.child(0)->game_object().get_component<eng::Image>()) img->set_alpha(1);
}

}  // namespace

// These counters are static and outlive the scene, so each new HUD has to clear them or the last
// level's kills would carry over.
void UIcontrol::awake() {
    Obj = this;
    Leveltarget = 0;
    Noofenemieskilled = 0;
    Noofplayerteammatesdied = 0;
    Noofheadshots = 0;
    CheckCrouch = false;
    Enablezoom = false;
    Enableshoot = false;
    // A second squad level in one run counts its own team from zero.
    Noofplayerteammates = 0;
    CreateAIplayer::count = 0;
}

void UIcontrol::start() {
    Leveltarget = 0;
    if (Sniperscope) {
        Sniperscope->set_enabled(false);
        if (auto* rt = Sniperscope->get_component<eng::RectTransform>())
            rt->size_delta = SniperscopeNativeSize;
    }
    if (Ambiencesource) Ambiencesource->play();
    if (Chopperalertmessageobj) Chopperalertmessageobj->set_active(false);
    invoke("Settarget", 1.0f, [this] { Settarget(); });
    // The quarter second gives agents time to register in their own start. Balancing counts only
    // those in the list at that moment, and it is due before Settarget at one second.
    invoke("CheckHealthStatus", 0.25f, [this] { CheckHealthStatus(); });
}

void UIcontrol::update() {
    if (Text_Kills) Text_Kills->text = eng::str("Kills ", Noofenemieskilled, "/", Leveltarget);
}

void UIcontrol::fixed_update() {
    if (Isresumepageopened) {
        // Counts down from 5, so the fill shows the share left: 2.5 gives half. Closing the page
        // at zero does not re-enable the agents; that takes EnableEngageallAgents.
        timervalue -= eng::Time::delta();
        if (Resumefillimg) Resumefillimg->set_fill_amount(timervalue / 5.0f);
        if (timervalue <= 0) {
            timervalue = 5;
            HideResumepage();
        }
    }
    // A development key that makes the player's squad let go of its targets.
    if (DevelopmentKeys::On() && eng::Input::get_key_down(eng::Key::R))
        for (auto& a : AllAIagents)
            if (a && hud_player_team(*a))
                if (auto brain = a->_Basescriptref) {
                    brain->DropTarget();
                    brain->EndEngaging();
                }
}

void UIcontrol::SetPlayerTeamDetails(int, const std::string& img, const std::string& Nametext,
                                     AIproperties* iproperties) {
    // Slots are handed out in order of registration, starting from the counter's present value,
    // and the first argument is ignored. The agent keeps its slot number so its own portrait can
    // be marked on death.
    if (iproperties) iproperties->Playerslistindexvalue = countPlayer;
    hud_set_slot(AllplayerTeamimages, AllplayerTeamNames, countPlayer, img, Nametext);
    countPlayer += 1;
}

void UIcontrol::SetAIPlayerTeamDetails(int, const std::string& img, const std::string& Nametext,
                                       AIproperties* iproperties) {
    // This is the HUD's own counter for AI portraits, separate from CreateAIplayer::count.
    if (iproperties) iproperties->Playerslistindexvalue = count;
    hud_set_slot(AllAIplayerimages, AllAIplayerTeamnames, count, img, Nametext);
    count += 1;
}

void UIcontrol::EnableAllPlayerAgents() {
    if (IsEngaged) return;
    // Set before the loop, so a call that comes back through OnAgentEngaging returns at once.
    IsEngaged = true;
    // Loops over a copy, because an agent's reaction can remove entries from AllAIagents and would
    // invalidate the iteration.
    for (auto a : std::vector<eng::Ref<AIproperties>>(AllAIagents))
        if (a && hud_player_team(*a)) a->SetEngageNow();
}

// Applies to both sides, unlike EnableAllPlayerAgents.
void UIcontrol::DisEngageallAgents() {
    for (auto a : std::vector<eng::Ref<AIproperties>>(AllAIagents))
        if (a) a->Disableallcomponents();
}

void UIcontrol::EnableEngageallAgents() {
    for (auto a : std::vector<eng::Ref<AIproperties>>(AllAIagents))
        if (a) a->Enableallcomponents();
}

void UIcontrol::CheckZoomstatus() {
    // A toggle: clip 1 plays on zooming in, with the crosshair hidden, and clip 0 on zooming out.
    Enablezoom = !Enablezoom;
    if (Enablezoom) {
        if (Crosshair_) Crosshair_->set_enabled(false);
        Playothersoundsource(1);
    } else {
        Playothersoundsource(0);
        if (Crosshair_) Crosshair_->set_enabled(true);
    }
}

void UIcontrol::Showpauseset() {
    eng::Time::set_time_scale(0);
    if (Pauseset) Pauseset->set_active(true);
}

void UIcontrol::Hidepauseset() {
    eng::Time::set_time_scale(1);
    if (Pauseset) Pauseset->set_active(false);
}

void UIcontrol::Gotohomenow() {
    // Home is the menu scene, reached through the loading page like every other way home.
    if (Loadingset) Loadingset->set_active(true);
    // Home can be chosen from the pause page, where time stands still; without this the next scene
    // would start frozen.
    eng::Time::set_time_scale(1);
    StaticVariables::mb_ShowLevelsel = false;
    StaticVariables::LoadThroughLoading(SceneNames::Menu);
}

void UIcontrol::ShowResuemPage() {
    DisEngageallAgents();
    // Must match the 5 that fixed_update divides by, so the bar starts full on each opening.
    timervalue = 5;
    if (Resumepageset) Resumepageset->set_active(true);
    Isresumepageopened = true;
    Playothersoundsource(4);
}

void UIcontrol::HideResumepage() {
    if (Resumepageset) Resumepageset->set_active(false);
    Isresumepageopened = false;
}

void UIcontrol::CheckSlidervalue() {
    if (slidervalue) eng::Log::debug(eng::str("Slider value ", slidervalue->value()));
}

void UIcontrol::Playothersoundsource(int indexvalue) {
    // A missing source, clip or index means silence, so callers need no checks of their own.
    if (!Othersoundsource || indexvalue < 0 || indexvalue >= int(Othersoundclips.size())) return;
    if (const eng::ClipPtr& clip = Othersoundclips[size_t(indexvalue)])
        Othersoundsource->play_one_shot(clip);
}

// Gives -1 when there is no HUD or the pool has run out, so callers must test for it before using
// the number as an index.
int UIcontrol::GetRandomPlayerNumber() {
    if (!Obj) return -1;
    return hud_draw_without_replacement(Obj->Allcharactersindextlist, -1);
}

int UIcontrol::GetRandomRobotsNumber() {
    if (!Obj) return -1;
    return hud_draw_without_replacement(Obj->Allrobotindexlist, -1);
}

int UIcontrol::GetRandomDroneNumber() {
    if (!Obj) return -1;
    return hud_draw_without_replacement(Obj->Alldroneindexlist, -1);
}

std::string UIcontrol::GetRandomplayername() {
    if (!Obj || Obj->Allusernames.empty()) return {};
    // Names are not removed when drawn, so the same one can come up again.
    return Obj->Allusernames[size_t(eng::Random::range(0, int(Obj->Allusernames.size())))];
}

void UIcontrol::DisablePlayerIcon(int indexvalue) {
    hud_mark_slot(AllplayerTeamimages, indexvalue);
}

void UIcontrol::DisableAIplayerIcon(int indexvalue) {
    hud_mark_slot(AllAIplayerimages, indexvalue);
}

void UIcontrol::CheckHealthStatus() {
    // The upper end is exclusive, so the roll is 1 to 100.
    ApplyBalancing(eng::Random::range(1, 101));
}

// Takes the roll as an argument, so a given roll can be applied directly. It adds to Leveltarget,
// which start has set to 0.
void UIcontrol::ApplyBalancing(int r) {
    if (Profilepicset) Profilepicset->set_active(false);
    if (IsSolomode) {
        // Solo mode only counts the enemies and leaves their health and damage as they were.
        for (auto& a : AllAIagents)
            if (a && !hud_player_team(*a)) Leveltarget += 1;
        if (Healthset) {
            eng::Vec3 p = Healthset->transform().local_position();
            Healthset->transform().set_local_position({p.x, 325, p.z});
        }
        return;
    }
    if (Profilepicset) Profilepicset->set_active(true);
    Allplayersstrength = 0;
    for (auto& a : AllAIagents) {
        if (!a || !hud_player_team(*a)) continue;
        if (auto h = a->_Healthscriptref) Allplayersstrength += h->health;
        if (auto g = a->_Gunscript) Allplayersdamage += g->DamageToAgents;
    }
    float m = BalanceMultiplier(r);
    // With three teammates of 100 health and a multiplier of 1, the enemy side gets 300 + 100 =
    // 400 in total; four enemies then have 100 each.
    AllAIplayersstrength = (Allplayersstrength + 100) * m;
    AllAIplayersdamage = Allplayersdamage * m;
    // This count has to finish before the division below, which shares the totals among the
    // enemies found.
    for (auto& a : AllAIagents) {
        if (!a) continue;
        if (hud_player_team(*a))
            Noofplayerteammates += 1;
        else
            Leveltarget += 1;
    }
    assinghealthvalue = AllAIplayersstrength / float(Leveltarget);
    assigndamagevalue = AllAIplayersdamage / float(Leveltarget);
    // Replaces the health and the damage that SetTeamsNow had given the AI agents; the player's
    // squad keeps its own values.
    for (auto& a : AllAIagents) {
        if (!a || hud_player_team(*a)) continue;
        if (auto h = a->_Healthscriptref) h->health = assinghealthvalue;
        if (auto g = a->_Gunscript) g->DamageToAgents = assigndamagevalue;
    }
}

}  // namespace game
