// Player profile: the profile file writer and readers, and the quest bookkeeping.
#include "framework/TProfile.h"

#include <algorithm>
#include <climits>

#include "framework/Folders.h"
#include "framework/TKVTFile.h"
#include "platform/Files.h"
#include "platform/System.h"

// Writes a player's profile to a key-value file, reads it back into a fresh object, and steps the
// player through the quest. Levels, sets, hints and ornaments are reached only through the
// callbacks in profileLinks, and each is tested before use, so an unset one means a skipped step
// or a fallback. Levels in progress are stored in files of their own beside the profile file,
// which is why the url must be known before they are read or written. In the quest the set and
// level numbers, both counted from 1, are the lasting position; the set and level pointers are
// looked up from them.
TProfileLinks profileLinks;

namespace {

// Optional blanks, optional sign, decimal digits; what follows is ignored; saturating.
int integerOf(const UString& s) {
    // For example " -12x" gives -12, text without leading digits gives 0 and "99999999999" gives
    // INT_MAX.
    std::size_t i = 0;
    while (i < s.size() && s[i] <= 32) ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == U'-' || s[i] == U'+')) neg = s[i++] == U'-';
    long long v = 0;
    for (; i < s.size() && s[i] >= U'0' && s[i] <= U'9'; ++i) {
        v = v * 10 + (s[i] - U'0');
        // Capping in every round keeps the long long from overflowing however many digits follow.
        // The cap is one above INT_MAX so that INT_MIN can still be reached after the sign is
        // applied; the final clamp takes the extra one off positive values.
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (neg) v = -v;
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Stops at INT_MAX, since signed overflow is undefined in C++.
int incremented(int v) { return v < INT_MAX ? v + 1 : v; }

// Compares capital letters only, so the caller has to convert the type first.
bool knownTreeType(const UString& t) {
    return t == U"BOMBKA" || t == U"LAMPKA" || t == U"DEKOR" || t == U"OZDOBA" || t == U"LANCUCH";
}

std::shared_ptr<TLevel> readLevelInProgress(const UString& path) {
    // A profile that announces a level whose file is gone has no level in progress: the next
    // quest step loads it afresh from the quest position.
    if (plat::fileType(path) != plat::FILETYPE_FILE) return nullptr;
    return profileLinks.readLevel ? profileLinks.readLevel(path) : nullptr;
}

void writeLevel(TLevel& level, const UString& path) {
    if (profileLinks.writeLevel) profileLinks.writeLevel(level, path);
}

}  // namespace

// Each character of the upper-cased name becomes its decimal code and a dash: "Ab" gives "65-66-".
// Names that differ only in letter case therefore share one id, and an empty name gives an empty
// id.
UString getProfileIdByName(const UString& name) {
    UString id;
    for (char32_t c : kvtUpper(name)) id += plat::intToText(static_cast<long long>(c)) + U"-";
    return id;
}

UString getProfileIdByName(const TProfileData& p) { return getProfileIdByName(p.name); }

// Accepts groups of one to seven digits, each closed by a dash, as getProfileIdByName builds them.
// "65-66-" passes, while "65", "-65-" and "65--" do not. Seven digits are enough for the highest
// Unicode code point, 1114111. Only the form is checked, not whether the numbers are real
// characters.
bool isProfileIdForm(const UString& id) {
    if (id.empty()) return false;
    int digits = 0;
    for (char32_t c : id) {
        if (c >= U'0' && c <= U'9') {
            if (++digits > 7) return false;
        } else if (c == U'-') {
            if (digits == 0) return false;
            digits = 0;
        } else {
            return false;
        }
    }
    // A count other than 0 means that the last group has no closing dash.
    return digits == 0;
}

UString TProfileData::getMyID() const { return getProfileIdByName(name); }
UString TProfile::getMyID() const { return getProfileIdByName(name); }

UString TChoinkaItem::getPosString() const {
    UString s;
    for (std::size_t i = 0; i < pos.size(); ++i) {
        if (i > 0) s += U" ";
        s += plat::formatG9(pos[i]);
    }
    return s;
}

UString TProfile::folder() const { return plat::extractDir(url); }

// ---- writer ------------------------------------------------------------------------------

void TProfile::_saveStandardData(TKVTFile& f) {
    f.setString(U"profile::name", name);
    // The numbers are stored as floats, which hold whole numbers exactly up to 16777216.
    f.setFloat(U"Profile::nrLeveluQuest", static_cast<float>(nrLeveluQuest));
    f.setFloat(U"Profile::nrZestawuQuest", static_cast<float>(nrZestawuQuest));
    f.setFloat(U"Profile::nrLeveluFree", static_cast<float>(nrLeveluFree));
    f.setFloat(U"Profile::nrZestawuFree", static_cast<float>(nrZestawuFree));
    f.setFloat(U"Profile::nrFolderuFree", static_cast<float>(nrFolderuFree));
}

void TProfile::_saveTutorial(TKVTFile& f) {
    if (!profileLinks.hintFlags) return;
    const auto flags = profileLinks.hintFlags();
    // Hints are saved by position, counted from 1, without their names. Changing the order of the
    // hint list would hand saved values to other hints.
    for (std::size_t k = 0; k < flags.size(); ++k)
        f.setFloat(U"Profile::hint" + plat::intToText(static_cast<long long>(k + 1)),
                   static_cast<float>(flags[k].second));
}

void TProfile::_saveStats(TKVTFile& f) {
    f.setFloat(U"Profile::stars", static_cast<float>(stars));
    f.setFloat(U"Profile::score", static_cast<float>(score));
    f.setFloat(U"Profile::mode", static_cast<float>(mode));
}

void TProfile::_saveLevel(TKVTFile& f) {
    // The flag tells the loader whether to look for the level file at all, so a file left over
    // from an earlier save is ignored once the level is gone.
    f.setFloat(U"Profile::questLevel", questLevel ? 1.f : 0.f);
    if (questLevel) writeLevel(*questLevel, folder() + U"/questLevel.lvl");
    f.setFloat(U"Profile::FreePlayLevel", freePlayLevel ? 1.f : 0.f);
    if (freePlayLevel) writeLevel(*freePlayLevel, folder() + U"/FreePlayLevel.lvl");
}

void TProfile::_saveTree(TKVTFile& f) {
    // Runs before the count is taken, so that ornaments it adds or removes are counted correctly.
    if (profileLinks.beforeTreeSave) profileLinks.beforeTreeSave(*this);
    f.setFloat(U"Profile::choinka::i", static_cast<float>(all.size()));
    for (std::size_t w = 0; w < all.size(); ++w) {
        const UString key = U"Profile::choinka::elm" + plat::intToText(static_cast<long long>(w + 1));
        const TChoinkaItem* o = all[w].get();
        // An empty pointer still gets its entry, with empty texts, so the numbering matches the
        // count; the loader drops it because an empty type is not known.
        f.setString(key, o ? plat::intToText(o->id) : UString(), 0);
        f.setString(key, o ? o->typ : UString(), 1);
        f.setString(key, o ? o->getPosString() : UString(), 2);
    }
}

void TProfile::save() {
    // Leaves before _saveLevel as well, so without a path or write access the level files are not
    // touched either.
    if (url.empty() || !userDataWritable()) return;
    TKVTFile f = createKVTFile();
    _saveStandardData(f);
    _saveTutorial(f);
    _saveStats(f);
    _saveLevel(f);
    _saveTree(f);
    f.save(url);
}

// ---- readers -----------------------------------------------------------------------------

void _loadProfileStandard(TKVTFile& f, TProfile& p) { p.name = f.getString(U"Profile::name"); }

void _loadProfileTutorial(TKVTFile& f, TProfile& p) {
    (void)p;
    // The flags live behind profileLinks and not in the profile, so loading a profile changes them
    // for the running game. The number read follows the current hint list, not the file.
    if (!profileLinks.hintFlags || !profileLinks.setHintFlag) return;
    const int n = static_cast<int>(std::min<std::size_t>(profileLinks.hintFlags().size(), PROFILE_MAX_ITEMS));
    for (int k = 1; k <= n; ++k) profileLinks.setHintFlag(k, f.getInt(U"Profile::hint" + plat::intToText(k)));
}

void _loadProfileStats(TKVTFile& f, TProfile& p) {
    p.stars = f.getInt(U"Profile::stars");
    p.score = f.getInt(U"Profile::score");
    p.mode = f.getInt(U"Profile::mode");
}

void _loadProfileLevels(TKVTFile& f, TProfile& p) {
    // These numbers are written by _saveStandardData but read here, because the set lookups below
    // need them. Several keys are spelled in another case than in the writer, so this relies on a
    // key lookup that ignores letter case.
    p.nrLeveluQuest = f.getInt(U"profile::nrLeveluQuest");
    p.nrLeveluFree = f.getInt(U"profile::nrLeveluFree");
    p.nrZestawuQuest = f.getInt(U"profile::nrZestawuQuest");
    p.nrZestawuFree = f.getInt(U"profile::nrZestawuFree");
    p.nrFolderuFree = f.getInt(U"profile::nrFolderuFree");
    p.zestawFree = nullptr;
    p.zestawQuest = nullptr;
    if (profileLinks.findSet) {
        p.zestawFree = profileLinks.findSet(p.nrFolderuFree, p.nrZestawuFree);
        // Folder -1 selects the quest sets, as in QUEST_getLevelAndZestaw.
        p.zestawQuest = profileLinks.findSet(-1, p.nrZestawuQuest);
    }
    p.questLevel = nullptr;
    p.freePlayLevel = nullptr;
    if (f.getFloat(U"profile::questLevel") != 0)
        p.questLevel = readLevelInProgress(p.folder() + U"/questLevel.lvl");
    if (f.getFloat(U"profile::freePlayLevel") != 0)
        p.freePlayLevel = readLevelInProgress(p.folder() + U"/FreePlayLevel.lvl");
}

void _loadProfileTree(TKVTFile& f, TProfile& p) {
    p.all.clear();
    // The smaller of the stated count and the entries present limits the loop: a count of 500 over
    // 3 entries reads 3.
    const int n = std::min(kvtCount(f.getFloat(U"Profile::choinka::i"), PROFILE_MAX_ITEMS),
                           f.entriesIn(U"Profile::choinka"));
    const std::size_t bound = profileLinks.maxOrnaments > 0 ? static_cast<std::size_t>(profileLinks.maxOrnaments)
                                                            : static_cast<std::size_t>(PROFILE_MAX_ITEMS);
    // Declared outside the loop because its final value tells why the loop ended: w <= n means the
    // ornament limit stopped it. With n 10, a limit of 4 and nothing skipped, w ends at 5 and 10 -
    // 5 + 1 = 6 entries are reported. Skipped entries do not count toward the limit.
    int w = 1;
    for (; w <= n && p.all.size() < bound; ++w) {
        const UString key = U"Profile::choinka::elm" + plat::intToText(w);
        const int id = integerOf(f.getString(key, 0));
        const UString typ = kvtUpper(f.getString(key, 1));
        if (!knownTreeType(typ)) continue;
        if (profileLinks.ornamentExists && !profileLinks.ornamentExists(typ, id)) continue;
        const std::vector<UString> pieces = rozbijTekst(kvtUpper(f.getString(key, 2)), U" ");
        const std::size_t coords = typ == U"LANCUCH" ? 4 : 2;
        std::vector<int> pos;
        // Gives the expected number of values whatever the text holds: for LANCUCH "10 20 30"
        // becomes 10, 20, 30, 0, and surplus pieces are ignored. Only whole parts are taken, so
        // "45.5" reads as 45.
        for (std::size_t i = 0; i < coords; ++i) pos.push_back(i < pieces.size() ? integerOf(pieces[i]) : 0);
        TChoinkaItemRef o;
        if (profileLinks.makeOrnament) {
            o = profileLinks.makeOrnament(typ, id, pos);
        } else {
            o = std::make_shared<TChoinkaItem>();
            o->id = id;
            o->typ = typ;
            for (int v : pos) o->pos.push_back(static_cast<float>(v));
        }
        // makeOrnament can refuse an entry by returning null, which leaves it out of the tree.
        if (o) p.all.push_back(std::move(o));
    }
    // A tree that large is damaged or edited: the rest is not read (each lookup walks the group).
    if (w <= n)
        plat::print(U"Tree of profile " + p.name + U": " + plat::intToText(n - w + 1) + U" entries after the first " +
                    plat::intToText(static_cast<long long>(bound)) + U" ornaments were not read");
}

TProfileRef loadProfile(const TProfileData& entry) {
    auto p = std::make_shared<TProfile>();
    // Must come first: _loadProfileLevels builds the level paths from the folder of this url.
    p->url = entry.url;
    TKVTFile f = loadKVTFile(entry.url);
    _loadProfileStandard(f, *p);
    _loadProfileTutorial(f, *p);
    _loadProfileStats(f, *p);
    _loadProfileLevels(f, *p);
    _loadProfileTree(f, *p);
    // A missing or damaged profile.dat must not cost the player the list entry: with no name
    // of its own the profile would be saved as nobody's, and no longer be found at the next start.
    if (p->name.empty()) p->name = entry.name;
    return p;
}

// ---- quest -------------------------------------------------------------------------------

bool TProfile::canResumeQuest() { return questLevel != nullptr; }

void TProfile::QUEST_startNew() {
    nrLeveluQuest = 1;
    nrZestawuQuest = 1;
    QUEST_getLevelAndZestaw();
    // Has to follow the lookup, which may set questLevel. Afterwards the set is known but there is
    // no level to resume. Free-play values are left as they are.
    questLevel = nullptr;
    stars = 10;
    all.clear();
    score = 0;
}

// In a set of 5 levels, level 4 leads to level 5, and level 5 to level 1 of the next set. Past the
// last set the whole quest starts again, which also resets stars, score and tree.
void TProfile::QUEST_nextLevel() {
    const int old = nrLeveluQuest;
    nrLeveluQuest = incremented(nrLeveluQuest);
    // A set that is not found counts as one without levels, so the quest moves on.
    const long long count = zestawQuest && profileLinks.setSize ? profileLinks.setSize(*zestawQuest) : 0;
    // Compares the number from before the increment, so the last level of a set is recognised even
    // when the count has stopped at INT_MAX.
    if (old >= count) {
        nrZestawuQuest = incremented(nrZestawuQuest);
        nrLeveluQuest = 1;
        const long long sets = profileLinks.questSetCount ? profileLinks.questSetCount() : 0;
        if (sets < nrZestawuQuest) QUEST_startNew();
    }
    // Also needed after QUEST_startNew, which leaves questLevel empty; here the first level is
    // fetched.
    QUEST_getLevelAndZestaw();
}

void TProfile::QUEST_getLevelAndZestaw() {
    // Both callbacks are needed. Clearing both pointers keeps a set or level of an earlier
    // position from staying behind, while the numbers are kept.
    if (!profileLinks.findSet || !profileLinks.questLevel) {
        zestawQuest = nullptr;
        questLevel = nullptr;
        return;
    }
    zestawQuest = profileLinks.findSet(-1, nrZestawuQuest);
    questLevel = profileLinks.questLevel(nrZestawuQuest, nrLeveluQuest);
}

void TProfile::addObject(const TChoinkaItemRef& o) { all.push_back(o); }

void TProfile::removeObject(const TChoinkaItemRef& o) {
    // Compares pointers, not contents, so another ornament with the same type and place is not a
    // match. Only the first occurrence is removed, and an unknown one changes nothing.
    auto it = std::find(all.begin(), all.end(), o);
    if (it != all.end()) all.erase(it);
}
