// The menu bar widget (TBelka) with its menus (TMenu) and command rows (TBarTitle).
#pragma once

#include <memory>
#include <vector>

#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "platform/Font.h"
#include "platform/UString.h"

class TTheme;
class TBelka;
class TMenu;

// Fade step per frame unit of row and box alphas.
extern float barBlendDelta;

class TBarTitle {
public:
    // The menu holding the row; null for a top-level menu, whose parent is the bar itself.
    TMenu* _parent = nullptr;
    TBelka* _belka = nullptr;  // the bar it belongs to
    int checked = 0;
    UString title = U"NO TITLE";
    UString id;
    TDim dim;   // text position relative to the bar, and size
    TDim rect;  // highlight rectangle in screen units
    float _alpha = 0.f, _dAlpha = 0.f;
    int _over = 0, _clicked = 0;
    plat::FontRef _font;
    int _active = 1;

    virtual ~TBarTitle() = default;
    virtual void _createRect();
    virtual void draw();
    virtual void update();
};

class TMenu : public TBarTitle {
public:
    TDim _comRect;  // drop-down box, relative to the bar
    float _boxA = 0.f, _dBoxA = 0.f;
    int _width = 0;  // not used
    int _first = 0;  // 1 for a top-level menu
    std::vector<std::shared_ptr<TBarTitle>> _barTitles;
    int _rozwiniety = 0;  // one of its sub-menus is open

    virtual float _getMaxWidth();
    virtual void _setRect(float offset);
    virtual void _rozwin();
    virtual void _zwin();
    virtual void _zwinBezwzglednie();
    virtual void updateMe();
    virtual void _drawBox();
    virtual void drawMe();
    virtual std::shared_ptr<TBarTitle> getBarTitle(const UString& path);
    virtual void getReady(float offset);
};

class TBelka : public TGuiSelector {
public:
    int _width = 0;  // not used
    float _widthScale = 0.f;
    std::shared_ptr<TTheme> theme;
    std::vector<std::shared_ptr<TMenu>> _menusList;
    plat::FontRef _font;
    TMenu* _actualMenu = nullptr;
    int _activated = 0;

    TBelka();
    void draw(float ox, float oy) override;
    void _clean() override;
    virtual std::shared_ptr<TBarTitle> getBarTitle(const UString& path);
    virtual UString updateMe(float x, float y);
    virtual void _zwinMenusy();
    virtual void __CLICK(const UString& id);
    virtual void __OVER(const UString& id);
    virtual void _drawMenus();
    virtual void _updateMenus(float x, float y);
    virtual void getReady();
    virtual void _poukladajMenu();
    static std::shared_ptr<TBelka> createFromList(const UString& name, const TEntryList& entries,
                                                  const TNestedList& nested, TGui* container);
    virtual std::vector<std::shared_ptr<TMenu>> createMenus(const TNestedList& nested, TGui* container);
    virtual std::shared_ptr<TMenu> getMenu(const std::vector<std::shared_ptr<TLayoutRecord>>& entries,
                                           const UString& name, int first, TGui* container);
};

std::shared_ptr<TBelka> createBar(const UString& id, float x, float y, float width,
                                  std::shared_ptr<TTheme> theme, const plat::FontRef& font);
UString usunCytat(const UString& text);
