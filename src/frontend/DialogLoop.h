// What the small dialogs share: the screen beneath drawn first, and the loop of the dialogs that
// show and close at once on yes or no.
#pragma once

#include "screen/TEkran.h"

class TGui;

// Draws the screen beneath (when there is one), then leaves white, the given alpha, scale 1,
// rotation 0 and alpha blending for the dialog's own drawing.
void drawBeneath(TEkran* beneath, float alpha);

// Per frame (the shared frame step): clear, the frame timer and poll, the mouse, the dialog's
// update and draw, a quit request honoured, a flip. Returns 1 on a click on "yes" or Enter, 0 on
// "no" or Escape, yes first.
int yesNoLoop(TEkran& dialog, TGui* gui);
