// The tree screen: the shop panel, the decorated tree and its day and night scene. The main
// menu draws the night scene behind itself through drawFromOther / updateFromOther.
#pragma once

#include <memory>

#include "framework/TEkran.h"
#include "platform/UString.h"

class TTreeScreen : public TEkran {
public:
    TTreeScreen();
    ~TTreeScreen() override;

    void setup() override;
    void draw() override;
    void update() override;

    virtual void setDayTree();
    virtual void setNightTree();
    // The scene without the shop, for the main menu's backdrop.
    virtual void drawFromOther();
    virtual void updateFromOther();
    // Runs the screen; the result is the next place ("MAIN-GAME").
    virtual UString mainLoop();
};

extern std::unique_ptr<TTreeScreen> treeScreen;
