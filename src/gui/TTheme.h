// Themes: the pictures and colours that frame windows, menu bars and sliders, read from a
// key/group theme file; the global theme list and the current theme.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "framework/TDim.h"
#include "gui/TGui.h"
#include "platform/Picture.h"
#include "platform/UString.h"

class TKVTFile;

class TTheme {
public:
    UString id;  // name, upper-cased
    // Window frame: 0 top-left, 1 top, 2 top-right, 3 right, 4 bottom-right, 5 bottom,
    // 6 bottom-left, 7 left, 8 centre.
    std::array<plat::PictureRef, 9> oknoImg;
    std::array<plat::PictureRef, 6> suwak;  // slider track 0-2, thumb 3-5
    std::array<UString, 2> suwakUrl;
    std::array<plat::PictureRef, 2> _suwakImg;
    std::array<plat::PictureRef, 3> bar;   // menu bar: left end, middle, right end
    std::array<plat::PictureRef, 9> rect;  // drop-down box frame, same order as oknoImg
    int barHeight = 0;
    TRGB backRGB;
    TRGB textRGB;
    TRGB outLineRGB;
    UString remPath;  // not used

    virtual ~TTheme() = default;
    virtual void loadTheme(const UString& path);
    virtual void loadBelkaGFX(TKVTFile& file);
    virtual void loadSuwakGFX(TKVTFile& file);
    virtual void loadWindowGFX(TKVTFile& file);
    static void createFromList(const UString& name, const TEntryList& entries, TGui* container);

    // The current theme (the last one loaded).
    static std::shared_ptr<TTheme> _theme;
};

// Every theme loaded, in loading order.
extern std::vector<std::shared_ptr<TTheme>> PLX_ThemesList;
extern std::shared_ptr<TTheme> windowTheme;                // the start-up theme; written, never read
extern std::vector<std::shared_ptr<TTheme>> listaTematow;  // never used

// Loads a theme file under a name, registers it and makes it current.
std::shared_ptr<TTheme> loadGuiTheme(const UString& name, const UString& path, TGui* container);
// First theme of that name in the container (the global list without one), then in the global
// list; null when none.
std::shared_ptr<TTheme> getTheme(const UString& name, TGui* container);
