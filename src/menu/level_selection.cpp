#include "menu/level_selection.h"

#include <algorithm>

#include <fmt/format.h>

#include "hud/medal_look.h"
#include "menu/main_menu.h"
#include "platform/core/current.h"
#include "platform/scene/world.h"
#include "platform/store/store.h"
#include "platform/ui/widgets.h"
#include "state/level_medals.h"
#include "state/ride_times.h"
#include "state/saved_keys.h"

KV_TYPE(LevelSelection) {
    t.field("Levels", &LevelSelection::Levels);
    t.field("bestTimes", &LevelSelection::bestTimes);
    t.field("medals", &LevelSelection::medals);
    t.field("LockImage", &LevelSelection::LockImage);
    t.field("buttonPanels", &LevelSelection::buttonPanels);
    t.field("panelIndex", &LevelSelection::panelIndex);
    t.field("playedLevels", &LevelSelection::playedLevels);
    t.field("lastSelectedLevel", &LevelSelection::lastSelectedLevel);
    t.field("checkLock", &LevelSelection::checkLock);
    t.field("dummyPanel", &LevelSelection::dummyPanel);
    t.field("lockedTaps", &LevelSelection::lockedTaps);
    t.field("lockedNotice", &LevelSelection::lockedNotice);
    t.field("noticeSeconds", &LevelSelection::noticeSeconds);
    t.op("LevelSelectionIndex", &LevelSelection::LevelSelectionIndex);
    t.op("OnLevelSelect", &LevelSelection::OnLevelSelect);
    t.op("OnLockedLevel", &LevelSelection::OnLockedLevel);
}

namespace korvane {

std::string lockedLevelText(int level) {
    return fmt::format("Win level {} to open level {}", level - 1, level);
}

}  // namespace korvane

void LevelSelection::setUp() {
    lastSelectedLevel = kv::store().getInt(korvane::keys::panelNumber);
    // A saved value out of range (a damaged or hand-edited file) never locks level 1.
    playedLevels =
        std::clamp(kv::store().getInt(korvane::keys::playedLevel), 0, MainMenu::totalLevels);
    // The page holding the next level to play; 8 to 14 keep the page the scene gives.
    if (playedLevels < 8)
        panelIndex = 0;
    else if (playedLevels >= levelsOnFirstPage)
        panelIndex = 1;
    LevelLock();
    showBestTimes();
    showMedals();
    showPage();
}

// A scene with fewer labels than levels shows the times it has room for. A locked level shows
// none, so no time is written over its lock (a time kept while the saved progress was lost).
void LevelSelection::showBestTimes() {
    const int labels = std::min(static_cast<int>(bestTimes.size()), MainMenu::totalLevels);
    for (int k = 0; k < labels; ++k) {
        const std::optional<double> best =
            k <= playedLevels ? korvane::rideTimes().bestSeconds(k + 1) : std::nullopt;
        bestTimes[static_cast<size_t>(k)]->getComponent<kv::ui::TextLabel>()->text =
            best ? korvane::rideTimeText(*best) : "";
    }
}

// As the best times: a locked level shows no medal over its lock. A level without one hides its
// medal's backing too.
void LevelSelection::showMedals() {
    const int labels = std::min(static_cast<int>(medals.size()), MainMenu::totalLevels);
    for (int k = 0; k < labels; ++k) {
        const korvane::Medal medal =
            k <= playedLevels ? korvane::levelMedals().wonMedal(k + 1) : korvane::Medal::none;
        kv::GameObject& shown = *medals[static_cast<size_t>(k)];
        auto* label = shown.getComponent<kv::ui::TextLabel>();
        label->text = korvane::medalName(medal);
        label->color = korvane::medalColor(medal);
        shown.setActive(medal != korvane::Medal::none);
    }
}

// Never past the end of a shorter list of buttons than levels.
void LevelSelection::LevelLock() {
    const int buttons = std::min(static_cast<int>(Levels.size()), MainMenu::totalLevels);
    for (int k = 0; k < buttons; ++k) {
        kv::GameObject& level = *Levels[static_cast<size_t>(k)];
        auto* button = level.getComponent<kv::ui::Button>();
        if (k < static_cast<int>(lockedTaps.size()))
            lockedTaps[static_cast<size_t>(k)]->setActive(k > playedLevels);
        if (k <= playedLevels) {
            button->interactable = true;
            continue;
        }
        button->interactable = false;
        auto* image = level.getComponent<kv::ui::Image>();
        image->picture = LockImage;
        image->color = kv::Color{1, 1, 1, 1};
    }
}

void LevelSelection::LevelSelectionIndex(std::string ButtonPress) {
    if (ButtonPress == "Previous")
        PreviousLevel();
    else if (ButtonPress == "Next")
        NextLevel();
}

void LevelSelection::NextLevel() {
    ++panelIndex;
    // With two pages, "Next" on page 1 gives 2, which wraps to 0.
    if (panelIndex >= static_cast<int>(buttonPanels.size())) panelIndex = 0;
    showPage();
}

void LevelSelection::PreviousLevel() {
    --panelIndex;
    // With two pages, "Previous" on page 0 gives -1, which wraps to 1.
    if (panelIndex < 0) panelIndex = static_cast<int>(buttonPanels.size()) - 1;
    showPage();
}

void LevelSelection::showPage() {
    for (auto& page : buttonPanels) page->setActive(false);
    // at() throws if the index has no page, as it would with an empty list.
    buttonPanels.at(static_cast<size_t>(panelIndex))->setActive(true);
}

void LevelSelection::OnLevelSelect(int level) {
    kv::store().setInt(korvane::keys::levelNumber, level);
    kv::store().setInt(korvane::keys::prize, level * 100);
    startRoutine(LoadScreen());
}

void LevelSelection::OnLockedLevel(int level) {
    // Only a level still locked answers: an open one's cover is never shown.
    if (level <= playedLevels + 1 ||
        level > std::min(static_cast<int>(Levels.size()), MainMenu::totalLevels))
        return;
    lockedNoticeShowing_.show(*this, *lockedNotice, noticeSeconds, korvane::lockedLevelText(level));
    tileShake_.start(*this, *Levels[static_cast<size_t>(level - 1)]);
}

// Leaving the panel ends its routines, so nothing would hide the notice left up.
void LevelSelection::onDisable() {
    tileShake_.settle();
    lockedNotice->setActive(false);
}

kv::Routine LevelSelection::LoadScreen() {
    dummyPanel->setActive(true);
    MainMenu::instance->LoadingPanel->setActive(true);
    MainMenu::instance->levelAd();
    // The loading bar hides its panel after six seconds, so this wait has to stay shorter or the
    // menu would reappear before the level loads.
    co_await kv::waitSeconds(secondsBeforeTheLevelLoads);
    kv::world().loadScene("Main");
}
