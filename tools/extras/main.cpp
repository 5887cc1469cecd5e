// Runs the parts of the game that no menu reaches, in the game's own window after its whole
// start-up: the logo intro and the two resume dialogs.
//   quillmere-extras logo | quest | freeplay
// Prints the dialogs' answers; Alt+F4 or closing the window ends it as in the game.
#include <cstdio>
#include <cstring>

#include "app/Startup.h"
#include "framework/Folders.h"
#include "screen/TEkran.h"
#include "framework/TxtFile.h"
#include "frontend/TLogoGO.h"
#include "frontend/TQuestContinue.h"
#include "platform/Draw.h"
#include "platform/Platform.h"
#include "platform/System.h"

namespace {

// What the dialogs are shown over: the picture of the loading screen, as when the game starts.
class Backdrop : public TEkran {
public:
    plat::PictureRef back = loadImage2(bDir + U"gfx/gui/loading/back.jpg");
    void draw() override {
        plat::setColor(255, 255, 255);
        plat::setAlpha(1.f);
        plat::setBlend(plat::Blend::Alpha);
        plat::setScale(1.f, 1.f);
        plat::setRotation(0.f);
        plat::drawImage(back, 0, 0);
    }
};

int usage() {
    std::fprintf(stderr, "usage: quillmere-extras logo|quest|freeplay\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return usage();
    const char* what = argv[1];
    if (std::strcmp(what, "logo") != 0 && std::strcmp(what, "quest") != 0 && std::strcmp(what, "freeplay") != 0)
        return usage();
    int code = 0;
    plat::init();
    try {
        createGlobals();
        init();
        if (std::strcmp(what, "logo") == 0) {
            Logo_go();
        } else {
            Backdrop backdrop;
            std::unique_ptr<TContinueDialog> d;
            if (std::strcmp(what, "quest") == 0)
                d = std::make_unique<TQuestContinue>();
            else
                d = std::make_unique<TFreePlayContinue>();
            d->setup();
            const UString answer = d->mainLoop(&backdrop);
            std::printf("answer: \"%s\"\n", plat::toUtf8(answer).c_str());
            std::fflush(stdout);
        }
        saveProfilesAndSettings();
    } catch (const plat::ProgramExit& e) {
        code = e.code;
    }
    plat::shutdown();
    return code;
}
