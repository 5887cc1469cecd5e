// Fuzz target: the profile readers and the profile list reader, with the writer round trip.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "framework/TKVTFile.h"
#include "framework/TProfile.h"
#include "screen/TProfileManager.h"
#include "platform/Files.h"
#include "platform/Headless.h"

#include "SlowestInput.h"

namespace {

void readAll(TKVTFile& f, TProfile& p) {
    _loadProfileStandard(f, p);
    _loadProfileTutorial(f, p);
    _loadProfileStats(f, p);
    _loadProfileLevels(f, p);
    _loadProfileTree(f, p);
}

// The writer's sections without touching the disk (there is no level in progress here).
UString written(TProfile& p) {
    TKVTFile f;
    p._saveStandardData(f);
    p._saveTutorial(f);
    p._saveStats(f);
    p._saveLevel(f);
    p._saveTree(f);
    return f.toText();
}

int throughFloat(int v) { return plat::truncToInt(static_cast<float>(v)); }

}  // namespace

// The readers print their problems on standard output: keep it quiet, and never open a window.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    plat::headless::enable();
    // A folder that does not exist: nothing the readers do may create files.
    TProfileManager::path = U"/nonexistent-qm-fuzz/Profiles/";
    TProfileManager::mainFile = TProfileManager::path + U"profiles.dat";
    if (!std::freopen("/dev/null", "w", stdout)) return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SlowestInputWatch watch(data, size);
    const UString text = plat::decodeText(std::string_view(reinterpret_cast<const char*>(data), size));
    TKVTFile f;
    f.loadFromText(text);

    // The profile list: every accepted id names a direct child of the Profiles folder.
    for (const auto& [name, id] : TProfileManager::_readProfileList(f)) {
        if (name.empty() || !isProfileIdForm(id) || id != getProfileIdByName(name)) abort();
        const UString dir = profileFolderOf(id);
        if (dir != TProfileManager::path + id) abort();
    }

    // The profile file, written again and read back.
    TProfile p;
    p.url = U"/nonexistent-qm-fuzz/Profiles/1-/profile.dat";
    readAll(f, p);
    if (p.questLevel || p.freePlayLevel) abort();  // no level file exists here
    if (p.all.size() > static_cast<std::size_t>(PROFILE_MAX_ITEMS)) abort();

    TKVTFile g;
    g.loadFromText(written(p));
    TProfile q;
    q.url = p.url;
    readAll(g, q);
    if (q.stars != throughFloat(p.stars) || q.score != throughFloat(p.score) ||
        q.mode != throughFloat(p.mode))
        abort();
    if (q.nrLeveluQuest != throughFloat(p.nrLeveluQuest) ||
        q.nrZestawuQuest != throughFloat(p.nrZestawuQuest))
        abort();
    if (q.all.size() != p.all.size()) abort();
    for (std::size_t i = 0; i < p.all.size(); ++i) {
        const TChoinkaItem& a = *p.all[i];
        const TChoinkaItem& b = *q.all[i];
        if (a.typ != b.typ || a.pos.size() != b.pos.size()) abort();
        if (b.id != a.id) abort();
        for (std::size_t k = 0; k < a.pos.size(); ++k)
            if (std::fabs(a.pos[k]) < 1e8f && a.pos[k] != b.pos[k]) abort();
    }
    p.QUEST_nextLevel();  // no level manager: starts over without a board
    plat::headless::clearRecords();
    return 0;
}
