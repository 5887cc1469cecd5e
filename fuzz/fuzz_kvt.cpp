// Fuzz target: the key/group reader, lookups, splitters and the writer's stability.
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

// A name as the writer prints it: without the characters it strips, trimmed.
UString written(const UString& s) {
    UString out;
    for (char32_t c : s)
        if (!(c == U'"' || c == U'{' || c == U'}' || c == U'=' || c == U'\r' || c == U'\n' || c > 0xFF))
            out += c;
    return kvtTrim(out);
}

// Structure of a tree as the writer sees it: names as written, number values trimmed (a number
// read back keeps the blank that follows "=" or ","), without the root's own entries.
void canon(const TKVTGroup& g, UString& out, bool root) {
    out += U"[" + written(g._id) + U"|";
    if (!root)
        for (const auto& e : g._listaWpisow) {
            out += U"<" + written(e->_id) + U"#" + plat::intToText(e->_type);
            for (const auto& v : e->_value) out += U"," + (e->_type == _KVT_number ? kvtTrim(v) : v);
            out += U">";
        }
    for (const auto& s : g._listaGrup) canon(*s, out, false);
    out += U"]";
}

UString canon(const TKVTFile& f) {
    UString out;
    canon(f._grupa, out, true);
    return out;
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

    // Once written, the tree is a fixed point of read-then-write.
    const UString w1 = f.toText();
    TKVTFile t2;
    t2.loadFromText(w1);
    const UString w2 = t2.toText();
    TKVTFile t3;
    t3.loadFromText(w2);
    if (canon(t2) != canon(t3)) abort();
    for (char32_t c : w1)
        if (c > 0xFF) abort();

    // Setters on the parsed tree.
    f.setString(U"fuzz::a::b", text.substr(0, 64), static_cast<int>(size % 5));
    f.setFloat(U"fuzz::n", static_cast<float>(size) / 7.f, 1);
    (void)f.toText();
    plat::headless::clearRecords();
    return 0;
}
