// The place dispatcher.
#include "app/Control.h"

#include "framework/Letterbox.h"
#include "framework/TEkran.h"
#include "platform/Draw.h"
#include "platform/Input.h"

UString Control::_Where;
UString Control::GAME_TYPE = U"QUEST";

namespace {
// A place with no screen to run keeps the program alive and responsive: one frame of the
// system update (quit keys work) on a cleared screen, paced by the flip.
void idleFrame() {
    _updateSystem();
    AspectCls();
    plat::flip(true);
}
}  // namespace

bool Control::step(const UString& p, UString& next) {
    (void)p;
    (void)next;
    return false;
}

void Control::mainLoop() {
    for (;;) {
        const UString p = plat::upper(_Where);
        if (p == U"END") return;
        UString next;
        if (step(p, next))
            _Where = next;
        else
            idleFrame();
        plat::pollSystem();
    }
}

UString Control::MAIN_MENU_RESTART() { return U"MAIN-MENU"; }
UString Control::RESTART_Level() { return U"MAIN-GAME"; }
UString Control::RESUME_Quest() { return U"TREE-SCREEN"; }
UString Control::NEW_Quest() { return U"TREE-SCREEN"; }
UString Control::QUEST_getNextLevel() { return U"TREE-SCREEN"; }
void Control::QUEST_PrepareNextLevel() {}
