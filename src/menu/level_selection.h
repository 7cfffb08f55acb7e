// The level selection panel: 30 numbered buttons on pages flipped with "Previous"
// and "Next". Levels open strictly in order: 1 to "PlayedLevel" + 1 can be
// pressed (level 1 always), the rest are disabled and show the lock picture. Pressing a level
// stores it with its prize and starts the loading sequence that loads "Main". A locked
// level's tile answers a tap with a shake and a moment's notice of the level that opens it.
// Each won level's button shows its best time (state/ride_times.h) and its best medal
// (state/level_medals.h).
#pragma once

#include <string>
#include <vector>

#include "menu/moment_notice.h"
#include "menu/widget_shake.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/scene/reflection.h"

class LevelSelection : public kv::Behaviour {
  public:
    std::vector<kv::Ref<kv::GameObject>> Levels;        // entry k: the button of level k + 1
    std::vector<kv::Ref<kv::GameObject>> bestTimes;     // entry k: the label of level k + 1's best
    std::vector<kv::Ref<kv::GameObject>> medals;        // entry k: the label of level k + 1's medal
    kv::TextureAsset LockImage;                         // shown on a locked level's button
    std::vector<kv::Ref<kv::GameObject>> buttonPanels;  // the pages, one shown at a time
    int panelIndex = 0;                                 // the page shown
    int playedLevels = 0;       // "PlayedLevel" at set-up, held to 0..totalLevels
    int lastSelectedLevel = 0;  // "PanelNumber" at set-up, never used
    int checkLock = 0;
    kv::Ref<kv::GameObject> dummyPanel;  // covers the panel while the chosen level loads
    // entry k: the cover of level k + 1's tile that takes taps while it is locked
    std::vector<kv::Ref<kv::GameObject>> lockedTaps;
    kv::Ref<kv::GameObject> lockedNotice;  // which level opens the one tapped
    float noticeSeconds = 2.5f;

    void setUp() override;

    // "Previous" or "Next" page, with wrap-around; other texts do nothing.
    void LevelSelectionIndex(std::string ButtonPress);
    // `level` counted from 1: stores "LevelNumber" and "Prize" and starts loading it.
    void OnLevelSelect(int level);
    // A tap on a locked level's tile, `level` counted from 1.
    void OnLockedLevel(int level);

    void onDisable() override;

  private:
    static constexpr int levelsOnFirstPage = 15;
    static constexpr float secondsBeforeTheLevelLoads = 4;

    void LevelLock();
    void showBestTimes();
    void showMedals();
    void NextLevel();
    void PreviousLevel();
    void showPage();
    kv::Routine LoadScreen();

    korvane::MomentNotice lockedNoticeShowing_;
    korvane::WidgetShake tileShake_;
};

namespace korvane {

// "Win level 4 to open level 5"; `level` is at least 2.
std::string lockedLevelText(int level);

}  // namespace korvane
