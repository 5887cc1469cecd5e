// A control holding child widgets at its own position (TControl), and the themed window drawn
// as a nine-piece frame stretched to its size (TWindow).
#pragma once

#include <array>
#include <memory>

#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "platform/ObjList.h"

class TTheme;

class TControl : public TGuiObject {
public:
    plat::ObjList<TGuiObject> listaObiektow;  // children
    std::shared_ptr<TTheme> theme;

    TControl();
    void draw(float ox, float oy) override { rysujObiekty(ox, oy); }
    virtual void updateMe(float ox, float oy) { updateObiekty(ox, oy); }
    virtual void rysujObiekty(float ox, float oy);
    virtual void updateObiekty(float ox, float oy);
    virtual void dodajObiekt(std::shared_ptr<TGuiObject> obj);
};

class TWindow : public TControl {
public:
    UString title;  // not used
    // Stretch: top/bottom edges horizontally, left/right edges vertically, centre x and y.
    std::array<float, 4> skala{0.f, 0.f, 0.f, 0.f};
    float incX = 0.f, decX = 0.f, incY = 0.f, decY = 0.f;  // border sizes

    TWindow();
    void draw(float ox, float oy) override;
    void updateMe(float ox, float oy) override { updateObiekty(ox, oy); }
    // Recomputes the stretch factors after a size change.
    virtual void obliczSkale();

    static std::shared_ptr<TWindow> CreateFromList(const UString& name, const TEntryList& entries,
                                                   TGui* container);
};

std::shared_ptr<TWindow> createPLXWindow(const UString& id, int x, int y, int w, int h,
                                         std::shared_ptr<TTheme> theme, int centreX, int centreY, int visible,
                                         int active);
