// The pick-mode dialog a new quest asks first: yes (Enter) for relaxed play, no (Escape) for timed.
#pragma once

#include <memory>

#include "screen/TEkran.h"
#include "platform/Font.h"

class TGui;

class TPickMode : public TEkran {
public:
    std::shared_ptr<TGui> gui;     // its layout
    plat::FontRef font14, font22;  // loaded with the layout, not drawn with

    TPickMode();
    ~TPickMode() override;

    void setup() override;
    void draw() override;
    void update() override;

    virtual void prepare();
    // Runs the dialog over the main menu; 1 yes, 0 no. It shows and closes at once.
    virtual int mainLoop();
};

extern std::unique_ptr<TPickMode> pickMode;
