// The tutorial's side of the tree screen.
#include "match3/TTutorialTree.h"

#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "tree/TTreeScreen.h"

namespace tutorialTree {

bool isTreeScreen(TEkran& s) { return dynamic_cast<TTreeScreen*>(&s) != nullptr; }

// The tree screen does not raise its put and pick events yet, nor gate its products.
bool eventTreePut() { return false; }
bool eventPlayerPicked() { return false; }
void setProductsActive(int) {}

void setPlayState(int visible, int active) {
    if (!treeScreen || !treeScreen->Gui) return;
    if (auto w = treeScreen->Gui->getItem(U"play")) w->setState(visible, active);
}

void setStartTime(int t) {
    if (treeScreen) treeScreen->_startTime = t;
}

void installHooks() {}

}  // namespace tutorialTree
