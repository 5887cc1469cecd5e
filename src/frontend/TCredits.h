// The credits: a dialog over the main menu whose lines slide in over a background picture.
#pragma once

#include <memory>

#include "framework/TEkran.h"

class TCredits : public TEkran {
public:
    TCredits();
    ~TCredits() override;

    void setup() override;
    void draw() override;
    void update() override;

    virtual void prepare();
    // Runs the credits over the main menu until they have faded out; always 0.
    virtual int mainLoop();
};

extern std::unique_ptr<TCredits> credits;
