// Key/group text files: reader (quote-aware, iterative), writer and the text splitters.
#include "framework/TKVTFile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "platform/Files.h"
#include "platform/System.h"

int32_t HOB_Notify = 0;

namespace {

// A string value is written between double quotes, so only what would end the quotes or the
// line (a double quote, "=", a line feed) or what one byte cannot hold is left out; braces and
// commas are ordinary characters between quotes.
UString writableString(const UString& s) {
    UString out;
    out.reserve(s.size());
    for (char32_t c : s)
        if (!(c == U'"' || c == U'=' || c == U'\n' || c > 0xFF)) out.push_back(c);
    return out;
}

// A number value is written bare: quotes, braces, "=", commas and line breaks would change the
// structure of the next read, characters above U+00FF would not survive the one-byte writing.
UString writableNumber(const UString& s) {
    UString out;
    out.reserve(s.size());
    for (char32_t c : s)
        if (!(c == U'"' || c == U'{' || c == U'}' || c == U'=' || c == U',' || c == U'\r' || c == U'\n' ||
              c > 0xFF))
            out.push_back(c);
    return out;
}

// A key or group name as written, so that the next read builds the same name wherever the format
// can hold it. Each character that cannot be written as it is becomes "?": one above U+00FF, a
// line feed, "=" in a key, a brace outside double quotes, and the last double quote of a name
// that holds an odd number of them (it would quote the rest of the file). Carriage returns,
// other control characters, "=" in a group name and paired quotes stay.
UString writableName(const UString& s, bool key) {
    UString out = s;
    std::size_t quotes = 0, lastQuote = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        char32_t& c = out[i];
        if (c > 0xFF || c == U'\n' || (key && c == U'=')) c = U'?';
        if (c == U'"') {
            ++quotes;
            lastQuote = i;
        }
    }
    if (quotes % 2 == 1) out[lastQuote] = U'?';
    bool quoted = false;
    for (char32_t& c : out) {
        if (c == U'"')
            quoted = !quoted;
        else if (!quoted && (c == U'{' || c == U'}'))
            c = U'?';
    }
    return kvtTrim(out);
}

bool sameReading(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Integer reading of a stored number text: optional white space, optional sign, decimal digits;
// what follows is ignored. Saturates at the 64-bit range.
long long integerReading(const UString& s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == U' ' || (s[i] >= U'\t' && s[i] <= U'\r'))) ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == U'+' || s[i] == U'-')) {
        neg = s[i] == U'-';
        ++i;
    }
    long long v = 0;
    constexpr long long kMax = std::numeric_limits<long long>::max();
    for (; i < s.size() && s[i] >= U'0' && s[i] <= U'9'; ++i) {
        const int d = static_cast<int>(s[i] - U'0');
        v = v > (kMax - d) / 10 ? kMax : v * 10 + d;
    }
    return neg ? -v : v;
}

UString decimal(long long v) { return plat::intToText(v); }

// A number text of the form -?d{1,7}(.0*)? (what the writer's own formatting gives for whole
// numbers) is the whole number it starts with; the general judgement below would reach the same.
constexpr long long kNotWhole = std::numeric_limits<long long>::min();
long long plainWhole(const UString& s) {
    std::size_t i = 0;
    const bool neg = !s.empty() && s[0] == U'-';
    if (neg) ++i;
    long long v = 0;
    const std::size_t first = i;
    while (i < s.size() && s[i] >= U'0' && s[i] <= U'9' && i - first < 8) v = v * 10 + (s[i++] - U'0');
    const std::size_t digits = i - first;
    if (digits == 0 || digits > 7) return kNotWhole;
    if (i < s.size()) {
        if (s[i] != U'.') return kNotWhole;
        for (++i; i < s.size(); ++i)
            if (s[i] != U'0') return kNotWhole;
    }
    return neg ? -v : v;
}

std::vector<UString> packPieces(std::vector<UString>& closed) {
    if (std::none_of(closed.begin(), closed.end(), [](const UString& p) { return p.empty(); }))
        return std::move(closed);
    std::vector<UString> out;
    out.reserve(closed.size());
    std::size_t empties = 0;
    for (auto& p : closed) {
        if (p.empty())
            ++empties;
        else
            out.push_back(std::move(p));
    }
    out.resize(out.size() + empties);
    return out;
}

std::vector<UString> split(const UString& text, const UString& sep, const UString& open, const UString& close,
                           bool quoteAware) {
    std::vector<UString> closed;
    if (sep.empty()) {
        if (!text.empty()) closed.push_back(text);
        return closed;
    }
    const std::size_t n = text.size();
    if (open.empty() && close.empty()) {
        // Without brackets nothing is dropped from a piece: cut whole substrings (every key
        // path and value list takes this way).
        closed.reserve(std::count(text.begin(), text.end(), sep[0]) + 1);
        std::size_t start = 0, i = 0;
        bool quoted = false;
        while (i < n) {
            if (!quoted && n - i >= sep.size() && text[i] == sep[0] &&
                (sep.size() == 1 || text.compare(i, sep.size(), sep) == 0)) {
                closed.push_back(text.substr(start, i - start));
                i += sep.size();
                start = i;
                continue;
            }
            if (quoteAware && text[i] == U'"') quoted = !quoted;
            ++i;
        }
        if (start < n) closed.push_back(text.substr(start));
        return packPieces(closed);
    }
    UString piece;
    bool bracket = false;
    bool quoted = false;
    std::size_t i = 0;
    while (i < n) {
        if (n - i < sep.size()) {
            piece.push_back(text[i++]);
            continue;
        }
        if ((!bracket || open.empty()) && !quoted && text[i] == sep[0] &&
            (sep.size() == 1 || text.compare(i, sep.size(), sep) == 0)) {
            closed.push_back(std::move(piece));
            piece.clear();
            i += sep.size();
            continue;
        }
        const char32_t c = text[i++];
        if (!open.empty() && c == open[0] && !bracket) {
            bracket = true;
        } else if (!close.empty() && c == close[0]) {
            bracket = false;
        } else {
            if (quoteAware && c == U'"') quoted = !quoted;
            piece.push_back(c);
        }
    }
    if (!piece.empty()) closed.push_back(std::move(piece));
    return packPieces(closed);
}

}  // namespace

namespace {

using plat::upperChar;

// name (any case) against an already upper-cased key, without building a copy.
bool matchesUpper(const UString& name, std::u32string_view upperKey) {
    if (name.size() != upperKey.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (upperChar(name[i]) != upperKey[i]) return false;
    return true;
}

// The first of list whose _id is name in any case. A short name is upper-cased on the stack:
// lookups run once per board row and per path piece, and most names are short.
template <class List>
auto findNamed(const List& list, const UString& name) -> decltype(list.front().get()) {
    char32_t small[32];
    UString large;
    std::u32string_view key;
    if (name.size() <= sizeof small / sizeof small[0]) {
        for (std::size_t i = 0; i < name.size(); ++i) small[i] = upperChar(name[i]);
        key = std::u32string_view(small, name.size());
    } else {
        large = kvtUpper(name);
        key = large;
    }
    for (const auto& item : list)
        if (matchesUpper(item->_id, key)) return item.get();
    return nullptr;
}

}  // namespace

UString kvtUpper(const UString& s) {
    UString out(s);
    for (char32_t& c : out) c = upperChar(c);
    return out;
}

bool kvtSameName(const UString& a, const UString& b) { return matchesUpper(a, kvtUpper(b)); }

UString kvtTrim(const UString& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] <= 32) ++b;
    while (e > b && s[e - 1] <= 32) --e;
    return s.substr(b, e - b);
}

int kvtCount(float v, int cap) {
    if (!(v > 0)) return 0;
    if (v >= static_cast<float>(cap)) return cap;
    return static_cast<int>(v);
}

std::vector<UString> rozbijTekst(const UString& text, const UString& sep, const UString& open,
                                 const UString& close) {
    return split(text, sep, open, close, false);
}

std::vector<UString> rozbijTekstQ(const UString& text, const UString& sep, const UString& open,
                                  const UString& close) {
    return split(text, sep, open, close, true);
}

// ---- TKVTEntry ---------------------------------------------------------------------------

UString TKVTEntry::toTxt() const {
    // An empty key is written "= =": the reader takes the first non-empty piece between the
    // equals signs, trimmed, as the key, which is the blank between them.
    const UString key = writableName(_id, true);
    UString out = key.empty() ? UString(U"= = ") : key + U" = ";
    for (std::size_t i = 0; i < _value.size(); ++i) {
        if (i > 0) out += U", ";
        const UString& v = _value[i];
        if (_type != _KVT_number) {
            out += U"\"" + writableString(v) + U"\"";
        } else if (v.empty()) {
            out += U"0";
        } else if (const long long whole = plainWhole(v); whole != kNotWhole) {
            out += decimal(whole);
        } else {
            // Judged on the stored text, as the value reads now. A text that must lose characters
            // to be written keeps its reading, or is written as the number it reads as.
            const long long iv = integerReading(v);
            const float fv = plat::textToFloat(v);
            if (static_cast<float>(iv) == fv) {
                out += decimal(iv);
            } else {
                const UString w = writableNumber(v);
                if (sameReading(plat::textToFloat(w), fv))
                    out += w;
                else if (std::isinf(fv))  // beyond the float range: a text that reads so again
                    out += fv > 0 ? U"1e39" : U"-1e39";
                else
                    out += plat::formatG9(fv);
            }
        }
    }
    return out;
}

void TKVTEntry::setValue(UString text, int n) {
    if (n < 0 || n > KVT_MAX_VALUE_INDEX) return;
    if (static_cast<std::size_t>(n) >= _value.size()) _value.resize(static_cast<std::size_t>(n) + 1);
    _value[static_cast<std::size_t>(n)] = std::move(text);
}

std::vector<UString> TKVTEntry::createArray(int count) const {
    return std::vector<UString>(count > 0 ? static_cast<std::size_t>(count) : 0);
}

// ---- TKVTGroup ---------------------------------------------------------------------------

UString TKVTGroup::save(const UString& indent) const {
    // Every group keeps its braces, an empty name too (" {" reads back as a group without a
    // name), so its entries never move into the parent.
    UString out = indent + writableName(_id, false) + U" {\n";
    if (_listaWpisow.empty()) out += U"\n";
    for (const auto& e : _listaWpisow) out += indent + U"\t" + e->toTxt() + U"\n";
    for (const auto& g : _listaGrup) out += g->save(indent + U"\t");
    out += indent + U"}\n\n";
    return out;
}

void TKVTGroup::showGroup(const UString& indent) const {
    plat::print(indent + _id + U"{");
    for (const auto& e : _listaWpisow) plat::print(indent + U"\t" + e->toTxt());
    for (const auto& g : _listaGrup) g->showGroup(indent + U"\t");
    plat::print(indent + U"}");
}

TKVTGroup* TKVTGroup::getGroup(const UString& name) const { return findNamed(_listaGrup, name); }

TKVTEntry* TKVTGroup::getEntry(const UString& name) const { return findNamed(_listaWpisow, name); }

void TKVTGroup::setStringEntry(const UString& key, const UString& value, int n) {
    if (TKVTEntry* e = getEntry(key)) {
        e->setValue(value, n);
        return;
    }
    _addEntry(key, value, n)->_type = _KVT_string;
}

void TKVTGroup::setFloatEntry(const UString& key, float value, int n) {
    const UString text = plat::formatG9(value);
    if (TKVTEntry* e = getEntry(key)) {
        e->setValue(text, n);
        return;
    }
    _addEntry(key, text, n)->_type = _KVT_number;
}

TKVTEntry* TKVTGroup::_addEntry(const UString& key, const UString& text, int n) {
    auto e = std::make_unique<TKVTEntry>();
    e->_id = key;
    e->setValue(text, n);
    _listaWpisow.push_back(std::move(e));
    return _listaWpisow.back().get();
}

// ---- TKVTFile ----------------------------------------------------------------------------

TKVTFile createKVTFile() { return TKVTFile(); }

TKVTFile loadKVTFile(const UString& path) {
    TKVTFile f;
    f.Load(path);
    return f;
}

void TKVTFile::errorMsg(const UString& text) { plat::print(U"Napotkano problem : " + text); }

UString TKVTFile::myTrim(const UString& text) const { return kvtTrim(text); }

void TKVTFile::Load(const UString& path) {
    _path = path;
    _realPath = plat::realPath(path);
    if (plat::fileType(path) == plat::FILETYPE_NONE) {
        errorMsg(U"Nie znaleziono pliku : " + path);
        return;
    }
    auto text = plat::loadText(path);
    if (!text) {
        // Unreadable, not a regular file, or far too big: reads like a missing one, and the
        // next save keeps it beside itself.
        errorMsg(U"Nie znaleziono pliku : " + path);
        plat::markDamaged(path);
        return;
    }
    _txt = std::move(*text);
    if (checkTxt()) {
        _grupa = readAll(_txt, U"MAINGROUP");
        plat::clearDamaged(path);
    } else {
        plat::markDamaged(path);
    }
    if (path == U"data/charakters.dat") printAll();
}

void TKVTFile::loadFromText(const UString& text) {
    _txt = text;
    _grupa = TKVTGroup();
    if (checkTxt()) _grupa = readAll(_txt, U"MAINGROUP");
}

bool TKVTFile::checkTxt() {
    if (!_txt.empty() && _txt.back() == U'}') _txt.push_back(U'\n');
    return checkGroups();
}

bool TKVTFile::checkGroups() {
    long long opening = 0, closing = 0;
    long long depth = 0, maxDepth = 0;
    bool rootClosed = false;  // the scan stops where the root's own "}" stands
    bool quoted = false;
    for (char32_t c : _txt) {
        if (c == U'"') {
            quoted = !quoted;
        } else if (!quoted && c == U'{') {
            ++opening;
            if (!rootClosed && ++depth > maxDepth) maxDepth = depth;
        } else if (!quoted && c == U'}') {
            ++closing;
            if (!rootClosed && --depth < 0) rootClosed = true;
        }
    }
    if (opening != closing) {
        errorMsg(U"Blad nawiasow klamrowych! \"{\" - " + plat::intToText(opening) + U" \"}\" - " +
                 plat::intToText(closing));
        return false;
    }
    if (maxDepth > KVT_MAX_DEPTH) {
        errorMsg(U"Blad nawiasow klamrowych! za gleboko zagniezdzone grupy - " + plat::intToText(maxDepth));
        return false;
    }
    return true;
}

// One pass over the text with an explicit stack of open groups. Braces between double quotes
// are ordinary characters, exactly as the brace check sees them, so a quoted brace can neither
// open a group nor end one. Only a line feed completes an entry line; a line without "=" runs
// on into the next name or entry.
TKVTGroup TKVTFile::readAll(const UString& text, const UString& name) {
    TKVTGroup root(name);
    struct Open {
        TKVTGroup* g;
        std::size_t start;
    };
    std::vector<Open> stack{{&root, 0}};
    UString buf;
    bool hasEq = false;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'"') quoted = !quoted;
        if (!quoted && c == U'{') {
            if (stack.size() > static_cast<std::size_t>(KVT_MAX_DEPTH)) {
                // Only reachable when the depth check was skipped; never recurse deeper.
                return TKVTGroup(name);
            }
            auto sub = std::make_unique<TKVTGroup>(kvtTrim(buf));
            TKVTGroup* raw = sub.get();
            stack.back().g->_listaGrup.push_back(std::move(sub));
            stack.push_back({raw, i + 1});
            buf.clear();
            hasEq = false;
        } else if (!quoted && c == U'}') {
            Open top = stack.back();
            top.g->_pos = static_cast<int32_t>(std::min<std::size_t>(i + 1 - top.start, INT32_MAX));
            stack.pop_back();
            if (stack.empty()) return root;  // the root's own closing brace ends the scan
            buf.clear();
            hasEq = false;
        } else if (c == U'\n') {
            if (hasEq) {
                stack.back().g->_listaWpisow.push_back(readEntry(kvtTrim(buf)));
                buf.clear();
                hasEq = false;
            }
        } else {
            buf.push_back(c);
            if (c == U'=') hasEq = true;
        }
    }
    return root;
}

std::unique_ptr<TKVTEntry> TKVTFile::readEntry(const UString& line) const {
    auto e = std::make_unique<TKVTEntry>();
    std::vector<UString> parts = rozbijTekst(line, U"=");
    if (!parts.empty()) e->_id = kvtTrim(parts[0]);
    if (parts.size() < 2) {
        // No value part ("key ="): one empty value, so value 0 always exists.
        e->_value.emplace_back();
        return e;
    }
    const UString& valuePart = parts[1];
    const UString trimmed = kvtTrim(valuePart);
    const bool number =
        !trimmed.empty() && ((trimmed[0] >= U'0' && trimmed[0] <= U'9') || trimmed[0] == U'-');
    e->_type = number ? _KVT_number : _KVT_string;
    e->_value = rozbijTekstQ(valuePart, U",");
    if (!number)
        for (UString& v : e->_value) v = v.size() > 3 ? v.substr(2, v.size() - 3) : UString();
    if (e->_value.empty()) e->_value.emplace_back();
    return e;
}

TKVTGroup* TKVTFile::getGroup(const std::vector<UString>& pieces) {
    TKVTGroup* g = &_grupa;
    if (pieces.size() < 2) return g;
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        g = g->getGroup(pieces[i]);
        if (!g) return nullptr;
    }
    return g;
}

TKVTGroup* TKVTFile::getGroupSet(const std::vector<UString>& pieces) {
    TKVTGroup* g = &_grupa;
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        TKVTGroup* next = g->getGroup(pieces[i]);
        if (!next) {
            g->_listaGrup.push_back(std::make_unique<TKVTGroup>(pieces[i]));
            next = g->_listaGrup.back().get();
        }
        g = next;
    }
    return g;
}

TKVTEntry* TKVTFile::findEntry(const UString& path, int dump) { return lookUp(path, dump, U"' in file : "); }

// entryInFile: getString and getFloat word the missing-entry message slightly apart.
TKVTEntry* TKVTFile::lookUp(const UString& path, int dump, const UString& entryInFile) {
    const std::vector<UString> pieces = rozbijTekst(path, U"::");
    const UString key = pieces.empty() ? UString() : pieces.back();
    TKVTGroup* g = getGroup(pieces);
    if (!g) {
        if (HOB_Notify) plat::notify(U"Cant find group: '" + path + U"' in file : " + _path + U"' !");
        return nullptr;
    }
    if (dump) g->showGroup(U"");
    TKVTEntry* e = g->getEntry(key);
    if (!e && HOB_Notify) plat::notify(U"Cant find entry: " + path + entryInFile + _path + U"' !");
    return e;
}

UString kvtValueText(const TKVTEntry* e, int n) {
    if (!e || n < 0 || static_cast<std::size_t>(n) >= e->_value.size()) return UString();
    return e->_value[static_cast<std::size_t>(n)];
}

float kvtValueFloat(const TKVTEntry* e, int n) {
    if (!e || n < 0 || static_cast<std::size_t>(n) >= e->_value.size()) return 0.0f;
    return plat::textToFloat(e->_value[static_cast<std::size_t>(n)]);
}

UString TKVTFile::getString(const UString& path, int n) {
    return kvtValueText(lookUp(path, 0, U"' in file : '"), n);
}

float TKVTFile::getFloat(const UString& path, int n, int dump) {
    return kvtValueFloat(findEntry(path, dump), n);
}

int TKVTFile::getInt(const UString& path, int n) { return plat::truncToInt(getFloat(path, n)); }

namespace {
const TKVTGroup* groupAt(const TKVTGroup& root, const UString& groupPath) {
    const TKVTGroup* g = &root;
    for (const UString& name : rozbijTekst(groupPath, U"::")) {
        g = g->getGroup(name);
        if (!g) return nullptr;
    }
    return g;
}
int sizeOf(std::size_t n) {
    return n > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(n);
}
}  // namespace

int TKVTFile::entriesIn(const UString& groupPath) {
    const TKVTGroup* g = groupAt(_grupa, groupPath);
    return g ? sizeOf(g->_listaWpisow.size()) : 0;
}

int TKVTFile::groupsIn(const UString& groupPath) {
    const TKVTGroup* g = groupAt(_grupa, groupPath);
    return g ? sizeOf(g->_listaGrup.size()) : 0;
}

void TKVTFile::setString(const UString& path, const UString& text, int n) {
    const std::vector<UString> pieces = rozbijTekst(path, U"::");
    // Deeper paths than a file may nest are not created (the tree would not read back).
    if (pieces.size() > static_cast<std::size_t>(KVT_MAX_DEPTH) + 1) return;
    const UString key = pieces.empty() ? UString() : pieces.back();
    TKVTGroup* g = pieces.size() < 2 ? &_grupa : getGroupSet(pieces);
    g->setStringEntry(key, text, n);
}

void TKVTFile::setFloat(const UString& path, float value, int n) {
    const std::vector<UString> pieces = rozbijTekst(path, U"::");
    // Deeper paths than a file may nest are not created (the tree would not read back).
    if (pieces.size() > static_cast<std::size_t>(KVT_MAX_DEPTH) + 1) return;
    const UString key = pieces.empty() ? UString() : pieces.back();
    TKVTGroup* g = pieces.size() < 2 ? &_grupa : getGroupSet(pieces);
    g->setFloatEntry(key, value, n);
}

void TKVTFile::setFloats(const UString& path, const std::vector<float>& values) {
    if (values.empty()) return;
    setFloat(path, values[0], 0);
    TKVTEntry* e = findEntry(path);
    if (!e) return;
    const std::size_t n =
        std::min<std::size_t>(values.size(), static_cast<std::size_t>(KVT_MAX_VALUE_INDEX) + 1);
    e->_value.reserve(n);
    for (std::size_t i = 1; i < n; ++i) e->setValue(plat::formatG9(values[i]), static_cast<int>(i));
}

void TKVTFile::printAll() { _grupa.showGroup(U""); }

UString TKVTFile::toText() const {
    UString out;
    for (const auto& g : _grupa._listaGrup) out += g->save(U"");
    // A first group name that starts with the bytes of a byte-order mark would make the next
    // read take the file as UTF-8 or UTF-16; a line feed before it is not part of the name.
    const auto startsWith = [&](std::u32string_view mark) { return out.compare(0, mark.size(), mark) == 0; };
    if (startsWith(U"\u00EF\u00BB\u00BF") || startsWith(U"\u00FE\u00FF") || startsWith(U"\u00FF\u00FE"))
        out.insert(out.begin(), U'\n');
    return out;
}

std::string TKVTFile::toBytes() const { return plat::toLatin1(toText()); }

bool TKVTFile::save(const UString& path) { return plat::writeFileAtomic(path, toBytes()); }
