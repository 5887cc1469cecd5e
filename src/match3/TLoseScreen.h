// The lose screen: the pop-up over a timed level whose clock ran out, offering RESTART or
// MAINMENU.
#pragma once

#include <memory>

#include "screen/TEkran.h"
#include "platform/Picture.h"
#include "platform/UString.h"

class TLoseScreen : public TEkran {
public:
    plat::PictureRef img;  // the panel (loaded, not drawn)
    int toExit = 0;
    UString wynik;  // its own result, apart from the base's

    void setup() override;
    void draw() override;
    void update() override;

    virtual void _drawBack();
    virtual void _updateBack();
    virtual void prepare();
    // "RESTART" or "MAIN-MENU-RESTART".
    virtual UString mainLoop();
    virtual void goMAIN_MENU();
    virtual void goRESTART();
};

extern std::unique_ptr<TLoseScreen> loseScreen;
