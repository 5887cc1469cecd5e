// The message pop-up sized to its text, with yes alone or yes and no; and the two calls that
// open it.
#pragma once

#include <memory>

#include "screen/TEkran.h"
#include "platform/Font.h"
#include "platform/UString.h"

class TGui;

class TPopUp : public TEkran {
public:
    std::shared_ptr<TGui> gui;  // its layout
    TEkran* ekran = nullptr;    // the screen drawn behind, or none
    UString txt;                // the message
    plat::FontRef _font;        // the font the dialog is sized in
    float _yesX = 0;            // the layout's place of yes, used beside no

    TPopUp();
    ~TPopUp() override;

    void setup() override;
    void draw() override;
    void update() override;

    // Sizes the window to the wrapped message and moves the buttons below it.
    virtual void oblicz();
    virtual void prepare(const UString& message, TEkran* back, int withNo);
    // Runs the pop-up; 1 yes (Enter), 0 no (Escape). It shows and closes at once.
    virtual int mainLoop(const UString& message, TEkran* back, int withNo);
};

extern std::unique_ptr<TPopUp> myPopUp;

// A question with yes and no: 1 or 0.
int yesOrNo(const UString& message, TEkran* back);
// A message with yes alone: 1, or 0 on Escape.
int popUp(const UString& message, TEkran* back);
