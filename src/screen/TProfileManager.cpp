// The profile store: profiles.dat, the profile folders and the active profile.
#include "screen/TProfileManager.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "framework/Folders.h"
#include "framework/TKVTFile.h"
#include "framework/TxtFile.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/System.h"

std::unique_ptr<TProfileManager> profileManager;

UString TProfileManager::path;
UString TProfileManager::mainFile;

namespace {

// Longest folder name the file systems take.
constexpr std::size_t kMaxFolderName = 255;

}  // namespace

UString profileFolderOf(const UString& id) {
    if (TProfileManager::path.empty() || !isProfileIdForm(id) || id.size() > kMaxFolderName) return UString();
    namespace fs = std::filesystem;
    const fs::path base = fs::path(plat::toUtf8(TProfileManager::path)).lexically_normal();
    const fs::path dir = (base / plat::toUtf8(id)).lexically_normal();
    fs::path baseDir = base;
    if (!baseDir.has_filename()) baseDir = baseDir.parent_path();
    if (dir.parent_path() != baseDir || dir.filename() != plat::toUtf8(id)) return UString();
    return plat::fromUtf8(dir.string());
}

void TProfileManager::setPaths() {
    path = myDocsFolder + U"/Profiles/";
    mainFile = path + U"profiles.dat";
}

void Paths::getPaths() { TProfileManager::setPaths(); }

TProfileManager::TProfileManager() = default;
TProfileManager::~TProfileManager() = default;

TProfileDataRef createProfileData(const UString& name, const UString& id) {
    const UString dir = profileFolderOf(id);
    if (dir.empty()) return nullptr;
    // Made when missing (an existing one refuses it). No look-up first: a missing name would be
    // searched for in every letter case through the whole Profiles folder, once per player.
    if (userDataWritable()) plat::createDir(dir);
    auto d = std::make_shared<TProfileData>();
    d->name = name;
    d->url = dir + U"/profile.dat";
    return d;
}

TProfileDataRef copyProfileData(const TProfileData& entry) {
    return createProfileData(entry.name, entry.getMyID());
}

TProfileDataRef TProfileManager::getProfileData(const UString& id) {
    const UString want = kvtUpper(id);
    for (const auto& p : profiles)
        if (p && kvtUpper(p->getMyID()) == want) return p;
    return nullptr;
}

namespace {

// The Profiles group's entries by upper-cased key (the first of equal keys wins, as a lookup
// by path finds it), so a list of any length is read in one pass rather than one search of the
// whole group per player.
std::unordered_map<UString, const TKVTEntry*> entriesByKey(TKVTFile& f) {
    std::unordered_map<UString, const TKVTEntry*> byKey;
    if (const TKVTGroup* g = f.getGroup({U"Profiles", U""})) {
        byKey.reserve(g->_listaWpisow.size());
        for (const auto& e : g->_listaWpisow) byKey.emplace(kvtUpper(e->_id), e.get());
    }
    return byKey;
}

// The list as (name, id) pairs; lost is set when the file names players it does not hold in a
// usable form (or lacks its count), which the next save would drop.
std::vector<std::pair<UString, UString>> readList(TKVTFile& f, bool& lost) {
    std::vector<std::pair<UString, UString>> out;
    const auto byKey = entriesByKey(f);
    auto entry = [&](const UString& upperKey) -> const TKVTEntry* {
        const auto it = byKey.find(upperKey);
        return it == byKey.end() ? nullptr : it->second;
    };
    const TKVTEntry* count = entry(U"I");
    lost = count == nullptr;
    const int n = std::min(kvtCount(kvtValueFloat(count, 0), PROFILE_MAX_ITEMS), f.entriesIn(U"Profiles"));
    out.reserve(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) {
        const TKVTEntry* e = entry(U"PROFILE" + plat::intToText(k));
        const UString name = kvtValueText(e, 0);
        const UString storedId = kvtValueText(e, 1);
        // The folder comes from the name, never from the stored text: a hand-edited id could
        // point anywhere.
        const UString id = getProfileIdByName(name);
        if (name.empty() || !isProfileIdForm(id) || id.size() > kMaxFolderName) {
            plat::print(U"Skipped profile entry " + plat::intToText(k) + U" of " + TProfileManager::mainFile);
            lost = true;
            continue;
        }
        if (storedId != id)
            plat::print(U"Profile entry " + plat::intToText(k) + U": id does not match its name, using " +
                        id);
        out.emplace_back(name, id);
    }
    return out;
}

}  // namespace

std::vector<std::pair<UString, UString>> TProfileManager::_readProfileList(TKVTFile& f) {
    bool lost = false;
    return readList(f, lost);
}

void TProfileManager::loadProfiles() {
    if (plat::fileType(mainFile) == plat::FILETYPE_NONE) save();
    TKVTFile f = loadKVTFile(mainFile);
    const UString active = kvtUpper(f.getString(U"Profiles::ActProfile"));
    profiles.clear();
    bool lost = false;
    for (const auto& [name, id] : readList(f, lost))
        if (TProfileDataRef d = createProfileData(name, id)) profiles.push_back(std::move(d));
    // Players the list could not give back stay in the old file, kept beside the new one.
    if (lost && plat::fileType(mainFile) != plat::FILETYPE_NONE) plat::markDamaged(mainFile);
    profile = nullptr;
    if (active != U"NULL")
        if (TProfileDataRef d = getProfileData(active)) profile = loadProfile(*d);
    listRead = true;
}

void TProfileManager::save() {
    if (!userDataWritable() || mainFile.empty()) return;
    TKVTFile f = createKVTFile();
    f.setFloat(U"Profiles::i", static_cast<float>(profiles.size()));
    f.setString(U"Profiles::ActProfile", profile ? profile->getMyID() : UString(U"NULL"));
    // Every key is new and distinct: append the entries straight to the group instead of
    // searching it for each one.
    TKVTGroup* g = f.getGroup({U"Profiles", U""});
    for (std::size_t n = 0; g && n < profiles.size(); ++n) {
        const TProfileData* d = profiles[n].get();
        TKVTEntry* e = g->_addEntry(U"Profile" + plat::intToText(static_cast<long long>(n + 1)),
                                    d ? d->name : UString(), 0);
        e->_type = _KVT_string;
        e->setValue(d ? d->getMyID() : UString(), 1);
    }
    f.save(mainFile);
    if (profile) profile->save();
}

void TProfileManager::createNewProfile() {
    if (!askFirstName) return;
    for (;;) {
        const UString name = askFirstName(Teksty::txtEnterNewProfileName);
        if (name == U"//") return;
        // A listed player's id would share that player's folder and overwrite its progress.
        if (idTaken(profiles, name)) {
            if (!tellNameTaken) return;
            tellNameTaken();
            continue;
        }
        if (!createFirstProfile(name)) return;
        plat::flushKeys();
        if (refreshProfileButton) refreshProfileButton();
        return;
    }
}

bool TProfileManager::createFirstProfile(const UString& name) {
    if (name == U"//" || name.empty() || idTaken(profiles, name)) return false;
    TProfileDataRef d = createProfileData(name, getProfileIdByName(name));
    if (!d) return false;
    TProfileRef p = takeBackProfile(*d);
    if (!p) {
        p = std::make_shared<TProfile>();
        p->name = name;
        p->url = d->url;
        p->QUEST_startNew();
    }
    profiles.push_back(d);
    profile = p;
    save();
    return true;
}

TProfileRef TProfileManager::takeBackProfile(TProfileData& entry) {
    if (entry.url.empty() || plat::fileType(entry.url) == plat::FILETYPE_NONE) return nullptr;
    // A file that does not read as a profile (the writer always gives the name) is no player to
    // take back; marked, it is kept as profile.dat.bad when the new profile is first saved.
    TKVTFile f = loadKVTFile(entry.url);
    const UString stored = f.getString(U"Profile::name");
    if (plat::isMarkedDamaged(entry.url) || stored.empty()) {
        plat::markDamaged(entry.url);
        return nullptr;
    }
    TProfileRef p = loadProfile(entry);
    // The name the file gives, unless it is the name of another folder (a hand-edited file).
    if (kvtUpper(getProfileIdByName(p->name)) == kvtUpper(folderIdOf(entry)))
        entry.name = p->name;
    else
        p->name = entry.name;
    plat::print(U"Took back the profile kept in " + plat::extractDir(entry.url) + U" for " + entry.name);
    return p;
}

bool TProfileManager::folderKept(const std::vector<TProfileDataRef>& list, const UString& name) {
    const UString id = getProfileIdByName(name);
    const UString dir = profileFolderOf(id);
    if (dir.empty()) return false;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(plat::toUtf8(dir), ec))) return false;
    // Ids are digits and dashes: no letter case to ignore.
    for (const auto& e : list)
        if (e && folderIdOf(*e) == id) return false;
    return true;
}

bool TProfileManager::idTaken(const std::vector<TProfileDataRef>& list, const UString& name,
                              const TProfileData* except) {
    const UString id = kvtUpper(getProfileIdByName(name));
    for (const auto& p : list)
        if (p && p.get() != except && kvtUpper(p->getMyID()) == id) return true;
    return false;
}

UString TProfileManager::folderIdOf(const TProfileData& entry) {
    namespace fs = std::filesystem;
    return plat::fromUtf8(fs::path(plat::toUtf8(entry.url)).parent_path().filename().string());
}

std::vector<std::pair<UString, UString>> TProfileManager::moveRenamedFolders(
    std::vector<TProfileDataRef>& list, const std::vector<TProfileDataRef>& before) {
    namespace fs = std::filesystem;
    struct Move {
        TProfileDataRef entry;
        fs::path from, via, to;
    };
    std::vector<Move> moves;
    for (const auto& e : list) {
        if (!e) continue;
        const UString oldId = folderIdOf(*e);
        const UString newId = e->getMyID();
        if (kvtUpper(oldId) == kvtUpper(newId)) continue;
        const UString from = profileFolderOf(oldId);
        const UString to = profileFolderOf(newId);
        if (from.empty() || to.empty()) continue;
        moves.push_back({e, fs::path(plat::toUtf8(from)), fs::path(plat::toUtf8(from) + ".moving"),
                         fs::path(plat::toUtf8(to))});
    }
    std::vector<std::pair<UString, UString>> done;
    if (!userDataWritable() || moves.empty()) return done;
    // Two steps, so that one player may take the name another gives up in the same visit.
    std::error_code ec;
    for (auto& m : moves) {
        if (fs::exists(m.via, ec)) {
            // Left by a move that never finished: it is this player's progress when the
            // folder itself has none, and is then taken back; otherwise both stay untouched.
            if (fs::exists(m.from, ec) && !fs::is_empty(m.from, ec)) {
                m.via.clear();
                continue;
            }
            fs::remove_all(m.from, ec);
            fs::rename(m.via, m.from, ec);
            ec.clear();
        }
        if (!fs::exists(m.from, ec)) fs::create_directories(m.from, ec);
        fs::rename(m.from, m.via, ec);
        if (ec) m.via.clear();
        ec.clear();
    }
    // Whatever still lies at a new folder (a listed player whose own move failed, or the kept
    // progress of a player no longer listed) is never replaced: that move is refused.
    for (auto& m : moves) {
        bool ok = false;
        if (!m.via.empty()) {
            if (!fs::exists(fs::symlink_status(m.to, ec))) {
                ec.clear();
                fs::rename(m.via, m.to, ec);
                ok = !ec;
            }
            ec.clear();
            if (!ok) {
                fs::rename(m.via, m.from, ec);
                m.via.clear();
            }
            ec.clear();
        }
        if (ok) {
            m.entry->url = plat::fromUtf8(m.to.string()) + U"/profile.dat";
            // The profile file names its player too: loaded later, it must give the new name.
            if (plat::fileType(m.entry->url) == plat::FILETYPE_FILE) {
                TKVTFile f = loadKVTFile(m.entry->url);
                f.setString(U"profile::name", m.entry->name);
                f.save(m.entry->url);
            }
            done.emplace_back(plat::fromUtf8(m.from.string()), plat::fromUtf8(m.to.string()));
            continue;
        }
        // The progress stays reachable under the old name.
        const UString oldId = kvtUpper(folderIdOf(*m.entry));
        for (const auto& b : before)
            if (b && kvtUpper(b->getMyID()) == oldId) m.entry->name = b->name;
        plat::print(U"Couldn't move the profile folder " + plat::fromUtf8(m.from.string()) +
                    U" - the player keeps the name " + m.entry->name);
    }
    return done;
}
