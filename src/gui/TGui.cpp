// The widget container and the layout file reader.
#include "gui/TGui.h"

#include "framework/TxtFile.h"
#include "gui/GuiUtil.h"
#include "gui/TBelka.h"
#include "gui/TButton.h"
#include "gui/TPLXAnimation.h"
#include "gui/TText.h"
#include "gui/TTextEntry.h"
#include "gui/TTheme.h"
#include "gui/TWindow.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/System.h"

// Turns layout text into widgets and runs them once per update. Text is cut into tokens, tokens
// into one block per declaration, and each block into key and value entries that go to the creator
// for its kind; BAR blocks may also hold nested declarations, read recursively. The finished
// widgets sit in one list whose order decides both updating and drawing. Each update clears
// _clicked and _over and gathers them again from the widgets, so a screen must read them after
// update and before the next one.
int WENO_RELOAD = 0;

namespace {
// Deeper nested declarations than this are refused: a layout cannot exhaust the stack.
constexpr int kMaxNesting = 32;
}  // namespace

void TSimpleEntry::wyprintuj(const UString& prefix) const { plat::print(prefix + _typ + U" = " + _value); }

// Each level adds three blanks to the prefix, so the indentation of the printed tree shows the
// nesting depth.
void TSmallObject::wyprintuj(const UString& prefix) const {
    plat::print(prefix + _typ + U" " + _name);
    for (const auto& c : _tokeny)
        if (c) c->wyprintuj(prefix + U"   ");
}

TGui::TGui() { TGui::clear(); }

void TGui::clear() {
    _listaObiektow.clear();
    _clicked.clear();
    _over.clear();
}

void TGui::clearClicked() {
    _clicked.clear();
    _over.clear();
}

// Sets the current and the target alpha together, so updateParams has no difference left to fade
// and the change shows at once.
void TGui::setGuiAlpha(float a) {
    _listaObiektow.forEach([a](const TGuiObjectRef& o) {
        o->_alpha = a;
        o->_dAlpha = a;
    });
}

std::shared_ptr<TGuiObject> TGui::getItem(const UString& id) {
    for (const auto& o : _listaObiektow.toVector())
        if (o && plat::equalsNoCase(o->_id, id)) return o;
    return nullptr;
}

void TGui::addItem(std::shared_ptr<TGuiObject> obj) { _listaObiektow.addLast(std::move(obj)); }

// An empty id gives 1 while nothing is clicked, because _clicked is then empty as well.
int TGui::clickedItem(const UString& id) const { return plat::equalsNoCase(_clicked, id) ? 1 : 0; }

void TGui::update() {
    _clicked.clear();
    _over.clear();
    // Later widgets overwrite earlier ones, so where two overlap, the one declared last, which is
    // also drawn last, supplies the id.
    _listaObiektow.forEach([this](const TGuiObjectRef& o) {
        o->update(0.f, 0.f);
        if (auto* sel = dynamic_cast<TGuiSelector*>(o.get())) {
            if (!sel->_clickedOp.empty()) _clicked = sel->_clickedOp;
            if (!sel->_overOp.empty()) _over = sel->_overOp;
            // Tests the container's _clicked, so a click on a widget earlier in the list also
            // cleans this selector.
            if (!_clicked.empty()) sel->_clean();
        } else {
            if (o->_clicked) _clicked = o->_id;
            if (o->_over) _over = o->_id;
        }
    });
    if (!_clicked.empty()) gui::playClick();
    // Runs after the walk over the list, because reloading empties that list.
    if (WENO_RELOAD && plat::keyDown(162) && plat::keyHit(76) > 0) reload();
}

void TGui::draw() {
    _listaObiektow.forEach([](const TGuiObjectRef& o) {
        if (o->_v) o->draw(0.f, 0.f);
    });
}

// Pointers obtained from getItem before a reload keep the old widgets alive, but those are no
// longer updated or drawn; fetch them again by id.
void TGui::reload() { Load(_myPath); }

// For example, BUTTON ok { x = 5 } gives seven tokens and one block of six: BUTTON, ok, {, x, =,
// 5. The closing brace of the block is dropped.
std::vector<TTokenList> TGui::stworzListyTokenow(const UString& text) {
    // Tokens: blanks, tabs and line feeds separate outside double quotes; quotes are dropped.
    std::vector<UString> tokens;
    UString cur;
    bool quoted = false;
    // Trims characters up to code 32, which also removes the carriage return of a Windows line
    // end, as it is not a separator itself. Quoted text is trimmed too: inner blanks survive,
    // outer ones do not, and a quoted run of blanks gives no token.
    const auto finish = [&] {
        std::size_t a = 0, b = cur.size();
        while (a < b && cur[a] <= 32) ++a;
        while (b > a && cur[b - 1] <= 32) --b;
        if (b > a) tokens.push_back(cur.substr(a, b - a));
        cur.clear();
    };
    for (const char32_t c : text) {
        // A quote only switches the mode and does not end a token, so a"b c"d becomes the single
        // token ab cd.
        if (c == U'"') {
            quoted = !quoted;
        } else if (!quoted && (c == U' ' || c == U'\t' || c == U'\n')) {
            finish();
        } else {
            cur += c;
        }
    }
    // The last token of a text that does not end in a separator is kept as read.
    if (!cur.empty()) {
        bool allControl = true;
        for (const char32_t c : cur)
            if (c > 32) allControl = false;
        if (!allControl) tokens.push_back(cur);
    }

    // Blocks: a "}" at depth 1 ends a block; other braces are kept as tokens.
    std::vector<TTokenList> blocks;
    TTokenList block;
    int depth = 0;
    for (auto& t : tokens) {
        if (t == U"{") {
            ++depth;
            block.push_back(std::move(t));
        } else if (t == U"}") {
            // In BAR a { TEXT t { y = 2 } } the depth goes 1, 2; the first closing brace is kept
            // for readNested and lowers it to 1, and the second ends the block.
            if (depth == 1) {
                blocks.push_back(std::move(block));
                block.clear();
                depth = 0;
            } else {
                block.push_back(std::move(t));
                --depth;
            }
        } else {
            block.push_back(std::move(t));
        }
    }
    // A last declaration without its closing brace still becomes a block.
    if (!block.empty()) blocks.push_back(std::move(block));
    return blocks;
}

std::shared_ptr<TSimpleEntry> TGui::_createSimpleEntry(const UString& key, const UString& value) {
    auto e = std::make_shared<TSimpleEntry>();
    e->_typ = key;
    e->_value = value;
    return e;
}

std::shared_ptr<TSmallObject> TGui::_odbierzDeklaracje(const UString& kind, const UString& name,
                                                       TTokenList& tokens) {
    return readNested(kind, name, tokens, 1);
}

// Takes tokens from the caller's own queue and stops just past the matching brace, so the caller
// continues with what follows. State 1 expects a key, 2 an equals sign or the name of a nested
// declaration, 3 a value.
std::shared_ptr<TSmallObject> TGui::readNested(const UString& kind, const UString& name, TTokenList& tokens,
                                               int depth) {
    auto rec = std::make_shared<TSmallObject>();
    rec->_typ = kind;
    rec->_name = name;
    if (!tokens.empty()) tokens.pop_front();  // its "{", not checked
    int state = 1;
    UString key;
    while (!tokens.empty()) {
        UString t = std::move(tokens.front());
        tokens.pop_front();
        // Tested before the state, so a closing brace ends the record even after a lone key, which
        // is then dropped.
        if (t == U"}") return rec;
        if (state == 1) {
            key = std::move(t);
            state = 2;
        } else if (state == 2) {
            if (t == U"=") {
                state = 3;
            } else {
                std::shared_ptr<TSmallObject> child;
                // The outermost nested declaration has depth 1, so depth 32 is still read and a
                // child of it is refused.
                if (depth >= kMaxNesting) {
                    plat::print(U" >> BLAD! << : Za gleboko zagniezdzona deklaracja (najwyzej " +
                                plat::intToText(kMaxNesting) + U" poziomow) : " + t);
                    // Skip the refused declaration up to its own closing brace.
                    int d = 0;
                    // Removes the declaration's own opening brace, so its closing brace is the one
                    // met while d is 0.
                    if (!tokens.empty()) tokens.pop_front();
                    while (!tokens.empty()) {
                        const UString s = std::move(tokens.front());
                        tokens.pop_front();
                        if (s == U"}") {
                            if (d == 0) break;
                            --d;
                        } else if (s == U"{") {
                            ++d;
                        }
                    }
                } else {
                    child = readNested(key, t, tokens, depth + 1);
                }
                if (child) rec->_tokeny.push_back(child);
                state = 1;
            }
        } else {
            rec->_tokeny.push_back(_createSimpleEntry(key, t));
            state = 1;
        }
    }
    // Running out inside a child leaves the parent without tokens too, so the whole chain up to
    // the first nested declaration is discarded.
    return nullptr;  // the tokens ran out before the closing brace
}

void TGui::dodajObiektZlozony(const UString& kind, const UString& name, const TEntryList& entries,
                              const TNestedList& nested) {
    if (!plat::equalsNoCase(kind, U"BAR")) return;
    addItem(TBelka::createFromList(name, entries, nested, this));
}

// An unknown kind is ignored without a message. Fonts and themes are not added to the widget list;
// their creators receive the container instead.
void TGui::dodajObiekt(const UString& kind, const UString& name, const TEntryList& entries) {
    const UString k = plat::upper(kind);
    if (k == U"BUTTON") {
        if (auto b = TButton::CreateFromList(name, entries, this)) addItem(b);
    } else if (k == U"FONT") {
        TPLXFont::createFromList(name, entries, this);
    } else if (k == U"THEME") {
        TTheme::createFromList(name, entries, this);
    } else if (k == U"TEXT") {
        addItem(TText::createFromList(name, entries, this));
    } else if (k == U"ANIM") {
        addItem(TPLXAnimation::createFromList(name, entries, this));
    } else if (k == U"WINDOW") {
        addItem(TWindow::CreateFromList(name, entries, this));
    } else if (k == U"TEXTENTRY") {
        addItem(TTextEntry::createFromList(name, entries, this));
    }
}

void TGui::Load(const UString& path) {
    _listaObiektow.clear();
    _myPath = path;
    // Read before the folder changes, since a relative path would no longer lead to the file
    // afterwards. A failed read counts as empty text and leaves the container without widgets.
    const UString text = plat::loadText(path).value_or(UString());
    const UString oldDir = plat::currentDir();
    const UString folder = plat::extractDir(path);
    plat::print(folder);
    // Relative paths used while the widgets are built resolve from the layout's folder; the old
    // one is restored below.
    if (!folder.empty()) plat::changeDir(folder);
    LoadText(text);
    plat::changeDir(oldDir);
}

// Adds to the widgets already present; only Load empties the list first.
void TGui::LoadText(const UString& text) {
    for (TTokenList& block : stworzListyTokenow(text)) {
        UString kind, name;
        if (!block.empty()) {
            kind = plat::upper(block.front());
            block.pop_front();
        }
        if (!block.empty()) {
            name = block.front();
            block.pop_front();
        }
        if (!block.empty()) block.pop_front();
        const bool isBar = kind == U"BAR";
        TEntryList entries;
        TNestedList nested;
        int counter = 1;
        UString key;
        while (!block.empty()) {
            UString t = std::move(block.front());
            block.pop_front();
            if (counter == 1) {
                key = std::move(t);
                counter = 2;
            } else if (counter == 2) {
                if (t == U"=") {
                    counter = 3;
                } else if (isBar) {
                    // Consumes the nested tokens from this same block, so the loop resumes after
                    // their closing brace.
                    if (auto n = _odbierzDeklaracje(key, t, block)) nested.push_back(n);
                    counter = 1;
                } else {
                    errorMsg(U"Nieprawidlowy wpis :" + t);
                    // The wrong token stands in for the equals sign: x : 5 reports the colon and
                    // still stores 5 under x.
                    counter = 3;
                }
            } else {
                entries.push_back(_createSimpleEntry(key, t));
                counter = 1;
            }
        }
        if (isBar)
            dodajObiektZlozony(kind, name, entries, nested);
        else
            dodajObiekt(kind, name, entries);
    }
}

std::shared_ptr<TGui> loadGui(const UString& path) {
    auto g = std::make_shared<TGui>();
    if (plat::fileType(path) == plat::FILETYPE_FILE)
        g->Load(path);
    else
        errorMsg(U"Plik : " + plat::realPath(path) + U" nie istenieje!");
    return g;
}
