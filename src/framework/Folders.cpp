// Resource folder lookup and the user data folders.
#include "framework/Folders.h"

#include "platform/Files.h"
#include "platform/System.h"

UString bDir;
UString myFolderName = U"Quillmere";
UString TolvaroFolder;
UString myDocsFolder;
UString MyDocsFolder2;

namespace {
bool g_oldFolderFound = false;
bool g_homeFound = true;

UString replaceBackslashes(UString s) {
    for (auto& c : s)
        if (c == U'\\') c = U'/';
    return s;
}
}  // namespace

UString bundleResourceFor(const UString& exePath, const UString& file, const UString& subfolder) {
    std::size_t p = exePath.find(U".debug.app/");
    if (p == UString::npos) p = exePath.find(U".app/");
    // Up to and including the dot of the match (nothing when there is no match).
    UString base = (p == UString::npos ? UString() : exePath.substr(0, p + 1)) + U"app/Contents/Resources/";
    if (!subfolder.empty()) base += subfolder + U"/";
    if (plat::fileType(base + U"gfx") == plat::FILETYPE_NONE) base.clear();
    return base + file;
}

UString GetBundleResourceURL(const UString& file, const UString& subfolder) {
    return bundleResourceFor(plat::appPath(), file, subfolder);
}

UString HomeDir() { return plat::homeDir(); }

bool userDataWritable() { return g_homeFound; }

void CheckOldFolders() { MyDocsFolder2 = replaceBackslashes(HomeDir() + U"/Library/Preferences/." + myFolderName); }

void CopyOldProfiles() {
    if (g_oldFolderFound) plat::copyTreeMerge(MyDocsFolder2, myDocsFolder);
}

void GetDataFolders() {
    const UString home = HomeDir();
    g_homeFound = !home.empty();
    if (!g_homeFound) {
        // Without a home folder the paths would start at the root of the file system.
        plat::notify(U"No home folder was found: the game will not save your progress.");
        TolvaroFolder = myDocsFolder = MyDocsFolder2 = U"";
        return;
    }
    CheckOldFolders();
    TolvaroFolder = home + U"/Library/Preferences/.Tolvaro";
    // The Preferences folders above it do not exist on a fresh desktop; make them one by one.
    plat::createDir(home + U"/Library");
    plat::createDir(home + U"/Library/Preferences");
    if (plat::fileType(TolvaroFolder) == plat::FILETYPE_NONE) plat::createDir(TolvaroFolder);
    myDocsFolder = home + U"/Library/Preferences/.Tolvaro/" + myFolderName;
    g_oldFolderFound = false;
    if (plat::fileType(myDocsFolder) == plat::FILETYPE_NONE) {
        g_oldFolderFound = plat::fileType(MyDocsFolder2) == plat::FILETYPE_DIR;
        plat::createDir(myDocsFolder);
    }
    if (plat::fileType(myDocsFolder + U"/Data") == plat::FILETYPE_NONE) plat::createDir(myDocsFolder + U"/Data");
    if (plat::fileType(myDocsFolder + U"/Profiles") == plat::FILETYPE_NONE)
        plat::createDir(myDocsFolder + U"/Profiles");
    myDocsFolder = replaceBackslashes(myDocsFolder);
    CopyOldProfiles();
}

UString GetSpecialFolder() { return U""; }

void MyCopyDir(const UString& src, const UString& dst) { plat::copyTreeMerge(src, dst); }

