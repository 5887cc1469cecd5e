// The widget container of a screen (TGui), filled from a layout file (.gui), with the parse
// records of that format (TSmallObject, TSimpleEntry) and the loader loadGui.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "gui/TGuiObject.h"
#include "platform/ObjList.h"
#include "platform/UString.h"

class TPLXFont;
class TTheme;

// A record of the layout parse tree.
class TLayoutRecord {
public:
    virtual ~TLayoutRecord() = default;
    virtual void wyprintuj(const UString& prefix) const = 0;
};

// One key = value pair, both as written.
class TSimpleEntry : public TLayoutRecord {
public:
    UString _typ;
    UString _value;
    void wyprintuj(const UString& prefix) const override;
};

// A nested declaration (inside a BAR block): kind word, name, and its children in file order.
class TSmallObject : public TLayoutRecord {
public:
    std::vector<std::shared_ptr<TLayoutRecord>> _tokeny;
    UString _typ;
    UString _name;
    UString _tytul;  // not used
    void wyprintuj(const UString& prefix) const override;
};

using TEntryList = std::vector<std::shared_ptr<TSimpleEntry>>;
using TNestedList = std::vector<std::shared_ptr<TSmallObject>>;
using TTokenList = std::deque<UString>;

class TGui {
public:
    std::vector<std::shared_ptr<TPLXFont>> _fonts;
    std::vector<std::shared_ptr<TTheme>> _themes;
    // The widgets in declaration order: update order and drawing order. Widgets are shared, so
    // a reload never leaves a screen holding a dangling widget.
    plat::ObjList<TGuiObject> _listaObiektow;
    UString _clicked;                // id clicked in the last update, "" when none
    UString _over;                   // id under the mouse in the last update
    std::shared_ptr<TTheme> _theme;  // not used
    UString _url;                    // not used
    UString _myPath;                 // layout file last loaded
    UString remPath;                 // not used

    TGui();
    virtual ~TGui() = default;
    TGui(const TGui&) = delete;
    TGui& operator=(const TGui&) = delete;

    virtual void clear();
    virtual void clearClicked();
    virtual void setGuiAlpha(float a);
    // First widget whose id equals id without regard to case, or null.
    virtual std::shared_ptr<TGuiObject> getItem(const UString& id);
    virtual void addItem(std::shared_ptr<TGuiObject> obj);
    virtual int clickedItem(const UString& id) const;
    virtual void update();
    virtual void draw();
    virtual void reload();
    virtual void Load(const UString& path);
    // Builds the declarations of a layout text (Load without the file and the working folder).
    void LoadText(const UString& text);
    virtual std::shared_ptr<TSmallObject> _odbierzDeklaracje(const UString& kind, const UString& name,
                                                             TTokenList& tokens);
    virtual std::shared_ptr<TSimpleEntry> _createSimpleEntry(const UString& key, const UString& value);
    virtual void dodajObiektZlozony(const UString& kind, const UString& name, const TEntryList& entries,
                                    const TNestedList& nested);
    virtual void dodajObiekt(const UString& kind, const UString& name, const TEntryList& entries);
    virtual std::vector<TTokenList> stworzListyTokenow(const UString& text);
    static void init(const UString&) {}

    // getItem downcast to the expected kind; null when missing or of another kind.
    template <class T>
    std::shared_ptr<T> getItemAs(const UString& id) {
        return std::dynamic_pointer_cast<T>(getItem(id));
    }

private:
    std::shared_ptr<TSmallObject> readNested(const UString& kind, const UString& name, TTokenList& tokens,
                                             int depth);
};

// A container loaded from the layout file at path (an empty one, with a message, when the file
// does not exist).
std::shared_ptr<TGui> loadGui(const UString& path);

// Set to 1 at start: Left Control + L reloads a screen's layout from disk.
extern int WENO_RELOAD;
