// The name dialog: a player's name typed key by key, for the first player and the profile
// manager's NEW and RENAME.
#pragma once

#include <memory>

#include "screen/TEkran.h"
#include "platform/Font.h"
#include "platform/UString.h"

class TEnterText : public TEkran {
public:
    static constexpr int kMaxLetters = 12;

    UString entry;    // the text being typed
    int time = 0;     // clock value of the next caret blink
    int switch_ = 0;  // caret shown (1) or hidden (0)
    plat::FontRef font;
    float _okX = 0;  // the layout's place of ok, used beside cancel

    TEnterText();
    ~TEnterText() override;

    void setup() override;  // layout and font
    void draw() override;
    void update() override;

    virtual void _drawBack();
    virtual void _drawEntry();
    virtual void _updateEntry();
    // back: the screen drawn beneath; the prompt is not shown (the caption comes from the
    // layout); initial: the starting entry; hideCancel: no cancel button (Escape still cancels).
    virtual void prepare(TEkran* back, const UString& prompt, const UString& initial, int hideCancel);
    // Runs the dialog; returns the entry, or "//" when cancelled.
    virtual UString mainloop(TEkran* back, const UString& prompt, const UString& initial, int hideCancel);
    virtual void _controlGUI();
    virtual void _controlKeyboard();
    virtual void goOk();
    virtual void goCancel();

    // The typed character's effect on an entry: Backspace removes the last character, letters
    // and digits are appended up to twelve, anything else changes nothing.
    static UString edited(const UString& entry, char32_t c);
};

extern std::unique_ptr<TEnterText> enterText;
