// Themes read from key/group theme files, the theme list and the current theme.
#include "gui/TTheme.h"

#include "framework/TKVTFile.h"
#include "framework/TxtFile.h"
#include "platform/Picture.h"

// Builds themes out of picture paths and colours in a key/group file and keeps them findable by
// name. Pictures of the frame parts go through piece, which also sets the point each is drawn
// from. A loaded theme is put in the container's list, if there is one, and in the global list,
// and becomes the current theme; getTheme searches those same lists. loadTheme reads the window
// and bar parts, while the slider parts need a call to loadSuwakGFX.
std::shared_ptr<TTheme> TTheme::_theme;
std::vector<std::shared_ptr<TTheme>> PLX_ThemesList;
std::shared_ptr<TTheme> windowTheme;
std::vector<std::shared_ptr<TTheme>> listaTematow;

namespace {

enum class Handle { TopLeft, TopRight, BottomRight, BottomLeft, Centre, MidTop, MidBottom };

// An empty path or a picture that fails to load gives null, and the theme keeps that null in its
// slot; TWindow::draw skips such pieces.
plat::PictureRef piece(TKVTFile& f, const UString& key, Handle h) {
    const UString path = f.getString(key, 0);
    if (path.empty()) return nullptr;
    plat::PictureRef p = plat::loadPicture(path);
    if (!p) return nullptr;
    const float w = static_cast<float>(plat::imageWidth(p)), hh = static_cast<float>(plat::imageHeight(p));
    // Halved as an integer so the handle falls on a whole pixel: a picture 15 wide gets 7, not
    // 7.5.
    const float halfW = static_cast<float>(plat::imageWidth(p) / 2);
    switch (h) {
        case Handle::TopLeft:
            plat::setHandle(p, 0, 0);
            break;
        case Handle::TopRight:
            plat::setHandle(p, w, 0);
            break;
        case Handle::BottomRight:
            plat::setHandle(p, w, hh);
            break;
        case Handle::BottomLeft:
            plat::setHandle(p, 0, hh);
            break;
        case Handle::Centre:
            plat::midHandle(p);
            break;
        case Handle::MidTop:
            plat::setHandle(p, halfW, 0);
            break;
        case Handle::MidBottom:
            plat::setHandle(p, halfW, hh);
            break;
    }
    return p;
}

TRGB colour(TKVTFile& f, const UString& key) {
    return TRGB(f.getInt(key, 0), f.getInt(key, 1), f.getInt(key, 2));
}

}  // namespace

void TTheme::loadTheme(const UString& path) {
    TKVTFile f = loadKVTFile(path);
    loadWindowGFX(f);
    loadBelkaGFX(f);
}

// Each handle is the corner that TWindow::draw positions. The right edge, for instance, is drawn
// at x + width, so its handle is on its right side and the picture reaches back into the window. A
// handle changed here has to be matched there.
void TTheme::loadWindowGFX(TKVTFile& f) {
    oknoImg[0] = piece(f, U"TEMAT::OKNO::leftUp", Handle::TopLeft);
    oknoImg[1] = piece(f, U"TEMAT::OKNO::Up", Handle::TopLeft);
    oknoImg[2] = piece(f, U"TEMAT::OKNO::rightUp", Handle::TopRight);
    oknoImg[3] = piece(f, U"TEMAT::OKNO::right", Handle::TopRight);
    oknoImg[4] = piece(f, U"TEMAT::OKNO::rightdown", Handle::BottomRight);
    oknoImg[5] = piece(f, U"TEMAT::OKNO::down", Handle::BottomLeft);
    oknoImg[6] = piece(f, U"TEMAT::OKNO::leftdown", Handle::BottomLeft);
    oknoImg[7] = piece(f, U"TEMAT::OKNO::left", Handle::TopLeft);
    oknoImg[8] = piece(f, U"TEMAT::OKNO::srodek", Handle::TopLeft);
}

void TTheme::loadBelkaGFX(TKVTFile& f) {
    bar[0] = piece(f, U"TEMAT::BELKA::lewo", Handle::TopLeft);
    bar[1] = piece(f, U"TEMAT::BELKA::srodek", Handle::TopLeft);
    bar[2] = piece(f, U"TEMAT::BELKA::prawo", Handle::TopLeft);
    if (bar[1]) barHeight = plat::imageHeight(bar[1]);
    textRGB = colour(f, U"TEMAT::BELKA::textRGB");
    outLineRGB = colour(f, U"TEMAT::BELKA::outLineRGB");
    backRGB = colour(f, U"TEMAT::BELKA::backRGB");
    static const char32_t* const keys[9] = {U"LU", U"U", U"RU", U"R", U"RD", U"D", U"LD", U"L", U"Middle"};
    // All nine use their top-left corner, unlike the window pieces, so the right and bottom parts
    // reach outward from the point they are drawn at.
    for (int k = 0; k < 9; ++k) rect[k] = piece(f, UString(U"TEMAT::BELKA::") + keys[k], Handle::TopLeft);
}

void TTheme::loadSuwakGFX(TKVTFile& f) {
    static const char32_t* const buttons[2] = {U"TEMAT::SUWAK::przyciskGora", U"TEMAT::SUWAK::przyciskDol"};
    for (int i = 0; i < 2; ++i) {
        suwakUrl[i] = f.getString(buttons[i], 0);
        // Cleared before the path is checked, so a second load with an empty path or a failed
        // picture does not leave the earlier strip in place.
        _suwakImg[i] = nullptr;
        if (suwakUrl[i].empty()) continue;
        // Four cells side by side: normal, hovered, pressed, inactive.
        plat::PictureRef whole = plat::loadPicture(suwakUrl[i]);
        if (!whole) continue;
        // The whole picture is loaded first just for its size: 64 by 16 gives four cells of 16 by
        // 16.
        _suwakImg[i] =
            plat::loadStrip(suwakUrl[i], plat::imageWidth(whole) / 4, plat::imageHeight(whole), 0, 4);
        plat::midHandle(_suwakImg[i]);
    }
    suwak[0] = piece(f, U"TEMAT::SUWAK::pasekGora", Handle::MidTop);
    suwak[1] = piece(f, U"TEMAT::SUWAK::pasekSrodek", Handle::MidTop);
    suwak[2] = piece(f, U"TEMAT::SUWAK::pasekDol", Handle::MidBottom);
    suwak[3] = piece(f, U"TEMAT::SUWAK::suwakGora", Handle::MidTop);
    suwak[4] = piece(f, U"TEMAT::SUWAK::suwakSrodek", Handle::MidTop);
    suwak[5] = piece(f, U"TEMAT::SUWAK::suwakDol", Handle::MidBottom);
}

namespace {
void registerTheme(const std::shared_ptr<TTheme>& t, TGui* container) {
    if (container) container->_themes.push_back(t);
    // A name can be registered twice: getTheme then finds the earlier one in a list, while _theme
    // is the newer.
    PLX_ThemesList.push_back(t);
    TTheme::_theme = t;
}
}  // namespace

void TTheme::createFromList(const UString& name, const TEntryList& entries, TGui* container) {
    for (const auto& e : entries) {
        // The first URL entry decides and ends the loop. Without one nothing is registered and the
        // current theme stays.
        if (!plat::equalsNoCase(e->_typ, U"URL")) continue;
        auto t = std::make_shared<TTheme>();
        t->loadTheme(e->_value);
        t->id = plat::upper(name);
        registerTheme(t, container);
        return;
    }
    errorMsg(U"No path for theme file!");
}

std::shared_ptr<TTheme> loadGuiTheme(const UString& name, const UString& path, TGui* container) {
    auto t = std::make_shared<TTheme>();
    t->loadTheme(path);
    t->id = plat::upper(name);
    registerTheme(t, container);
    return t;
}

std::shared_ptr<TTheme> getTheme(const UString& name, TGui* container) {
    // A container's own themes come first, so they hide a global theme of the same name.
    const auto& first = container ? container->_themes : PLX_ThemesList;
    for (const auto& t : first)
        if (t && plat::equalsNoCase(t->id, name)) return t;
    for (const auto& t : PLX_ThemesList)
        if (t && plat::equalsNoCase(t->id, name)) return t;
    return nullptr;
}
