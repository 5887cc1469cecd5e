// The name dialog: fades in over the screen beneath, takes one typed character per frame and
// closes at once on OK or cancel.
#include "frontend/TEnterText.h"

#include "framework/Folders.h"
#include "framework/Letterbox.h"
#include "screen/TProfileManager.h"
#include "framework/TSnow.h"
#include "frontend/DialogLoop.h"
#include "gui/TGui.h"
#include "gui/TText.h"
#include "platform/Clock.h"
#include "platform/Draw.h"
#include "platform/Input.h"

std::unique_ptr<TEnterText> enterText;

namespace {

bool nameCharacter(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

}  // namespace

TEnterText::TEnterText() { id = U"EnterText"; }
TEnterText::~TEnterText() = default;

void TEnterText::setup() {
    Gui = loadGui(bDir + U"gfx/gui/enterText/enterText.gui");
    font = plat::loadFont(bDir + U"gfx/gui/enterText/bluehigh.ttf", 16, true);
    if (auto ok = Gui ? Gui->getItem(U"ok") : nullptr) _okX = ok->dim.x;
}

UString TEnterText::edited(const UString& entry, char32_t c) {
    if (c == 8) return entry.empty() ? entry : entry.substr(0, entry.size() - 1);
    if (nameCharacter(c) && entry.size() < static_cast<std::size_t>(kMaxLetters)) return entry + c;
    return entry;
}

void TEnterText::prepare(TEkran* back, const UString&, const UString& initial, int hideCancel) {
    ekran = back;
    entry = initial;
    alpha = 0;
    dAlpha = 1;
    if (Gui) {
        if (auto c = Gui->getItem(U"cancel")) c->setState(hideCancel ? 0 : 1, hideCancel ? 0 : 1);
        // Alone, ok stands under the middle of the entry.
        if (auto ok = Gui->getItem(U"ok")) {
            ok->setPosition(static_cast<int>(hideCancel ? 470.f : _okX), static_cast<int>(ok->dim.y));
            ok->countDims();
        }
    }
    _exit = 0;
    // Keys typed before the dialog opened (an Escape that opened a menu) are not names.
    plat::flushKeys();
}

UString TEnterText::mainloop(TEkran* back, const UString& prompt, const UString& initial, int hideCancel) {
    prepare(back, prompt, initial, hideCancel);
    for (;;) {
        runFrame(*this);
        _controlGUI();
        _controlKeyboard();
        if ((alpha == 0 && dAlpha == 0) || _exit != 0) break;
    }
    _exit = 1;
    // The Enter or Escape that closed the dialog must not act again in the screen beneath.
    plat::flushKeys();
    return entry;
}

void TEnterText::update() {
    _updateSystem();
    _updateAlpha();
    _updateSnow();
    if (mainMenuScreen) mainMenuScreen->_updateAnims();
    _updateGui();
    _updateEntry();
}

void TEnterText::_updateEntry() {
    const int now = plat::millisecs();
    if (plat::clockDiff(now, time) > 0) {
        time = plat::clockAdd(now, 500);
        switch_ = switch_ ? 0 : 1;
    }
    if (Gui)
        if (auto ok = Gui->getItem(U"ok")) ok->setState(entry.empty() ? 0 : 1, entry.empty() ? 0 : 1);
}

void TEnterText::draw() {
    _drawBack();
    _drawGui();
    _drawEntry();
    _drawMouse();
}

void TEnterText::_drawBack() { drawBeneath(ekran, alpha); }

void TEnterText::_drawEntry() {
    plat::setColor(255, 255, 255);
    plat::setScale(1, 1);
    mySetImageFont(font);
    TBMFont* f = profileManager ? profileManager->ProfileFont.get() : nullptr;
    if (!f) return;
    f->align = 1;
    f->MyDrawText(entry, 470, 230);
    if (switch_) {
        plat::setColor(255, 255, 255);
        plat::drawRect(static_cast<float>(472 + f->MyTextWidth(entry) / 2), 239, 16, 23);
    }
}

void TEnterText::_controlGUI() {
    if (alpha != 1 || !Gui) return;
    if (Gui->clickedItem(U"ok")) goOk();
    if (Gui->clickedItem(U"cancel")) goCancel();
}

void TEnterText::_controlKeyboard() {
    if (alpha != 1) {
        // Keys typed while the dialog fades in are dropped, not kept for later.
        while (plat::getChar() != 0) {
        }
        return;
    }
    const char32_t c = plat::getChar();
    if (c == 0) return;
    if (c == 13)
        goOk();
    else if (c == 27)
        goCancel();
    else
        entry = edited(entry, c);
}

void TEnterText::goOk() {
    if (entry.empty()) return;
    alpha = dAlpha = 0;
}

void TEnterText::goCancel() {
    entry = U"//";
    alpha = dAlpha = 0;
}
