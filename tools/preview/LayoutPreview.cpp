// Review renderer: draws every layout of a resource folder over the backdrop of its screen, the
// way its screen places and fills it, and saves one PNG per screen (and a few hover states).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Folders.h"
#include "framework/TDeltaTime.h"
#include "framework/TKVTFile.h"
#include "framework/TMouse.h"
#include "gui/TButton.h"
#include "gui/TGui.h"
#include "gui/TText.h"
#include "gui/TTheme.h"
#include "gui/TWindow.h"
#include "platform/Clock.h"
#include "platform/Draw.h"
#include "platform/Files.h"
#include "platform/Font.h"
#include "platform/Headless.h"
#include "platform/Picture.h"
#include "platform/Platform.h"
#include "platform/System.h"
#include "platform/UString.h"

namespace {

// Paths are joined straight onto this, so the slash must be there. It is set in main before the
// first picture is asked for.
UString res;  // resource folder, ending in "/"
std::string outDir;

// Callers keep the result in static locals, so a picture is loaded once, at the first draw that
// needs it, and shared by all later shots. Centred pictures are placed by their middle, others by
// their top left corner.
plat::PictureRef pic(const std::string& rel, bool centred = false) {
    plat::PictureRef p = plat::loadPicture(res + plat::fromUtf8(rel));
    if (p && centred) plat::midHandle(p);
    return p;
}

// Colour, alpha, scale, rotation and blend stay set until changed, so shoot calls this between the
// layers to keep one from tinting or scaling the next.
void resetDrawState() {
    plat::setColor(255, 255, 255);
    plat::setAlpha(1.f);
    plat::setScale(1.f, 1.f);
    plat::setRotation(0.f);
    plat::setBlend(plat::Blend::Alpha);
}

// An empty picture is skipped and the rest of the screen is still drawn. Alpha is back at 1
// afterwards, whatever was passed in.
void drawAt(const plat::PictureRef& p, float x, float y, float alpha = 1.f) {
    if (!p) return;
    plat::setAlpha(alpha);
    plat::drawImage(p, x, y);
    plat::setAlpha(1.f);
}

// Outlined single line in the standard font, as the screens draw names and numbers.
void outlined(const UString& text, int x, int y, int size, int r, int g, int b) {
    // Made anew for each call, so the size and alignment set here do not carry over to other text.
    auto f = TBMFont::CreateNewBMFont(U"", size);
    f->align = 1;
    plat::setColor(r, g, b);
    f->MyDrawText(text, x, y);
    plat::setColor(255, 255, 255);
}

void backGame() {
    static auto back = pic("gfx/backgrounds/village.jpg");
    static auto top = pic("gfx/gui/mainGame/top.png");
    drawAt(back, 0, 0);
    drawAt(top, 0, 0);
    // Applies to the four numbers only; the scale must return to 1 before the function ends.
    plat::setScale(0.8f, 0.8f);
    outlined(U"01:24", 111, 5, 22, 255, 255, 255);
    outlined(U"12450", 287, 5, 22, 255, 255, 255);
    outlined(U"17", 464, 5, 22, 255, 255, 255);
    outlined(U"8", 624, 5, 22, 255, 255, 255);
    plat::setScale(1.f, 1.f);
}

void backMenu() {
    static auto back = pic("gfx/gui/treeScreen/back.jpeg");
    static auto title = pic("gfx/gui/mainMenu/title.png", true);
    drawAt(back, 0, 0);
    drawAt(title, 400, 60);
}

// One shot's recipe. Any of the three hooks may be null. They are drawn in the order back, layout,
// over, while prepare changes the layout's objects and draws nothing. vw is used both as window
// width and as virtual width, so one unit is one pixel.
struct Screen {
    std::string name;
    std::string layout;  // under gfx/gui/
    std::function<void()> back;
    std::function<void(TGui&)> prepare;  // what the screen does to the layout
    std::function<void()> over;          // what the screen draws over the layout
    float vw = 800.f;
    std::vector<std::pair<int, int>> hovers;  // extra shots with the mouse here
};

// Does nothing when the layout has no button with this id. The dimensions are counted again
// because they were worked out for the old text.
void setText(TGui& g, const UString& id, const UString& text) {
    if (auto b = g.getItemAs<TButton>(id)) {
        b->_txt = text;
        b->countDims();
    }
}

// Moves any kind of object; dim.update() must follow the change of x and y, and a button also has
// to count its own dimensions again. An unknown id is ignored.
void place(TGui& g, const UString& id, float x, float y) {
    if (auto w = g.getItem(id)) {
        w->dim.x = x;
        w->dim.y = y;
        w->dim.update();
        if (auto b = std::dynamic_pointer_cast<TButton>(w)) b->countDims();
    }
}

void drawBulbs(int music, int sound) {
    static auto off = pic("gfx/gui/options/bulb_off.png", true);
    static auto on = pic("gfx/gui/options/bulb_on.png", true);
    for (int n = 1; n <= 10; ++n) {
        // Ten bulbs 18 apart, from x 379 to 541. With music at 7, bulbs 1 to 7 are lit and 8 to 10
        // are off; the sound row below works the same way.
        const float x = 379.f + 18.f * static_cast<float>(n - 1);
        drawAt(music >= n ? on : off, x, 210);
        drawAt(sound >= n ? on : off, x, 291);
    }
}

// Serves as an over hook, so its picture is painted on top of the menu layout, and the text on top
// of that. The data file is read again in each frame.
void drawCredits() {
    static auto back = pic("gfx/gui/credits/back.jpg");
    drawAt(back, 0, 0);
    TKVTFile f;
    f.Load(res + U"data/credits.dat");
    auto big = TBMFont::CreateNewBMFont(U"", 16);
    auto small = TBMFont::CreateNewBMFont(U"", 12);
    const int n = f.getInt(U"credits::lines");
    for (int i = 1; i <= n; ++i) {
        // Builds the key prefix of one line, counted from 1: the third line is read from
        // credits::txt3::txt, ::x, ::y, ::font and ::kier.
        const UString g = U"credits::txt" + plat::fromUtf8(std::to_string(i));
        auto& font = f.getInt(g + U"::font") == 0 ? big : small;
        // Set for every line, since the two fonts are shared by all of them and would keep the
        // alignment of the line before.
        font->align = f.getInt(g + U"::kier") == 0 ? 2 : 0;
        font->MyDrawText(f.getString(g + U"::txt"), f.getInt(g + U"::x") + 50, f.getInt(g + U"::y") + 50);
    }
}

// Renders one screen with the mouse at the given point and saves it. False means the layout is
// missing, the PNG could not be saved, or a message box was raised; the caller counts these and
// goes on with the next shot.
bool shoot(const Screen& s, const std::string& file, int mx, int my) {
    const float vw = s.vw;
    // Set anew for each shot because the width can differ: the editor uses 960, the others 800.
    plat::graphics(static_cast<int>(vw), 600, 0, 60);
    plat::setVirtualResolution(vw, 600.f);
    plat::setViewport(0, 0, static_cast<int>(vw), 600);
    const UString path = res + U"gfx/gui/" + plat::fromUtf8(s.layout);
    if (plat::fileType(path) != 1) {
        std::fprintf(stderr, "preview: %s is missing\n", s.layout.c_str());
        return false;
    }
    // Must come before loadGui, so that the messages checked at the end belong to this shot and
    // include those raised while loading.
    plat::headless::clearRecords();
    auto g = loadGui(path);
    if (s.prepare) s.prepare(*g);
    // Written straight into the mouse object before the first update, so the layout sees the
    // pointer there from the start.
    mouse->x = mx;
    mouse->y = my;
    // A few frames, spread over time, so animations step and hover zooms settle.
    for (int i = 0; i < 12; ++i) {
        plat::setClsColor(0, 0, 0);
        plat::cls();
        resetDrawState();
        if (s.back) s.back();
        resetDrawState();
        g->update();
        // Applied again after each update, so what the update changes does not reach the picture.
        // A hook thus runs 13 times per shot and must set fixed values, never add to the present
        // ones.
        if (s.prepare) s.prepare(*g);
        g->draw();
        resetDrawState();
        if (s.over) s.over();
        resetDrawState();
        // Eleven pauses of 60 ms spread the frames over at least 660 ms. The twelfth frame is not
        // flipped here, because it has to be grabbed first.
        if (i < 11) {
            plat::flip(false);
            plat::sleepMs(60);
        }
    }
    plat::Pixmap pm = plat::grabPixmap(0, 0, plat::graphicsWidth(), plat::graphicsHeight());
    plat::flip(false);
    // The PNG is written before the messages are looked at, so a shot reported as FAILED may still
    // have left a picture to look at.
    bool ok = plat::savePng(pm, plat::fromUtf8(outDir + "/" + file));
    // Any message box while loading or drawing is a fault of the layout.
    for (const UString& m : plat::headless::messageBoxes()) {
        std::fprintf(stderr, "preview: %s: message: %s\n", s.layout.c_str(), plat::toUtf8(m).c_str());
        ok = false;
    }
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", file.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RESOURCE_DIR OUT_DIR [screen]\n", argv[0]);
        return 2;
    }
    // Made absolute because the working folder changes further down, and a relative path would
    // then point elsewhere.
    res = plat::fromUtf8(std::filesystem::absolute(argv[1]).string() + "/");
    outDir = argv[2];
    const std::string only = argc > 3 ? argv[3] : "";
    std::filesystem::create_directories(outDir);
    setenv("QM_NO_DIALOGS", "1", 1);  // messages are reported on the console, never block
    bDir = res;
    plat::init();
    // A window is needed before the theme and the pictures are loaded; shoot sets its own size
    // later.
    if (!plat::graphics(800, 600, 0, 60)) {
        std::fprintf(stderr, "preview: no window\n");
        return 1;
    }
    // shoot writes the pointer position into this object, so it must exist before the first shot.
    mouse = std::make_unique<TMouse>();
    delta = 1.f;
    WENO_RELOAD = 0;
    // The start-up theme, with the resource folder as the working folder, as the game loads it.
    plat::changeDir(plat::fromUtf8(std::filesystem::absolute(argv[1]).string()));
    // This path is relative and is found only because the working folder was changed just before.
    loadGuiTheme(U"temat1", U"gfx/gui/window/temat1.txt", nullptr);

    const UString hello = U"Hello, Holly! Click here to change the player.";
    std::vector<Screen> screens = {
        {"mainGame", "mainGame/game.gui", backGame, nullptr, nullptr, 800.f, {{740, 28}}},
        {"treeScreen", "treeScreen/treeScreen.gui",
         [] {
             static auto back = pic("gfx/gui/treeScreen/back.jpeg");
             static auto l = pic("gfx/gui/treeScreen/shop-interface-main-part.png");
             static auto k = pic("gfx/gui/treeScreen/shop-interface-right-part.png");
             static auto o = pic("gfx/gui/treeScreen/shop-interface-eye-part.png");
             static auto p = pic("gfx/gui/treeScreen/play-button-bez-play.png");
             drawAt(back, 0, 0);
             drawAt(l, 0, 0);
             // The parts are fitted together by picture size: this one starts at the right edge of
             // the main part, the next one at its lower edge.
             drawAt(k, static_cast<float>(plat::imageWidth(l)), 0);
             drawAt(o, 0, static_cast<float>(plat::imageHeight(l)));
             // Checked here as well as in drawAt, since the width and height are read before
             // drawAt is called.
             if (p) drawAt(p, 800.f - plat::imageWidth(p), 600.f - plat::imageHeight(p));
         },
         [](TGui& g) {
             // The screen forces every x; y comes from the layout.
             for (const char* id : {"play", "eye", "next", "prev"}) {
                 auto w = g.getItem(plat::fromUtf8(id));
                 if (!w) continue;
                 const std::string u = id;
                 // play goes to x 730, eye to 45, next and prev to 50. Passing the object's own y
                 // back keeps its height on the screen.
                 place(g, w->_id, u == "play" ? 730.f : u == "eye" ? 45.f : 50.f, w->dim.y);
             }
         },
         nullptr, 800.f, {{730, 560}}},
        {"mainMenu", "mainMenu/mainMenu.gui", backMenu,
         [hello](TGui& g) {
             setText(g, U"manager", hello);
             // Both alpha fields get the same value, and prepare writes them again after every
             // update, so the picture shows 0.65 from the first frame on.
             if (auto t = g.getItem(U"tlo")) t->_alpha = t->_dAlpha = 0.65f;
         },
         nullptr, 800.f, {{157, 210}, {400, 575}}},
        {"mainMenu_noProfile", "mainMenu/mainMenu.gui", backMenu,
         [](TGui& g) {
             g._listaObiektow.forEach([](const std::shared_ptr<TGuiObject>& w) {
                 // Sets state (1, 0) on every object except animations and the one called rate,
                 // whose id is compared without regard to case.
                 if (w && w->_class != PLX_anim && !plat::equalsNoCase(w->_id, U"rate")) w->setState(1, 0);
             });
             if (auto t = g.getItem(U"tlo")) t->_alpha = t->_dAlpha = 0.65f;
         },
         nullptr, 800.f, {}},
        {"loseScreen", "loseScreen/loseScreen.gui",
         [] {
             // The screen draws the time-up word under the layout.
             static auto word = pic("gfx/particles/eng_times_up.png", true);
             backGame();
             drawAt(word, 400, 140);
         },
         nullptr, nullptr, 800.f, {{400, 384}}},
        {"inGameMenu", "inGameMenu/inGameMenu.gui", backGame, nullptr, nullptr, 800.f, {{400, 290}}},
        {"options", "options/options.gui", backMenu,
         [](TGui& g) {
             if (auto w = g.getItem(U"on")) w->setState(1, 1);
             if (auto w = g.getItem(U"off")) w->setState(0, 0);
         },
         [] { drawBulbs(7, 4); }, 800.f, {{579, 210}, {412, 434}}},
        {"popUp", "popUp/popUp.gui", backMenu,
         [](TGui& g) {
             auto t = g.getItemAs<TText>(U"t1");
             auto w = g.getItemAs<TWindow>(U"main");
             if (!t || !w) return;
             t->_txt = U"This message grows its window to fit: two or three lines of text sit "
                       U"above the buttons, and the frame stretches to hold them.";
             auto font = plat::loadFont(res + U"gfx/fonts/bluehigh.ttf", 14, true);
             // Font and scale are set before countH, because the height of the wrapped text is
             // measured with them.
             mySetImageFont(font);
             plat::setScale(1.f, 1.f);
             const int h = t->countH();
             // Window and buttons follow the text height: a text 60 high gives a window 220 high
             // and buttons at y 280. Both come from h alone, so repeating this in each frame does
             // not make the window grow.
             w->dim.h = static_cast<float>(h + 160);
             w->dim.update();
             // Has to follow the new height, as the scale is worked out from the window's
             // dimensions.
             w->obliczSkale();
             for (const char* id : {"yes", "no"}) {
                 auto b = g.getItem(plat::fromUtf8(id));
                 if (b) place(g, b->_id, b->dim.x, static_cast<float>(h + 220));
             }
         },
         nullptr, 800.f, {}},
        {"enterText", "enterText/enterText.gui", backMenu, nullptr,
         [] {
             auto f = TBMFont::CreateNewBMFont(U"", 22);
             f->align = 1;
             f->MyDrawText(U"Holly", 470, 230);
             const int w = f->MyTextWidth(U"Holly");
             // The text is centred on 470, so it ends half its width to the right, and the cursor
             // stands 2 further: a name 80 wide puts it at 512.
             plat::drawRect(472.f + static_cast<float>(w / 2), 239.f, 16.f, 23.f);
         },
         800.f, {}},
        {"pickmode", "pickmode/pickmode.gui", backMenu, nullptr, nullptr, 800.f, {}},
        {"deleteProfile", "deleteProfile/deleteProfile.gui", backMenu, nullptr, nullptr, 800.f, {}},
        {"profileManager", "profileManager/profileManager.gui", backMenu, nullptr,
         [] {
             const char* names[] = {"Holly", "Jasper", "Noel", "Ivy"};
             const int colours[4][3] = {{255, 0, 0}, {200, 200, 200}, {0, 255, 0}, {200, 200, 200}};
             // Rows are 24 apart, at y 200, 224, 248 and 272; colours has one entry for each name,
             // in the same order.
             for (int r = 0; r < 4; ++r)
                 outlined(plat::fromUtf8(names[r]), 442, 200 + 24 * r, 22, colours[r][0], colours[r][1], colours[r][2]);
         },
         800.f, {}},
        {"resume_quest", "resume/resume_quest.gui", backGame, nullptr, nullptr, 800.f, {}},
        {"resume_free_play", "resume/resume_free_play.gui", backGame, nullptr, nullptr, 800.f, {}},
        {"editor", "editor/editor.gui",
         [] {
             static auto belka = pic("gfx/gui/editor/belka.png");
             static auto right = pic("gfx/gui/editor/right.png");
             plat::setColor(40, 60, 90);
             plat::drawRect(0, 0, 960, 600);
             // Back to white before the pictures, which would otherwise be tinted with the colour
             // of the rectangle.
             plat::setColor(255, 255, 255);
             drawAt(belka, 0, 0);
             drawAt(right, 624, 0);
         },
         nullptr, nullptr, 960.f, {}},
    };
    int failures = 0;
    for (const Screen& s : screens) {
        if (!only.empty() && s.name != only) continue;
        // The plain shot keeps the mouse outside the window, so nothing is hovered.
        if (!shoot(s, s.name + ".png", -100, -100)) ++failures;
        // Numbers the hover shots from 1 in the order of the list, as in mainMenu_hover1.png and
        // mainMenu_hover2.png.
        int k = 0;
        for (auto [x, y] : s.hovers)
            if (!shoot(s, s.name + "_hover" + std::to_string(++k) + ".png", x, y)) ++failures;
    }
    if (only.empty() || only == "credits") {
        // Reuses the main menu layout, with drawCredits painting over it. It stands outside the
        // list, so its name is tested separately here.
        Screen c{"credits", "mainMenu/mainMenu.gui", backMenu,
                 [](TGui& g) { if (auto t = g.getItem(U"tlo")) t->_alpha = t->_dAlpha = 0.65f; }, drawCredits,
                 800.f, {}};
        if (!shoot(c, "credits.png", -100, -100)) ++failures;
    }
    mouse.reset();
    plat::shutdown();
    // One failed shot is enough for exit code 1, though the remaining screens have still been
    // rendered.
    return failures == 0 ? 0 : 1;
}
