// What the tutorial reads and sets on the tree screen: its put and pick events, the PLAY
// button's state, whether products can be taken, its stage clock, and its tutorial hooks.
#pragma once

class TEkran;

namespace tutorialTree {

bool isTreeScreen(TEkran& s);
bool eventTreePut();
bool eventPlayerPicked();
void setPlayState(int visible, int active);
void setProductsActive(int v);
void setStartTime(int t);
// Installs the tree screen's per-frame hooks, its buttons' gate and PLAY's kill.
void installHooks();

}  // namespace tutorialTree
