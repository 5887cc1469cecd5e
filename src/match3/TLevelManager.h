// The quest's level sets (read once at start) and the loading of a quest level into a board.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "match3/TLevel.h"
#include "platform/UString.h"

class TKVTFile;

// One level set: the set file and its levels in file order.
class TZestaw {
public:
    UString url;  // set file, relative to the resource folder
    std::vector<std::shared_ptr<TLevelData>> levels;
    int id = 0;

    virtual ~TZestaw() = default;
};
using TZestawRef = std::shared_ptr<TZestaw>;

class TLevelManager {
public:
    std::vector<TZestawRef> zestawyQuest;                // the quest's sets in file order
    std::array<std::vector<TZestawRef>, 3> zestawyFree;  // free-play folders (nothing fills them)

    virtual ~TLevelManager() = default;

    // Reads the set file at the resource folder + the set's url into its levels.
    virtual void _setupSetLevels(TZestaw& zestaw);
    // Reads "data/zestawy-quest.dat" and every set file it names.
    virtual void _setupQuestSets();
    // The board layout constants every board shares.
    virtual void _setupLevelsData();
    virtual void _setupFreeSets();
    virtual void setup();
    // A fresh board for level n (from 1) of the quest set with that id; null when the set or
    // the level does not exist or the level file is refused.
    virtual TLevelRef QUEST_loadLevel(int setId, int n);
    // Level n (from 1) of the first set with that id in the quest list (folder -1) or a
    // free-play folder (0..2); null when there is none.
    virtual std::shared_ptr<TLevelData> getLevelDataFromSet(int folder, int setId, int n);

    // A board read from the level file at a full path; null when the file is refused.
    TLevelRef loadLevel(const UString& path);
    // The same reading from a file already loaded.
    static TLevelRef loadLevelFrom(TKVTFile& f);
    // The first set with that id in the quest list (folder -1) or a free-play folder; null.
    TZestawRef getZestawById(int folder, int id);

private:
    std::vector<TZestawRef>* _folder(int folder);
};

extern std::unique_ptr<TLevelManager> levelManager;

// Gives the profile file and the quest bookkeeping the sets and boards of `levelManager`
// (without one: no sets, and levels in progress read by a manager of their own).
void installLevelProfileLinks();

// The quest's list of level sets, relative to the resource folder.
inline const char32_t* const QUEST_SETS_FILE = U"data/zestawy-quest.dat";
