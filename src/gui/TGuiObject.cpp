// Widget base: hit test, keyboard shortcut, kind update dispatch and fades.
#include "gui/TGuiObject.h"

#include <iterator>

#include "framework/Approach.h"
#include "framework/TDeltaTime.h"
#include "gui/GuiUtil.h"
#include "gui/TBelka.h"
#include "gui/TButton.h"
#include "gui/TPLXAnimation.h"
#include "gui/TSuwak.h"
#include "gui/TText.h"
#include "gui/TTextEntry.h"
#include "gui/TWindow.h"
#include "platform/Draw.h"
#include "platform/Input.h"
#include "platform/UString.h"

// Turns mouse, shortcut and fade state into one widget step per call of update(). That call first
// settles _over and _clicked, then hands over to updateClass(), which picks the updateMe() of the
// widget's kind from a table indexed by _class, and ends with updateParams(). The order matters
// because a kind's updateMe() runs with the hit flags of the same frame. Bounds in dim exclude the
// parent's offset, which is added only for the test.
TGuiObject::TGuiObject() { TGuiObject::clear(); }

void TGuiObject::move(float dx, float dy) {
    dim.x += dx;
    dim.x1 += dx;
    dim.x2 += dx;
    dim.y += dy;
    dim.y1 += dy;
    dim.y2 += dy;
}

void TGuiObject::setPosition(int x, int y) {
    // The shift is cut to whole pixels, so a fraction in dim.x survives: from 10.5 to 20 the
    // distance 9.5 becomes 9 and the widget ends at 19.5. Going through the virtual move() keeps
    // both corners in step with x and y.
    move(static_cast<float>(plat::truncToInt(x - dim.x)), static_cast<float>(plat::truncToInt(y - dim.y)));
}

void TGuiObject::clear() {
    _v = 1;
    _a = 1;
    _over = 0;
    _clicked = 0;
}

void TGuiObject::update(float ox, float oy) {
    const auto shortcutHit = [this] { return _key != 0 && plat::keyHit(_key) > 0; };
    if (_v && _a) {
        const float mx = gui::mouseX(), my = gui::mouseY();
        // Both edges count as inside: with x1 = 10, x2 = 20 and ox = 5, mouse columns 15 to 25
        // hit.
        if (dim.x1 + ox <= mx && mx <= dim.x2 + ox && dim.y1 + oy <= my && my <= dim.y2 + oy) {
            _over = 1;
            _clicked = gui::leftPressed() ? 1 : 0;
            _holded = gui::leftHolded() ? 1 : 0;
        } else {
            _over = 0;
            _clicked = 0;
        }
        // The shortcut overrides the mouse result, so the widget counts as hovered and clicked
        // wherever the mouse is.
        if (shortcutHit()) _over = _clicked = 1;
    } else if (_v) {
        _over = 0;
        _clicked = 0;
    } else {
        _over = 0;
        _clicked = 0;
        // A hidden but active widget still answers its shortcut, though not the mouse; a visible
        // inactive one answers neither.
        if (_a && shortcutHit()) _over = _clicked = 1;
    }
    updateClass(plat::truncToInt(ox), plat::truncToInt(oy));
    updateParams();
}

namespace {
template <class Widget, class Coord>
void updateAs(TGuiObject* o, int ox, int oy) {
    // _class is a plain public field and may disagree with the real type. The cast then yields
    // null and nothing runs, as for a bare TGuiObject, whose default id 0 is the button's.
    if (auto* w = dynamic_cast<Widget*>(o)) w->updateMe(static_cast<Coord>(ox), static_cast<Coord>(oy));
}

// The kind update by class id; image, counter and container ids have none.
using KindUpdate = void (*)(TGuiObject*, int, int);
constexpr KindUpdate kindUpdates[] = {
    updateAs<TButton, int>,          updateAs<TTextList, float>,     updateAs<TWindow, float>,
    updateAs<TText, float>,          nullptr,                        nullptr,
    nullptr,                         updateAs<TPLXAnimation, float>, updateAs<TSuwak, float>,
    updateAs<TTextEntry, float>,     updateAs<TBelka, float>,        updateAs<TControl, float>};
// The table is positional, so a renumbered id would call another kind's update; this stops the
// build instead.
static_assert(PLX_button == 0 && PLX_textlist == 1 && PLX_window == 2 && PLX_text == 3 && PLX_anim == 7 &&
              PLX_suwak == 8 && PLX_textEntry == 9 && PLX_bar == 10 && PLX_control == 11);
}  // namespace

void TGuiObject::updateClass(int ox, int oy) {
    if (_class < 0 || _class >= static_cast<int>(std::size(kindUpdates))) return;
    if (const KindUpdate f = kindUpdates[_class]) f(this, ox, oy);
}


void TGuiObject::updateParams() {
    // Alpha and scale share one step: wzr 0.03 with a delta of 2 gives 0.06.
    const float s = wzr * delta;
    approach(_scale, _dScale, s);
    approach(_alpha, _dAlpha, s);
}

void TGuiObject::_drawFrame() {
    plat::setColor(255, 0, 0);
    plat::setAlpha(1.f);
    plat::setScale(1.f, 1.f);
    plat::drawLine(dim.x1, dim.y1, dim.x2, dim.y1);
    plat::drawLine(dim.x2, dim.y1, dim.x2, dim.y2);
    plat::drawLine(dim.x2, dim.y2, dim.x1, dim.y2);
    plat::drawLine(dim.x1, dim.y2, dim.x1, dim.y1);
    plat::setColor(255, 255, 255);
}

void TGuiObject::draw(float, float) {}

void TGuiObject::setRGB(int r, int g, int b) {
    rgb.r = r;
    rgb.g = g;
    rgb.b = b;
}

void TGuiObject::setState(int visible, int active) {
    _v = visible;
    _a = active;
}
