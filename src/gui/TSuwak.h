// The themed vertical slider (TSuwak), the text list (TTextList) with its entries, and the free
// text helpers beside them.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "platform/Font.h"
#include "platform/UString.h"

class TTheme;

class TSuwak : public TGuiObject {
public:
    int ilosc = 0;        // items the slider stands for
    int ySuwaka = 0;      // thumb offset below the top of the track
    float dlugosc = 0.f;  // thumb length
    float skala = 0.f;    // stretch of the thumb's middle piece
    int _dir = 0;         // 0 vertical; any other value: neither drawn nor hit
    std::shared_ptr<TTheme> theme;
    int _over1 = 0, _over2 = 0;
    int _clicked1 = 0, _clicked2 = 0;
    int _holded1 = 0, _holded2 = 0;
    int _suwakHolded = 0;
    int _suwakOver = 0;

    TSuwak();
    void draw(float ox, float oy) override;
    virtual void obliczSkale();
    virtual void updateMe(float ox, float oy);
    virtual void updateSuwak(float ox, float oy);
    virtual void wyznaczPozycjeY();
    virtual void drawSuwak(float ox, float oy);
};

std::shared_ptr<TSuwak> createSuwak(const UString& id, float x, float y, float height, int count,
                                    std::shared_ptr<TTheme> theme);

class TTextObject {
public:
    UString title;
    UString id;
    virtual ~TTextObject() = default;
};

class TTextList : public TGuiSelector {
public:
    std::shared_ptr<TSuwak> suwak;
    std::vector<std::shared_ptr<TTextObject>> listaWpisow;
    std::vector<std::shared_ptr<TTextObject>> _listaWidocznych;
    int start = 0;
    int endInt = 0;
    std::shared_ptr<TTextObject> overedOption;
    std::shared_ptr<TTextObject> clickedOption;
    std::optional<TRGB> sec_rgb;
    plat::FontRef _font;

    TTextList();
    void draw(float ox, float oy) override;
    void setRGB(int r, int g, int b) override;
    void _clean() override {}
    virtual void updateMe(float x, float y);
    virtual void stworzListeWidocznych();
    virtual void addText(const UString& id, const UString& title);
    virtual void _getEndInt();
    static std::shared_ptr<TTextList> createFromList(const UString&, const TEntryList&, TGui*) {
        return nullptr;
    }
};

std::shared_ptr<TTextList> createTextList(const UString& id, float x, float y, float w, float h, int r, int g,
                                          int b, const plat::FontRef& font, int visible, int active);
std::shared_ptr<TGui> createGui();
void drawOutLinedText(const UString& text, float x, float y, std::optional<TRGB> outline,
                      std::optional<TRGB> colour, const UString& align);
// The text shortened by whole characters from the end, with ".." appended, to fit the width;
// a text that fits is returned unchanged.
UString cutText(const UString& text, float width);
