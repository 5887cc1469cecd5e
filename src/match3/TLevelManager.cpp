// Level sets of the quest and quest level loading.
#include "match3/TLevelManager.h"

#include <algorithm>

#include "framework/Folders.h"
#include "framework/TKVTFile.h"
#include "framework/TProfile.h"
#include "platform/System.h"

// Null until a manager is created; the profile links below test it on each call.
std::unique_ptr<TLevelManager> levelManager;

// Reads only the lists of sets and levels; a board's own file is opened when that level is loaded.
void TLevelManager::setup() {
    _setupQuestSets();
    _setupFreeSets();
    _setupLevelsData();
}

namespace {
// Calls each(key) for the numbered groups group::item1 .. group::itemN, N from the group's count key;
// a count past the groups present would only add empty records.
template <typename Each>
void forEachNumbered(TKVTFile& f, const UString& group, const UString& countKey, const UString& item, Each each) {
    const int count = std::min(kvtCount(f.getFloat(group + U"::" + countKey)), f.groupsIn(group));
    // Numbering starts at 1, so the first set is read from zestawy::zestaw1::url. With a count of
    // 5 but 3 groups present, the calls stop at 3.
    for (int n = 1; n <= count; ++n) each(group + U"::" + item + plat::intToText(n));
}
}  // namespace

void TLevelManager::_setupQuestSets() {
    TKVTFile f = loadKVTFile(bDir + QUEST_SETS_FILE);
    // Cleared first so that a repeated setup does not list the sets twice.
    zestawyQuest.clear();
    forEachNumbered(f, U"zestawy", U"I", U"zestaw", [&](const UString& key) {
        auto z = std::make_shared<TZestaw>();
        z->url = f.getString(key + U"::url", 0);
        z->id = f.getInt(key + U"::id", 0);
        // Must follow the url assignment, which names the file to read.
        _setupSetLevels(*z);
        zestawyQuest.push_back(std::move(z));
    });
}

void TLevelManager::_setupSetLevels(TZestaw& zestaw) {
    TKVTFile f = loadKVTFile(bDir + zestaw.url);
    zestaw.levels.clear();
    forEachNumbered(f, U"levels", U"i", U"lvl", [&](const UString& key) {
        auto d = std::make_shared<TLevelData>();
        d->url = f.getString(key + U"::url", 0);
        d->id = f.getString(key + U"::id", 0);
        zestaw.levels.push_back(std::move(d));
    });
}

void TLevelManager::_setupFreeSets() {
    for (auto& folder : zestawyFree) folder.clear();
}

// These are statics of TLevel, so a change here reaches boards that already exist as well.
void TLevelManager::_setupLevelsData() {
    TLevel::mainX = 400;
    TLevel::mainY = 340;
    TLevel::maxTileW = 64;
    TLevel::maxTileH = 64;
}

// Null means an unknown folder, as opposed to a known one whose list is empty. The pointer leads
// into the manager's own member, so it must not outlive the manager.
std::vector<TZestawRef>* TLevelManager::_folder(int folder) {
    if (folder == -1) return &zestawyQuest;
    if (folder >= 0 && folder < static_cast<int>(zestawyFree.size()))
        return &zestawyFree[static_cast<std::size_t>(folder)];
    return nullptr;
}

TZestawRef TLevelManager::getZestawById(int folder, int id) {
    std::vector<TZestawRef>* list = _folder(folder);
    if (!list) return nullptr;
    for (const auto& z : *list)
        if (z && z->id == id) return z;
    return nullptr;
}

// n is the position in the set file, not the level's id: n = 1 gives levels[0], and both 0 and
// size + 1 give null.
std::shared_ptr<TLevelData> TLevelManager::getLevelDataFromSet(int folder, int setId, int n) {
    TZestawRef z = getZestawById(folder, setId);
    if (!z || n < 1 || n > static_cast<int>(z->levels.size())) return nullptr;
    return z->levels[static_cast<std::size_t>(n - 1)];
}

TLevelRef TLevelManager::loadLevel(const UString& path) {
    TKVTFile f = loadKVTFile(path);
    return loadLevelFrom(f);
}

TLevelRef TLevelManager::loadLevelFrom(TKVTFile& f) {
    // The board must be owned by a shared_ptr from the start, because its cells take weak links
    // through weak_from_this.
    auto level = std::make_shared<TLevel>();
    // typ and id are TLevel's own fields, which hide the inherited ones of the same name, while
    // url is the inherited one.
    level->typ = kvtUpper(f.getString(U"level::typ", 0));
    level->url = f.getString(U"level::url", 0);
    level->id = f.getInt(U"level::id", 0);
    if (!_loadMatch3Level(f, *level)) return nullptr;
    return level;
}

// Null has two causes: no such record, which is reported here, or a level file that the reader
// refused.
TLevelRef TLevelManager::QUEST_loadLevel(int setId, int n) {
    std::shared_ptr<TLevelData> d = getLevelDataFromSet(-1, setId, n);
    if (!d) {
        plat::print(U"No level " + plat::intToText(n) + U" in level set " + plat::intToText(setId));
        return nullptr;
    }
    return loadLevel(bDir + d->url);
}

// The links look up levelManager when called rather than capturing it, so they may be installed
// before it exists and follow a later replacement.
void installLevelProfileLinks() {
    profileLinks.findSet = [](int folder, int id) -> TZestawRef {
        return levelManager ? levelManager->getZestawById(folder, id) : nullptr;
    };
    profileLinks.setSize = [](const TZestaw& set) { return static_cast<long long>(set.levels.size()); };
    profileLinks.questSetCount = [] {
        return levelManager ? static_cast<long long>(levelManager->zestawyQuest.size()) : 0LL;
    };
    profileLinks.questLevel = [](int setId, int n) -> TLevelRef {
        return levelManager ? levelManager->QUEST_loadLevel(setId, n) : nullptr;
    };
    profileLinks.readLevel = [](const UString& path) -> TLevelRef {
        if (levelManager) return levelManager->loadLevel(path);
        // A temporary manager is enough, since loading a board by path uses none of its lists;
        // setup() is not run, so the shared layout constants stay as they are.
        TLevelManager m;
        return m.loadLevel(path);
    };
    profileLinks.writeLevel = [](TLevel& level, const UString& path) { level.save(path); };
}
