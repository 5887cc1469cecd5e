// Fuzz target: the key/group reader, lookups, splitters, and the writer's round trip.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/TKVTFile.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/UString.h"

#include "SlowestInput.h"

namespace {

// A name the format holds as it is: one byte per character, its double quotes paired and no
// brace outside them. Any other name may be written otherwise, but keeps its length.
bool holdable(const UString& s) {
    bool quoted = false;
    for (char32_t c : s) {
        if (c > 0xFF) return false;
        if (c == U'"')
            quoted = !quoted;
        else if (!quoted && (c == U'{' || c == U'}'))
            return false;
    }
    return !quoted;
}

bool sameName(const UString& a, const UString& b) { return holdable(a) ? a == b : a.size() == b.size(); }

// A string value as written: between quotes, without the quotes and characters one byte cannot
// hold (a value the reader builds never holds "=" or a line feed).
UString writtenString(const UString& s) {
    UString out;
    for (char32_t c : s)
        if (c != U'"' && c <= 0xFF) out += c;
    return out;
}

bool sameNumber(const UString& a, const UString& b) {
    const float x = plat::textToFloat(a), y = plat::textToFloat(b);
    return x == y || (std::isnan(x) && std::isnan(y));
}

// The tree read back from the writer's text is the tree first read: the same groups, keys,
// values, types and order (the root's own entries are never written).
bool sameTree(const TKVTGroup& a, const TKVTGroup& b, bool root) {
    if (!root) {
        if (!sameName(a._id, b._id) || a._listaWpisow.size() != b._listaWpisow.size()) return false;
        for (std::size_t i = 0; i < a._listaWpisow.size(); ++i) {
            const TKVTEntry& x = *a._listaWpisow[i];
            const TKVTEntry& y = *b._listaWpisow[i];
            if (!sameName(x._id, y._id) || x._type != y._type || x._value.size() != y._value.size()) return false;
            for (std::size_t k = 0; k < x._value.size(); ++k)
                if (x._type == _KVT_number ? !sameNumber(x._value[k], y._value[k])
                                           : writtenString(x._value[k]) != y._value[k])
                    return false;
        }
    }
    if (a._listaGrup.size() != b._listaGrup.size()) return false;
    for (std::size_t i = 0; i < a._listaGrup.size(); ++i)
        if (!sameTree(*a._listaGrup[i], *b._listaGrup[i], false)) return false;
    return true;
}

}  // namespace

// The readers print their problems on standard output: keep it quiet, and never open a window.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    plat::headless::enable();
    if (!std::freopen("/dev/null", "w", stdout)) return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SlowestInputWatch watch(data, size);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const UString text = plat::decodeText(bytes);

    TKVTFile f;
    f.loadFromText(text);

    // Lookups with paths taken from the input's own lines.
    const auto lines = rozbijTekst(text.substr(0, 512), U"\n");
    for (std::size_t i = 0; i < lines.size() && i < 8; ++i) {
        (void)f.getString(lines[i], static_cast<int>(i) - 1);
        (void)f.getFloat(lines[i], static_cast<int>(i));
        (void)f.getInt(lines[i]);
        (void)kvtCount(f.getFloat(lines[i]));
    }
    if (size > 2) {
        const UString sep = text.substr(0, 1 + data[0] % 3);
        (void)rozbijTekst(text, sep, U"(", U")");
        (void)rozbijTekstQ(text, sep);
    }

    // Written and read back from the bytes a save writes, exactly as a saved file is read again,
    // the tree is the same; and so once more from what was read back.
    const UString w1 = f.toText();
    for (char32_t c : w1)
        if (c > 0xFF) abort();
    TKVTFile t2;
    t2.loadFromText(plat::decodeText(f.toBytes()));
    if (!sameTree(f._grupa, t2._grupa, true)) abort();
    TKVTFile t3;
    t3.loadFromText(plat::decodeText(t2.toBytes()));
    if (!sameTree(t2._grupa, t3._grupa, true)) abort();

    // Setters on the parsed tree.
    f.setString(U"fuzz::a::b", text.substr(0, 64), static_cast<int>(size % 5));
    f.setFloat(U"fuzz::n", static_cast<float>(size) / 7.f, 1);
    (void)f.toText();
    plat::headless::clearRecords();
    return 0;
}
