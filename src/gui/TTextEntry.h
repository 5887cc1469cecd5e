// The one-line text input widget of layouts.
#pragma once

#include <memory>

#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "platform/Font.h"
#include "platform/UString.h"

class TTextEntry : public TGuiObject {
public:
    UString _txt;
    plat::FontRef _font;
    int _maxZnakow = 10;  // maximum number of characters
    float _curWidth = 0.f;
    float _curHeight = 0.f;
    int _czas = 0;     // clock of the next cursor blink
    int _trigger = 0;  // cursor shown in this blink phase
    int _interwal = 300;

    TTextEntry();
    void draw(float ox, float oy) override;
    // Typing (one character per frame) and the blink.
    virtual void updateMe(float ox, float oy);
    virtual void setInterwal(int ms) { _interwal = ms; }
    virtual UString getTxt() const { return _txt; }
    virtual void setTxt(const UString& t) { _txt = t; }

    static std::shared_ptr<TTextEntry> createFromList(const UString& name, const TEntryList& entries,
                                                      TGui* container);
};

std::shared_ptr<TTextEntry> createTextEntry(const UString& id, const plat::FontRef& font, float x, float y,
                                            float boxWidth, int maxChars, const TRGB& colour, int flagA,
                                            int flagV);

// Draws ".." and the longest tail of the text that fits the width with it; returns what it drew.
UString drawCutText(const UString& text, int x, int y, int width);
