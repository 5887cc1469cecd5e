// A player's profile: name, stars, score, mode, quest position, levels in progress, tutorial
// flags and the ornaments on the tree; its file "profile.dat" and the quest bookkeeping.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/UString.h"

class TKVTFile;
class TLevel;
class TZestaw;
class TProfileData;
class TProfile;

// The profile id: the upper-cased name, every character code in decimal followed by "-"
// (Bob -> "66-79-66-"). It names the profile's folder.
UString getProfileIdByName(const UString& name);
UString getProfileIdByName(const TProfileData& p);
// True for a text of the id form: one or more groups of 1..7 digits, each followed by "-".
bool isProfileIdForm(const UString& id);

// An entry of the profile list: the name and the path of its profile.dat.
class TProfileData {
public:
    UString name;
    UString url;

    virtual ~TProfileData() = default;
    virtual UString getMyID() const;
};
using TProfileDataRef = std::shared_ptr<TProfileData>;

// One ornament on the tree as the profile file keeps it: the ornament data's id, its type word
// ("BOMBKA", "LAMPKA", "DEKOR", "OZDOBA", "LANCUCH") and its position (x, y; a chain x1, y1,
// x2, y2). The tree screen's ornament objects derive from it, keep their own position fields
// and leave pos empty; a profile read without the tree's links keeps these plain items.
class TChoinkaItem {
public:
    int id = 0;
    UString typ;
    std::vector<float> pos;

    virtual ~TChoinkaItem() = default;
    // The coordinates as "%#.9g" texts joined by blanks.
    virtual UString getPosString() const;
};
using TChoinkaItemRef = std::shared_ptr<TChoinkaItem>;

// What the profile file needs of the tutorial and of the ornament catalogue. Installed by their
// owners at start-up; without them no hint keys are written or read and every ornament id is
// taken as known.
struct TProfileLinks {
    // The done flags of the tutorial hints in list order, each with the hint's id.
    std::function<std::vector<std::pair<int, int>>()> hintFlags;
    // Sets the done flag of the first hint with this id (none: nothing).
    std::function<void(int id, int done)> setHintFlag;
    // Clears the done flag of every hint in the list (a new quest shows them all again).
    std::function<void()> clearHintFlags;
    // True when the catalogue list of this type word holds an item with this id.
    std::function<bool(const UString& typ, int id)> ornamentExists;
    // The tree's own object for a saved entry (type word upper-cased, the position's whole
    // numbers), or none to skip the entry. Without it the entry is kept as plain data.
    std::function<TChoinkaItemRef(const UString& typ, int id, const std::vector<int>& pos)> makeOrnament;
    // Most ornaments kept from a file (0: no bound but the reader's own); the rest is reported
    // on standard output.
    int maxOrnaments = 0;
    // Called before a profile's tree is written: an ornament the player is carrying goes back
    // where it hung, so no save (a quit above all) loses what was paid for.
    std::function<void(TProfile&)> beforeTreeSave;

    // The level sets and boards of the quest bookkeeping and of the levels in progress, from the
    // level manager. Without them there are no sets and no level is read or written.
    // The first set with that id in the quest list (folder -1) or a free-play folder, or none.
    std::function<std::shared_ptr<TZestaw>(int folder, int id)> findSet;
    std::function<long long(const TZestaw& set)> setSize;  // the levels of a set
    std::function<long long()> questSetCount;              // the quest's sets
    // A fresh board of level n (from 1) of the quest set with that id, or none.
    std::function<std::shared_ptr<TLevel>(int setId, int n)> questLevel;
    // A level in progress read from its file (none when it is refused), and one written.
    std::function<std::shared_ptr<TLevel>(const UString& path)> readLevel;
    std::function<void(TLevel& level, const UString& path)> writeLevel;
};
extern TProfileLinks profileLinks;

class TProfile : public TProfileData {
public:
    std::shared_ptr<TLevel> questLevel;     // quest level in progress, or none
    std::shared_ptr<TLevel> freePlayLevel;  // free-play level in progress, or none
    int nrLeveluQuest = 0;                  // level in the current set, from 1
    int nrZestawuQuest = 0;                 // id of the current quest set, from 1
    std::shared_ptr<TZestaw> zestawQuest;
    int nrLeveluFree = 0, nrZestawuFree = 0, nrFolderuFree = 0;  // stored and read back only
    std::shared_ptr<TZestaw> zestawFree;
    // Created empty and never filled.
    std::vector<TChoinkaItemRef> bombki, ozdobki, lancuchy, lampki, prezenty, dekoracje;
    std::vector<TChoinkaItemRef> all;  // every ornament on the tree, in the order of hanging
    int stars = 0;
    int score = 0;
    int mode = 0;  // 0 timed play, 1 relaxed play

    UString getMyID() const override;
    virtual void _saveStandardData(TKVTFile& f);
    virtual void _saveStats(TKVTFile& f);
    // Also writes the levels in progress beside profile.dat.
    virtual void _saveLevel(TKVTFile& f);
    virtual void _saveTree(TKVTFile& f);
    virtual void _saveTutorial(TKVTFile& f);
    // Writes profile.dat at url (and the levels in progress beside it), each file atomically.
    virtual void save();
    virtual bool canResumeQuest();
    // Set 1, level 1, 10 stars, score 0, an empty tree; no level in progress.
    virtual void QUEST_startNew();
    // The next level: the next set after the last level of a set, the quest over again after
    // the last set.
    virtual void QUEST_nextLevel();
    // The current set and a fresh board of the current level (none when it cannot be loaded).
    virtual void QUEST_getLevelAndZestaw();
    virtual void addObject(const TChoinkaItemRef& o);
    virtual void removeObject(const TChoinkaItemRef& o);

    // The folder holding profile.dat (url without its file name).
    UString folder() const;
};
using TProfileRef = std::shared_ptr<TProfile>;

// Most ornaments and hints a profile file is read for (a corrupt count cannot spin for long).
inline constexpr int PROFILE_MAX_ITEMS = 100000;

// A new profile read from the entry's profile.dat.
TProfileRef loadProfile(const TProfileData& entry);
void _loadProfileStandard(TKVTFile& f, TProfile& p);
void _loadProfileTutorial(TKVTFile& f, TProfile& p);
void _loadProfileStats(TKVTFile& f, TProfile& p);
void _loadProfileLevels(TKVTFile& f, TProfile& p);
void _loadProfileTree(TKVTFile& f, TProfile& p);
