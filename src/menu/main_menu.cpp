#include "menu/main_menu.h"

#include "platform/scene/reflection.h"

bool MainMenu::menuClicked = false;
bool MainMenu::isGameStart = false;
int MainMenu::totalLevels = 0;

KV_TYPE(MainMenu) {
    t.staticField("menuClicked", &MainMenu::menuClicked);
    t.staticField("isGameStart", &MainMenu::isGameStart);
    t.staticField("totalLevels", &MainMenu::totalLevels);
}
