// The main menu: the first place of the game, over the tree screen's night scene with falling
// snow and gold stars sparkling under the title; its items slide in at every opening.
#pragma once

#include <array>
#include <memory>

#include "screen/TEkran.h"
#include "framework/TParticle.h"
#include "platform/Picture.h"
#include "platform/UString.h"

class TMainMenu : public TEkran {
public:
    plat::PictureRef panel;  // loaded, not drawn
    plat::PictureRef logo;   // the title
    float lx = 0.f, ly = 0.f;  // not used
    float per = 0.f;           // intro progress 0..1
    float lPer = 0.f;          // eased intro value, sin(90 x per) degrees
    float dLper = 0.f;         // not used
    float x1 = 0.f, y1 = 0.f;  // not used
    float x2 = 0.f, y2 = 0.f;  // the title's position
    float mx = 0.f, my = 0.f;  // not used
    std::array<UString, 3> txtHello;  // the profile button's texts: before and after the name, no player
    TParticleList starParticles;      // the stars under the title
    int partTime = 0;                 // clock time of the next batch of stars
    int creditsTime = 0;              // clock time at which the credits open by themselves

    TMainMenu();
    ~TMainMenu() override;

    void setup() override;
    void draw() override;
    void update() override;
    // While a dialog lies on top: the effect lists and the title's stars and intro go on.
    void _updateFromOtherScreen() override;

    virtual void resetCreditsTime();  // now + 8 s
    virtual void _drawBack();
    virtual void _drawLogo();
    virtual void _updateEnviroment() {}
    virtual void _updateBack();
    virtual void _updateGuiAlpha();
    void _updateAnims() override;
    virtual void _updateCreditsTime();
    // The profile button's text for the active profile (the profile manager calls it too).
    virtual void _prepareProfileManagerButton();
    virtual void _prepareSelf();
    virtual void _prepareAnims();
    virtual void prepare();
    // "RESUME-QUEST", "NEW-QUEST" or "END".
    virtual UString mainLoop();
    virtual void _controlKEYBOARD();
    virtual void _controlGUI();
    virtual void goProfileManager();
    virtual void goQuest();
    virtual void goSettings();
    virtual void goCredits();
    virtual void goExit();
    virtual void goOut();  // fade to black, then the loop ends
};

extern std::unique_ptr<TMainMenu> mainMenu;
