// The pick-mode dialog a new quest asks first: yes (Enter) for relaxed play, no (Escape) for timed.
#pragma once

#include <memory>

#include "framework/TEkran.h"

class TPickMode : public TEkran {
public:
    TPickMode();
    ~TPickMode() override;

    void setup() override;
    void draw() override;
    void update() override;

    virtual void prepare();
    // Runs the dialog over the screen below it (`ekran`); 1 yes, 0 no.
    virtual int mainLoop();
};

extern std::unique_ptr<TPickMode> pickMode;
