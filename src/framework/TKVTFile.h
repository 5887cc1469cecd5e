// Key/group text files: the in-memory tree (file, group, entry), reader, writer and splitters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/UString.h"

// Entry type codes.
inline constexpr int _KVT_string = 0;
inline constexpr int _KVT_number = 1;

// Turns on message boxes for missing groups and entries (no code sets it).
extern int32_t HOB_Notify;

// Deepest group nesting the reader accepts; deeper files are refused like unbalanced braces.
inline constexpr int KVT_MAX_DEPTH = 64;
// Largest value index a setter accepts (a bigger one is ignored).
inline constexpr int KVT_MAX_VALUE_INDEX = 65535;

// Upper case as names are compared: a-z, and the simple upper-case mapping above U+00B4.
UString kvtUpper(const UString& s);
// Both sides upper-cased, then compared exactly.
bool kvtSameName(const UString& a, const UString& b);
// Removes every character of code 32 or less from both ends.
UString kvtTrim(const UString& s);
// A count read from a file as a loop bound: truncated toward zero, NaN and negatives give 0,
// never more than cap.
int kvtCount(float v, int cap = 100000);

// Splits text on sep (one or more characters); text between the opening and the closing
// character (either may be empty) is not split. Non-empty pieces first, in order, then one
// empty string per empty piece.
std::vector<UString> rozbijTekst(const UString& text, const UString& sep, const UString& open = U"",
                                 const UString& close = U"");
// The same, but separators between double quotes do not split; the quotes stay in the pieces.
std::vector<UString> rozbijTekstQ(const UString& text, const UString& sep, const UString& open = U"",
                                  const UString& close = U"");

// One key with its values (every value kept as text, numbers too).
class TKVTEntry {
public:
    UString _id;
    std::vector<UString> _value;
    int32_t _type = _KVT_string;

    virtual ~TKVTEntry() = default;

    // The entry line without line feed, as the writer prints it.
    virtual UString toTxt() const;
    // Stores text at index n, growing the array with empty values when n is past the end.
    virtual void setValue(UString text, int n);
    virtual std::vector<UString> createArray(int count) const;
};

// One named group: sub-groups and entries, in file order then creation order.
class TKVTGroup {
public:
    UString _id;
    int32_t _pos = 0;
    std::vector<std::unique_ptr<TKVTGroup>> _listaGrup;
    std::vector<std::unique_ptr<TKVTEntry>> _listaWpisow;

    TKVTGroup() = default;
    explicit TKVTGroup(UString id) : _id(std::move(id)) {}
    virtual ~TKVTGroup() = default;
    TKVTGroup(TKVTGroup&&) = default;
    TKVTGroup& operator=(TKVTGroup&&) = default;

    // The group's text in the writer's layout, at the given indentation.
    virtual UString save(const UString& indent) const;
    // Prints the group on standard output.
    virtual void showGroup(const UString& indent) const;
    // First sub-group / entry whose name matches without regard to case, or null.
    virtual TKVTGroup* getGroup(const UString& name) const;
    virtual TKVTEntry* getEntry(const UString& name) const;
    // An existing entry gets value n replaced (its type stays); otherwise a new string / number
    // entry is added.
    virtual void setStringEntry(const UString& key, const UString& value, int n);
    virtual void setFloatEntry(const UString& key, float value, int n);
    virtual TKVTEntry* _addEntry(const UString& key, const UString& text, int n);
};

// One key/group file in memory. Load once and read, or fill with setters and save.
class TKVTFile {
public:
    TKVTGroup _grupa;   // root: unnamed when new, "MAINGROUP" after a successful load
    UString _path;      // as handed to Load
    UString _realPath;  // absolute form of _path
    UString _txt;       // the whole text as read

    TKVTFile() = default;
    virtual ~TKVTFile() = default;
    TKVTFile(TKVTFile&&) = default;
    TKVTFile& operator=(TKVTFile&&) = default;

    // Writes the tree to path, atomically (the old file stays when writing fails).
    // Returns false when the file could not be written.
    virtual bool save(const UString& path);
    // Reads and parses the file at path into the root.
    virtual void Load(const UString& path);
    // Brace balance (and depth) check of _txt; false when the text must not be parsed.
    virtual bool checkGroups();
    // Appends a line feed when the text ends with "}", then runs checkGroups.
    virtual bool checkTxt();
    // Builds the group named name from text (the whole tree below it).
    virtual TKVTGroup readAll(const UString& text, const UString& name);
    virtual UString myTrim(const UString& text) const;
    // One trimmed entry line -> entry.
    virtual std::unique_ptr<TKVTEntry> readEntry(const UString& line) const;
    // Walks every piece but the last from the root, creating missing groups.
    virtual TKVTGroup* getGroupSet(const std::vector<UString>& pieces);
    virtual void setString(const UString& path, const UString& text, int n = 0);
    virtual void setFloat(const UString& path, float value, int n = 0);
    // Value n of the entry at path ("a::b::key"); "" / 0 when anything is missing.
    virtual UString getString(const UString& path, int n = 0);
    virtual float getFloat(const UString& path, int n = 0, int dump = 0);
    // The entry at path, or null; the group is printed first when dump is set. Readers of many
    // values of one entry (a board row) look it up once with this.
    TKVTEntry* findEntry(const UString& path, int dump = 0);
    // Values 0..n-1 of the entry at path, set as numbers in one step.
    void setFloats(const UString& path, const std::vector<float>& values);
    // Walks every piece but the last from the root; null when a group is missing; the root
    // itself for fewer than two pieces.
    virtual TKVTGroup* getGroup(const std::vector<UString>& pieces);
    virtual void printAll();
    // "Napotkano problem : " + text on standard output.
    virtual void errorMsg(const UString& text);

    // getFloat truncated toward zero (saturating, NaN -> 0).
    int getInt(const UString& path, int n = 0);
    // Entries / sub-groups of the group at groupPath ("a::b"; "" is the root), 0 when it is
    // missing: the most items a count read from that group can really name.
    int entriesIn(const UString& groupPath);
    int groupsIn(const UString& groupPath);
    // Parses text as if it had been read from a file (tests, fuzzers). Path fields unchanged.
    void loadFromText(const UString& text);
    // The text save writes (sub-groups of the root; root entries are never written).
    UString toText() const;
    // The bytes save writes: that text one byte per character.
    std::string toBytes() const;

private:
    TKVTEntry* lookUp(const UString& path, int dump, const UString& entryInFile);
};

// Value n of an entry as text / as a number; "" / 0 when the entry or the value is missing.
UString kvtValueText(const TKVTEntry* e, int n);
float kvtValueFloat(const TKVTEntry* e, int n);

TKVTFile createKVTFile();
TKVTFile loadKVTFile(const UString& path);
