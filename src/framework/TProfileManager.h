// The profile store: the list of players, the active profile, "profiles.dat" and one folder
// per profile under the Profiles folder. (The manager screen on top of it is built later.)
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "framework/TEkran.h"
#include "framework/TProfile.h"
#include "platform/UString.h"

class TKVTFile;

class TProfileManager : public TEkran {
public:
    // --- the store ---
    TProfileRef profile;                    // the active profile, or none
    std::vector<TProfileDataRef> profiles;  // the list in file order

    // Set once at start-up (setPaths): the Profiles folder ending in "/", and its list file.
    static UString path;
    static UString mainFile;
    // path = myDocsFolder + "/Profiles/", mainFile = path + "profiles.dat".
    static void setPaths();

    // The text-entry dialog over the main menu (prompt, empty entry, no cancel button); returns
    // the name, or the cancel marker "//". Set by the dialog's owner; without it
    // createNewProfile creates nothing.
    std::function<UString(const UString& prompt)> askFirstName;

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
    // The part of createNewProfile after the dialog: a name of "//" creates nothing.
    virtual bool createFirstProfile(const UString& name);

    // --- the manager screen over the main menu ---
    // Runs the dialog until it has faded out; returns "".
    virtual UString mainLoop();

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
