// The in-game menu: the pause pop-up over the game with RESUME, RESTART, OPTIONS and MAINMENU.
#pragma once

#include <memory>

#include "screen/TEkran.h"
#include "platform/UString.h"

class TInGameMenu : public TEkran {
public:
    int toExit = 0;
    UString wynik;  // its own result, apart from the base's
    int optionsOpen = 0;  // 1 while the options dialog runs over the menu (its window is hidden)

    void setup() override;
    void draw() override;
    void update() override;

    virtual void _drawBack();
    virtual void _updateBack();
    virtual void prepare();
    // "RESUME", "RESTART" or "MAIN-MENU".
    virtual UString mainLoop();
    virtual void _controlGUI();
    virtual void _controlKEYBOARD();
    virtual void goOptions();
};

extern std::unique_ptr<TInGameMenu> inGameMenu;
