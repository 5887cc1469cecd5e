// Start-up of the level editor program.
#include "app/EditorStartup.h"

#include "framework/Folders.h"
#include "framework/Letterbox.h"
#include "framework/Poswiata.h"
#include "framework/TDeltaTime.h"
#include "framework/TMouse.h"
#include "frontend/TEditor.h"
#include "gui/TTheme.h"
#include "match3/TFlyingTile.h"
#include "match3/TLevel.h"
#include "match3/TTileData.h"
#include "platform/Draw.h"
#include "platform/Files.h"
#include "platform/System.h"

void editorStartup() {
    resetLetterbox();
    // The editor names its files relative to the working folder: the resource folder.
    bDir = GetBundleResourceURL(U"", U"");
    if (!bDir.empty()) plat::changeDir(bDir);
    deltaTime = TDeltaTime::Create(60);
    mouse = std::make_unique<TMouse>();
    tilesData = std::make_unique<plat::ObjList<TTileData>>();
    tilesBacks = std::make_unique<plat::ObjList<TTileBack>>();
    listaBonusow = std::make_unique<plat::ObjList<TTileData>>();
    flyingTiles = std::make_unique<plat::ObjList<TFlyingTile>>();
    ramki = {};
    sople = {};
    plat::setTitle(U"The Quillmere - level editor");

    // A window of the editor's own proportions, smaller on low desktops.
    const int dh = plat::desktopHeight();
    const bool big = dh <= 0 || dh > 700;
    if (!plat::graphics(big ? 1188 : 864, big ? 660 : 480, 0, 60)) {
        plat::notify(U"Couldn't open the graphics window - the program will end.");
        plat::endProgram(1);
    }
    SetAspectResolution(3, TEditor::SCREEN_W, TEditor::SCREEN_H);

    windowTheme = loadGuiTheme(U"temat1", bDir + U"gfx/gui/window/temat1.txt", nullptr);
    TTheme::_theme = windowTheme;
    loadSizes();
    loadTiles();
    loadTilesBacks();
    loadBackGrounds();
    loadRamka();
    loadBonusy();
    setupSople();
    Poswiata::setup();
    // The board sits in the area left of the side panel, under the top bar.
    TLevel::mainX = 312;
    TLevel::mainY = 320;
    TLevel::maxTileW = 64;
    TLevel::maxTileH = 64;

    editor = std::make_unique<TEditor>();
    editor->setup();
}

void editorProgram() {
    editorStartup();
    editor->mainLoop();
}
