// Line text files and checked loaders.
#include "framework/TxtFile.h"

#include "framework/Folders.h"
#include "framework/TDim.h"
#include "platform/Files.h"
#include "platform/System.h"

// Turns text files into line arrays addressed from 1, fills the dialog texts from one of them, and
// wraps picture loading with a message on failure. A line that does not exist reads as a
// placeholder text instead of failing, so a missing file shows up on screen in the dialogs.
// Teksty::setup has to run before these texts are used and after bDir is set.
UString Teksty::txtEnterNewProfileName;
UString Teksty::txtRenameProfile;
UString Teksty::txtUsuniecieProfilu;
UString Teksty::txtNameTaken;
UString Teksty::txtNameKept;

TTxtFile txtFromText(const UString& text) {
    std::vector<UString> all;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t lf = text.find(U'\n', start);
        if (lf == UString::npos) {
            // Text after the last line feed counts only when it is not empty.
            if (start < text.size()) all.push_back(text.substr(start));
            break;
        }
        all.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
    TTxtFile f;
    std::size_t empties = 0;
    for (auto& l : all) {
        if (l.empty())
            ++empties;
        else
            f.txt.push_back(std::move(l));
    }
    f.txt.insert(f.txt.end(), empties, UString());
    return f;
}

TTxtFile loadTxtFile(const UString& path) {
    auto text = plat::loadText(path);
    if (!text) return TTxtFile{};
    return txtFromText(*text);
}

UString readTxtData(const TTxtFile& f, int n) {
    if (n <= 0 || n > f.lines()) return U"(BEYOND TEXT ARRAY LENGTH!)";
    return f.txt[static_cast<std::size_t>(n - 1)];
}

void readTxtLines(const TTxtFile& f, std::initializer_list<UString*> texts) {
    int n = 0;
    for (UString* t : texts) *t = readTxtData(f, ++n);
}

void Teksty::setup() {
    // The order of this list is the order of the non-empty lines in popup.txt, so a new text needs
    // the same place in both.
    readTxtLines(loadTxtFile(bDir + U"txt/popup.txt"),
                 {&txtEnterNewProfileName, &txtRenameProfile, &txtUsuniecieProfilu, &txtNameTaken, &txtNameKept});
}

plat::PictureRef loadImage2(const UString& path, int flags) {
    plat::PictureRef p = plat::loadPicture(path, flags);
    if (!p) plat::notify(U"Couldn't load image file: " + path + U" - program will probably crash!");
    return p;
}

void errorMsg(const UString& text) { plat::notify(U" >> BLAD! << : " + text); }

std::shared_ptr<TDim> createSimpleDim(int x, int y) {
    auto d = std::make_shared<TDim>();
    d->x = static_cast<float>(x);
    d->y = static_cast<float>(y);
    return d;
}
