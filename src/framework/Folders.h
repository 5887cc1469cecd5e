// The resource folder prefix and the per-user data folders (created on first start).
#pragma once

#include "platform/UString.h"

extern UString bDir;           // resource folder prefix, ending in "/" or empty
extern UString myFolderName;   // the application's data folder name
extern UString TolvaroFolder;  // home + "/Library/Preferences/.Tolvaro"
extern UString myDocsFolder;   // the user data folder
extern UString MyDocsFolder2;  // the data folder of the older layout

// The resource folder (plus subfolder and file) found from the executable's own path, or ""
// (the working folder) when the bundle holds no "gfx".
UString GetBundleResourceURL(const UString& file, const UString& subfolder);
// The same search with the executable path given (for tests).
UString bundleResourceFor(const UString& exePath, const UString& file, const UString& subfolder);
UString HomeDir();
// Computes the user folders, creates what is missing and copies the old folder's data once.
void GetDataFolders();
void CheckOldFolders();
void CopyOldProfiles();
UString GetSpecialFolder();
void MyCopyDir(const UString& src, const UString& dst);

// True when a home folder was found; without one nothing is written (the player plays on
// without saving).
bool userDataWritable();
