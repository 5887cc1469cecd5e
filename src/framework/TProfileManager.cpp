// The profile store: profiles.dat, the profile folders and the active profile.
#include "framework/TProfileManager.h"

#include <filesystem>

#include "framework/Folders.h"
#include "framework/TKVTFile.h"
#include "framework/TxtFile.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/System.h"

// Keeps the list of players and the active profile in step with profiles.dat and one folder per
// player. An id is computed from the name, profileFolderOf turns it into a folder or refuses it,
// and createProfileData makes entries only for accepted ids, so loading and creating pass the same
// checks. setPaths has to run first, once myDocsFolder is set: with an empty path each id is
// refused, and with an empty mainFile save writes nothing.
std::unique_ptr<TProfileManager> profileManager;

UString TProfileManager::path;
UString TProfileManager::mainFile;

namespace {

// Longest folder name the file systems take.
constexpr std::size_t kMaxFolderName = 255;

}  // namespace

UString profileFolderOf(const UString& id) {
    // An upper-case ASCII letter takes three characters of an id (B is "66-"), so a name of 85
    // letters gives exactly 255 and passes, while 86 give 258 and are refused.
    if (TProfileManager::path.empty() || !isProfileIdForm(id) || id.size() > kMaxFolderName) return UString();
    namespace fs = std::filesystem;
    const fs::path base = fs::path(plat::toUtf8(TProfileManager::path)).lexically_normal();
    const fs::path dir = (base / plat::toUtf8(id)).lexically_normal();
    fs::path baseDir = base;
    // The path ends in "/", so its last part is empty; dropping that gives the form
    // dir.parent_path() has, without which the comparison below would refuse each folder.
    if (!baseDir.has_filename()) baseDir = baseDir.parent_path();
    if (dir.parent_path() != baseDir || dir.filename() != plat::toUtf8(id)) return UString();
    return plat::fromUtf8(dir.string());
}

void TProfileManager::setPaths() {
    path = myDocsFolder + U"/Profiles/";
    mainFile = path + U"profiles.dat";
}

TProfileManager::TProfileManager() = default;
TProfileManager::~TProfileManager() = default;

TProfileDataRef createProfileData(const UString& name, const UString& id) {
    const UString dir = profileFolderOf(id);
    if (dir.empty()) return nullptr;
    if (userDataWritable() && plat::fileType(dir) == plat::FILETYPE_NONE) plat::createDir(dir);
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

std::vector<std::pair<UString, UString>> TProfileManager::_readProfileList(TKVTFile& f) {
    std::vector<std::pair<UString, UString>> out;
    const int n = std::min(kvtCount(f.getFloat(U"Profiles::i"), PROFILE_MAX_ITEMS), f.entriesIn(U"Profiles"));
    for (int k = 1; k <= n; ++k) {
        const UString key = U"Profiles::profile" + plat::intToText(k);
        const UString name = f.getString(key, 0);
        const UString storedId = f.getString(key, 1);
        // The folder comes from the name, never from the stored text: a hand-edited id could
        // point anywhere.
        const UString id = getProfileIdByName(name);
        // A skipped entry never reaches the list, so the next save after loading writes
        // profiles.dat without it and renumbers those behind it.
        if (name.empty() || !isProfileIdForm(id) || id.size() > kMaxFolderName) {
            plat::print(U"Skipped profile entry " + plat::intToText(k) + U" of " + mainFile);
            continue;
        }
        if (storedId != id)
            plat::print(U"Profile entry " + plat::intToText(k) + U": id does not match its name, using " +
                        id);
        out.emplace_back(name, id);
    }
    return out;
}

void TProfileManager::loadProfiles() {
    if (plat::fileType(mainFile) == plat::FILETYPE_NONE) save();
    TKVTFile f = loadKVTFile(mainFile);
    const UString active = kvtUpper(f.getString(U"Profiles::ActProfile"));
    profiles.clear();
    for (const auto& [name, id] : _readProfileList(f))
        if (TProfileDataRef d = createProfileData(name, id)) profiles.push_back(std::move(d));
    profile = nullptr;
    // The list has to be filled by now, since the active id is looked up in it; an id with no
    // entry leaves no active profile.
    if (active != U"NULL")
        if (TProfileDataRef d = getProfileData(active)) profile = loadProfile(*d);
}

void TProfileManager::save() {
    if (!userDataWritable() || mainFile.empty()) return;
    TKVTFile f = createKVTFile();
    f.setFloat(U"Profiles::i", static_cast<float>(profiles.size()));
    f.setString(U"Profiles::ActProfile", profile ? profile->getMyID() : UString(U"NULL"));
    for (std::size_t n = 0; n < profiles.size(); ++n) {
        const UString key = U"Profiles::Profile" + plat::intToText(static_cast<long long>(n + 1));
        // A null entry is written with empty texts, which keeps the numbering in line with the
        // count; _readProfileList skips it for its empty name.
        const TProfileData* d = profiles[n].get();
        f.setString(key, d ? d->name : UString(), 0);
        f.setString(key, d ? d->getMyID() : UString(), 1);
    }
    f.save(mainFile);
    if (profile) profile->save();
}

void TProfileManager::createNewProfile() {
    if (!askFirstName) return;
    if (createFirstProfile(askFirstName(Teksty::txtEnterNewProfileName))) plat::flushKeys();
}

bool TProfileManager::createFirstProfile(const UString& name) {
    if (name == U"//") return false;
    TProfileDataRef d = createProfileData(name, getProfileIdByName(name));
    if (!d || name.empty()) return false;
    // The active profile and its list entry are separate objects that merely start with equal name
    // and url, so a later change to one does not reach the other.
    auto p = std::make_shared<TProfile>();
    p->name = name;
    p->url = d->url;
    profiles.push_back(d);
    profile = p;
    // Runs before save so that the first profile.dat already holds the new quest; profile is set
    // earlier because save takes the active id from it.
    profile->QUEST_startNew();
    save();
    return true;
}

// The manager screen (to be filled in: the list of players and its buttons).
UString TProfileManager::mainLoop() { return U""; }
