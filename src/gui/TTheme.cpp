// Themes read from key/group theme files, the theme list and the current theme.
#include "gui/TTheme.h"

#include "framework/TKVTFile.h"
#include "framework/TxtFile.h"
#include "platform/Picture.h"

// Loads the pictures and colours of a theme from a key/group file and registers the result under a
// name. loadTheme opens the file once and passes it to the window and bar loaders, which fetch
// their pictures through loadPieces and piece. makeTheme is the common path of createFromList and
// loadGuiTheme: it loads the theme, lists it and then makes it current. getTheme finds a listed
// theme again by its name, ignoring case.
std::shared_ptr<TTheme> TTheme::_theme;
std::vector<std::shared_ptr<TTheme>> PLX_ThemesList;
std::shared_ptr<TTheme> windowTheme;
std::vector<std::shared_ptr<TTheme>> listaTematow;

namespace {

enum class Handle { TopLeft, TopRight, BottomRight, BottomLeft, Centre, MidTop, MidBottom };

plat::PictureRef piece(TKVTFile& f, const UString& key, Handle h) {
    const UString path = f.getString(key, 0);
    // A missing path and a picture that fails to load both give null, so a theme can lack pieces
    // and users of the arrays must test each pointer.
    if (path.empty()) return nullptr;
    plat::PictureRef p = plat::loadPicture(path);
    if (!p) return nullptr;
    const float w = static_cast<float>(plat::imageWidth(p)), hh = static_cast<float>(plat::imageHeight(p));
    // Halved as an integer to keep the handle on a whole pixel: a width of 5 gives 2, not 2.5.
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

struct PieceKey {
    const char32_t* name;
    Handle handle;
};

// Fills out[k] from the key group + keys[k].name, each with its own handle.
template <std::size_t N>
void loadPieces(TKVTFile& f, const UString& group, const PieceKey (&keys)[N],
                std::array<plat::PictureRef, N>& out) {
    // The position in the key table decides the index in out, and the shared N makes a table and
    // an array of different lengths fail to compile.
    for (std::size_t k = 0; k < N; ++k) out[k] = piece(f, group + keys[k].name, keys[k].handle);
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

void TTheme::loadWindowGFX(TKVTFile& f) {
    // The order must match the index order of oknoImg. The handles lie on the outer side of the
    // frame: right-hand pieces are held by their right side, bottom pieces by their bottom.
    static const PieceKey keys[9] = {
        {U"leftUp", Handle::TopLeft},       {U"Up", Handle::TopLeft},      {U"rightUp", Handle::TopRight},
        {U"right", Handle::TopRight},       {U"rightdown", Handle::BottomRight}, {U"down", Handle::BottomLeft},
        {U"leftdown", Handle::BottomLeft},  {U"left", Handle::TopLeft},    {U"srodek", Handle::TopLeft}};
    loadPieces(f, U"TEMAT::OKNO::", keys, oknoImg);
}

void TTheme::loadBelkaGFX(TKVTFile& f) {
    static const PieceKey barKeys[3] = {
        {U"lewo", Handle::TopLeft}, {U"srodek", Handle::TopLeft}, {U"prawo", Handle::TopLeft}};
    loadPieces(f, U"TEMAT::BELKA::", barKeys, bar);
    // The middle piece sets the height of the bar; without it barHeight keeps its earlier value, 0
    // in a new theme.
    if (bar[1]) barHeight = plat::imageHeight(bar[1]);
    textRGB = colour(f, U"TEMAT::BELKA::textRGB");
    outLineRGB = colour(f, U"TEMAT::BELKA::outLineRGB");
    backRGB = colour(f, U"TEMAT::BELKA::backRGB");
    static const PieceKey rectKeys[9] = {{U"LU", Handle::TopLeft}, {U"U", Handle::TopLeft},
                                         {U"RU", Handle::TopLeft}, {U"R", Handle::TopLeft},
                                         {U"RD", Handle::TopLeft}, {U"D", Handle::TopLeft},
                                         {U"LD", Handle::TopLeft}, {U"L", Handle::TopLeft},
                                         {U"Middle", Handle::TopLeft}};
    loadPieces(f, U"TEMAT::BELKA::", rectKeys, rect);
}

void TTheme::loadSuwakGFX(TKVTFile& f) {
    static const char32_t* const buttons[2] = {U"TEMAT::SUWAK::przyciskGora", U"TEMAT::SUWAK::przyciskDol"};
    for (int i = 0; i < 2; ++i) {
        suwakUrl[i] = f.getString(buttons[i], 0);
        // Cleared before the path is tested, so loading again with no path leaves no picture from
        // the earlier load.
        _suwakImg[i] = nullptr;
        if (suwakUrl[i].empty()) continue;
        // Four cells side by side: normal, hovered, pressed, inactive.
        plat::PictureRef whole = plat::loadPicture(suwakUrl[i]);
        if (!whole) continue;
        // The whole picture was loaded to learn its size: 80 by 20 pixels gives four cells of 20
        // by 20.
        _suwakImg[i] =
            plat::loadStrip(suwakUrl[i], plat::imageWidth(whole) / 4, plat::imageHeight(whole), 0, 4);
        plat::midHandle(_suwakImg[i]);
    }
    // Entries 0 to 2 are the track and 3 to 5 the thumb. Both bottom pieces are held by their
    // lower edge, the others by their upper edge.
    static const PieceKey sliderKeys[6] = {
        {U"pasekGora", Handle::MidTop}, {U"pasekSrodek", Handle::MidTop}, {U"pasekDol", Handle::MidBottom},
        {U"suwakGora", Handle::MidTop}, {U"suwakSrodek", Handle::MidTop}, {U"suwakDol", Handle::MidBottom}};
    loadPieces(f, U"TEMAT::SUWAK::", sliderKeys, suwak);
}

namespace {
// Loads a theme file under a name, lists it (and in the container) and makes it the current one.
std::shared_ptr<TTheme> makeTheme(const UString& name, const UString& path, TGui* container) {
    auto t = std::make_shared<TTheme>();
    t->loadTheme(path);
    t->id = plat::upper(name);
    if (container) container->_themes.push_back(t);
    // Names are not checked for duplicates: a second theme of the same name goes behind the first,
    // so getTheme still finds the first while _theme points to the second.
    PLX_ThemesList.push_back(t);
    TTheme::_theme = t;
    return t;
}
}  // namespace

void TTheme::createFromList(const UString& name, const TEntryList& entries, TGui* container) {
    for (const auto& e : entries) {
        if (!plat::equalsNoCase(e->_typ, U"URL")) continue;
        // The first URL entry wins and later ones are ignored; the error below is reached when no
        // entry is a URL.
        makeTheme(name, e->_value, container);
        return;
    }
    errorMsg(U"No path for theme file!");
}

std::shared_ptr<TTheme> loadGuiTheme(const UString& name, const UString& path, TGui* container) {
    return makeTheme(name, path, container);
}

std::shared_ptr<TTheme> getTheme(const UString& name, TGui* container) {
    // A theme of the container hides a global one of the same name. The second loop lets a
    // container without the theme fall back to the global list.
    const auto& first = container ? container->_themes : PLX_ThemesList;
    for (const auto& t : first)
        if (t && plat::equalsNoCase(t->id, name)) return t;
    for (const auto& t : PLX_ThemesList)
        if (t && plat::equalsNoCase(t->id, name)) return t;
    return nullptr;
}
