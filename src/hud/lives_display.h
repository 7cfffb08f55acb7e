// The crash count of an attempt and the lives display of the in-level interface
// after a crash, shared by both referees of the rider's body.
#pragma once

class GUIController;

namespace korvane::hud {

// The saved "crashed" plus one, written back and returned. A damaged count
// (negative, or past the attempt's last crash) is taken as its nearest sound value
// so the sum can neither overflow nor run lives backwards.
int countCrash();

// Lives left after `crashes` crashes of an attempt, 0..3 whatever the saved count.
int livesLeft(int crashes);
// The label, the class-wide lives and the icons after crash 1, 2 or 3; returns
// false, touching nothing, for any other count.
bool showLivesAfterCrash(GUIController& gui, int crashes);
// Every life icon off and every lost-life icon on, as when the continue is offered.
void showAllLivesLost(GUIController& gui);
// The one life a continue buys: the second life icon alone, the label left as it is.
void showContinueGranted(GUIController& gui);
// The lives at the level's start from the saved count: three on a fresh attempt
// (the icons as the scene has them), else what the last crash left. A count of
// exactly 3 at the start is a continue granted, so the life it bought is shown.
void showLivesAtStart(GUIController& gui, int crashes);

}  // namespace korvane::hud
