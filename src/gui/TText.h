// Text drawing of the toolkit: the wrapped paragraph widget (TText), the named fonts of a
// layout (TPLXFont), the outlined one-line font (TBMFont) and the free text functions.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "platform/Font.h"
#include "platform/UString.h"

class TText : public TGuiObject {
public:
    int _align = 1;  // 0 right, 1 left, 2 centre, 3 justify
    UString _txt;
    float _adh = 0.f;  // not used
    float _adW = 0.f;  // extra pixels between lines
    plat::FontRef _font;
    int _shadow = 0;
    std::optional<TRGB> shRGB;

    void draw(float ox, float oy) override;
    virtual void setAlign(const UString& word);
    // Height of the paragraph, found by drawing it at (x, y).
    virtual int countH();
    virtual void updateMe(float, float) {}

    static std::shared_ptr<TText> createFromList(const UString& name, const TEntryList& entries,
                                                 TGui* container);
    static UString odczytajTekst(const UString& reference);
};

std::shared_ptr<TText> createText(const UString& id, const UString& text, const plat::FontRef& font,
                                  const UString& align, int visible, int active, float x, float y,
                                  float width);

// Draws a paragraph wrapped to width and aligned by the word; returns its height.
int drawSpecText(const UString& text, int x, int y, const UString& align, const plat::FontRef& font,
                 int lineSpacing, float width);

// A named font of a layout container.
class TPLXFont {
public:
    plat::FontRef _font;
    UString _id;

    virtual ~TPLXFont() = default;
    static void createFromList(const UString& name, const TEntryList& entries, TGui* container);
    static std::shared_ptr<TPLXFont> getByID(const UString& name, TGui* container);
    // Fonts registered without a container.
    static std::vector<std::shared_ptr<TPLXFont>> _fontsList;
};

// One line of text with a dark one-pixel outline, aligned at a point, in the standard font.
class TBMFont {
public:
    int hSpacing = 0;  // not used
    int vSpacing = 0;  // not used
    int align = 0;     // 0 left, 1 centred, 2 right-aligned
    plat::FontRef f;

    virtual ~TBMFont() = default;
    // The path is not used: every outlined font is the resource folder's standard font.
    static std::shared_ptr<TBMFont> CreateNewBMFont(const UString& path, int size);
    virtual void MyDrawText(const UString& text, int x, int y);
    virtual int MyTextWidth(const UString& text);
    virtual int MyTextHeight(const UString& text);
};

// The current font of the free text functions below.
extern plat::FontRef _actFont;
void mySetImageFont(const plat::FontRef& font);
void myDrawText(const UString& text, int x, int y);
int myTextWidth(const UString& text);
int myTextHeight(const UString& text);
