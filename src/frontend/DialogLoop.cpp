// The small dialogs' shared drawing of the screen beneath and their yes/no loop.
#include "frontend/DialogLoop.h"

#include "framework/Letterbox.h"
#include "framework/TDeltaTime.h"
#include "framework/TMouse.h"
#include "gui/TGui.h"
#include "platform/Draw.h"
#include "platform/Input.h"

// Gives small dialogs their backdrop with a known drawing state, and a blocking loop that runs
// whole frames until the player answers yes or no.
void drawBeneath(TEkran* beneath, float alpha) {
    if (beneath) beneath->draw();
    plat::setColor(255, 255, 255);
    plat::setAlpha(alpha);
    plat::setScale(1, 1);
    plat::setRotation(0);
    plat::setBlend(plat::Blend::Alpha);
}

int yesNoLoop(TEkran& dialog, TGui* gui) {
    for (;;) {
        runFrameWith([&dialog] {
            deltaUpdate();
            if (mouse) mouse->update();
            dialog.update();
            dialog.draw();
        });
        // Without a gui only Enter and Escape can answer. Click and key are both read before the
        // test, so keyHit is called even when the button was clicked.
        const bool yes = gui && gui->clickedItem(U"yes");
        const bool enter = plat::keyHit(plat::VK::Enter) > 0;
        if (yes || enter) return 1;
        const bool no = gui && gui->clickedItem(U"no");
        const bool escape = plat::keyHit(plat::VK::Escape) > 0;
        if (no || escape) return 0;
    }
}
