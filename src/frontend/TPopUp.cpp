// The message pop-up: the window grows with the message, the buttons sit below it.
#include "frontend/TPopUp.h"

#include "framework/Folders.h"
#include "framework/TMouse.h"
#include "frontend/DialogLoop.h"
#include "gui/TButton.h"
#include "gui/TGui.h"
#include "gui/TText.h"
#include "gui/TWindow.h"
#include "platform/Draw.h"
#include "platform/Input.h"

// One shared pop-up serves both question and plain message. Opening it stores the text and the
// screen behind, places the buttons, measures the text to size the window, and then runs the
// shared yes/no loop. The layout is reused between openings, so everything that depends on the
// message or on the number of buttons is set again each time.
std::unique_ptr<TPopUp> myPopUp;

TPopUp::TPopUp() { id = U"PopUp"; }
TPopUp::~TPopUp() = default;

void TPopUp::setup() {
    gui = loadGui(bDir + U"gfx/gui/popUp/popUp.gui");
    _font = plat::loadFont(bDir + U"gfx/fonts/bluehigh.ttf", 14, true);
    // Read before any opening moves the button, since prepare overwrites its position when yes
    // stands alone.
    if (auto yes = gui ? gui->getItem(U"yes") : nullptr) _yesX = yes->dim.x;
}

void TPopUp::oblicz() {
    if (!gui) return;
    // Font and scale are set before the text is measured, so that leftovers from other drawing do
    // not affect the height.
    mySetImageFont(_font);
    plat::setScale(1, 1);
    auto t1 = gui->getItemAs<TText>(U"t1");
    const int h = t1 ? t1->countH() : 0;
    if (auto main = gui->getItemAs<TWindow>(U"main")) {
        // A text 40 high gives a window 200 high and puts the buttons at y 260.
        main->dim.h = static_cast<float>(h + 160);
        main->obliczSkale();
    }
    for (const char32_t* b : {U"yes", U"no"})
        if (auto w = gui->getItem(b)) {
            // Only y changes; x stays as prepare chose it.
            w->setPosition(static_cast<int>(w->dim.x), h + 220);
            w->countDims();
        }
}

void TPopUp::prepare(const UString& message, TEkran* back, int withNo) {
    txt = message;
    ekran = back;
    if (gui) {
        if (auto no = gui->getItem(U"no")) no->setState(withNo ? 1 : 0, withNo ? 1 : 0);
        // Alone, yes stands in the middle of the window.
        auto main = gui->getItem(U"main");
        if (auto yes = gui->getItem(U"yes"))
            yes->setPosition(static_cast<int>(withNo || !main ? _yesX : main->dim.x + main->dim.w / 2),
                             static_cast<int>(yes->dim.y));
        // The text must be in place before oblicz measures it, or the window would fit the
        // previous message.
        if (auto t1 = gui->getItemAs<TText>(U"t1")) t1->_txt = message;
    }
    oblicz();
    plat::flushMouse();
    plat::flushKeys();
    if (mouse) mouse->clear();
}

int TPopUp::mainLoop(const UString& message, TEkran* back, int withNo) {
    prepare(message, back, withNo);
    return yesNoLoop(*this, gui.get());
}

void TPopUp::update() {
    if (gui) gui->update();
}

void TPopUp::draw() {
    drawBeneath(ekran, 1);
    if (gui) gui->draw();
    _drawMouse();
}

int yesOrNo(const UString& message, TEkran* back) {
    // Without a pop-up object the answer is 0, the same as no.
    return myPopUp ? myPopUp->mainLoop(message, back, 1) : 0;
}
int popUp(const UString& message, TEkran* back) { return myPopUp ? myPopUp->mainLoop(message, back, 0) : 0; }
