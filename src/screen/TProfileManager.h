// The profile store: the list of players, the active profile, "profiles.dat" and one folder
// per profile under the Profiles folder; and the manager screen over the main menu (its screen
// code lives with the dialogs it opens, in frontend/TProfileManagerScreen.cpp).
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "screen/TEkran.h"
#include "framework/TProfile.h"
#include "platform/UString.h"

class TBMFont;
class TKVTFile;

class TProfileManager : public TEkran {
public:
    // --- the store ---
    TProfileRef profile;                    // the active profile, or none
    std::vector<TProfileDataRef> profiles;  // the list in file order
    bool listRead = false;                  // loadProfiles has run: the list holds the players

    // Set once at start-up (setPaths): the Profiles folder ending in "/", and its list file.
    static UString path;
    static UString mainFile;
    // path = myDocsFolder + "/Profiles/", mainFile = path + "profiles.dat".
    static void setPaths();

    // The text-entry dialog over the main menu (prompt, empty entry, no cancel button); returns
    // the name, or the cancel marker "//". Set by the dialog's owner; without it
    // createNewProfile creates nothing.
    std::function<UString(const UString& prompt)> askFirstName;
    // Tells the player that a typed name belongs to a listed player (the pop-up). Set with
    // askFirstName.
    std::function<void()> tellNameTaken;
    // Lets the main menu show the active player on its profile button; called whenever the
    // first profile is made and when the manager screen closes with OK or CANCEL.
    std::function<void()> refreshProfileButton;

    TProfileManager();
    ~TProfileManager() override;

    // The first entry whose id (computed from its name) equals id, without regard to case.
    virtual TProfileDataRef getProfileData(const UString& id);
    // Reads profiles.dat (writing an empty one first when it is missing) and loads the
    // active profile.
    virtual void loadProfiles();
    // Writes profiles.dat, then the active profile.
    virtual void save();
    // Asks for the first player's name and makes that profile active with a new quest.
    virtual void createNewProfile();
    // The part of createNewProfile after the dialog: a name of "//", an empty name and a name
    // whose id a listed player already has create nothing. A player whose profile the folder
    // of the name still holds is taken back instead of being started anew.
    virtual bool createFirstProfile(const UString& name);
    // The profile a new entry's folder already holds (a player deleted, or lost with a damaged
    // list), read with its progress; the entry takes the name the file gives. None when there
    // is no profile.dat there, or it cannot be read: that file is then kept as profile.dat.bad
    // when the new profile is first saved over it.
    static TProfileRef takeBackProfile(TProfileData& entry);

    // True when an entry of the list has the id of this name (names differing only in letter
    // case share an id, and with it a folder).
    static bool idTaken(const std::vector<TProfileDataRef>& list, const UString& name,
                        const TProfileData* except = nullptr);
    // Gives every entry whose name no longer matches its folder (a renamed player) the folder
    // of its new name, moving the folder with its progress. A move onto a folder that still
    // exists is refused, and nothing there is removed. An entry whose folder is not moved keeps
    // its old name (from `before`, the list as it was) and its folder. Returns the pairs (old
    // folder, new folder) moved.
    static std::vector<std::pair<UString, UString>> moveRenamedFolders(
        std::vector<TProfileDataRef>& list, const std::vector<TProfileDataRef>& before);
    // True when the folder of this name's id holds something on disk that no entry of the list
    // lives in: the kept progress of a player no longer listed, which a rename must not replace.
    static bool folderKept(const std::vector<TProfileDataRef>& list, const UString& name);
    // The id whose folder holds the entry's profile.dat.
    static UString folderIdOf(const TProfileData& entry);

    // --- the manager screen over the main menu ---
    std::vector<TProfileDataRef> _profilesList;  // the working copy of the list
    TProfileDataRef _profile;                    // the working entry of the active profile
    TProfileDataRef clicked;                     // the selected entry
    TProfileDataRef over;                        // the entry under the mouse in this frame
    int startN = 0;                              // index of the first visible row
    int toExit = 0;
    std::shared_ptr<TBMFont> ProfileFont;  // the 22 px name font

    void setup() override;
    void draw() override;
    void update() override;

    virtual void _drawBack();
    virtual void _drawProfile_OVER(const TProfileData& p, int row);
    virtual void _drawProfile_OVER_AND_CLICKED(const TProfileData& p, int row);
    virtual void _drawProfile_CLICKED(const TProfileData& p, int row);
    virtual void _drawProfile(const TProfileData& p, int row);
    virtual void _drawProfile_PICKED(const TProfileData& p, int row);
    virtual void _drawProfile_PICKED_AND_CLICKED(const TProfileData& p, int row);
    virtual void _drawProfiles();
    virtual void _updateBack();
    virtual void _updateProfiles();
    virtual void _prepareProfiles();
    virtual void _prepareSelf();
    virtual void prepare();
    // Runs the dialog until it has faded out; returns "".
    virtual UString mainLoop();
    virtual void _controlGUI();
    virtual void _controlKEYBOARD();
    virtual void UP();
    virtual void DOWN();
    virtual void goNEW();
    virtual void goRENAME();
    virtual void goDELETE();
    virtual void goOK();
    virtual void goCANCEL();
    virtual void getAktProfile();
    virtual void findAktProfile();

    // The entries of a loaded profiles.dat as (name, id) pairs, the id always computed from the
    // name; entries without a usable name are skipped with a line on standard output.
    static std::vector<std::pair<UString, UString>> _readProfileList(TKVTFile& f);
};

// An entry with that name whose profile.dat lies in the folder of that id, creating the folder
// when it is missing. None when the id is not of the id form, or its folder would not be a
// direct child of the Profiles folder, or the name is too long to name a folder.
TProfileDataRef createProfileData(const UString& name, const UString& id);
// The folder of a profile id, or "" when the id is not of the id form or its folder would not
// be a direct child of the Profiles folder.
UString profileFolderOf(const UString& id);
// createProfileData with the entry's name and its current id.
TProfileDataRef copyProfileData(const TProfileData& entry);

extern std::unique_ptr<TProfileManager> profileManager;

struct Paths {
    // The profile list's folder and file from myDocsFolder (init does the same step itself).
    static void getPaths();
};
