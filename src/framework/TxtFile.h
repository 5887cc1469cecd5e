// Line text files addressed by line number, the profile-dialog texts, and the small checked
// loaders the resource readers share.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/Picture.h"
#include "platform/UString.h"

struct TDim;

class TTxtFile {
public:
    std::vector<UString> txt;
    int lines() const { return static_cast<int>(txt.size()); }
};

// Splits a whole text into the line array: non-empty lines first in file order, then one empty
// string per empty line; a carriage return before a line feed stays on its line.
TTxtFile txtFromText(const UString& text);
// A missing file gives an empty line array, so every line reads the placeholder.
TTxtFile loadTxtFile(const UString& path);
// Line n counted from 1, or "(BEYOND TEXT ARRAY LENGTH!)".
UString readTxtData(const TTxtFile& f, int n);
// Lines 1, 2, ... of the file into the texts in that order.
void readTxtLines(const TTxtFile& f, std::initializer_list<UString*> texts);

struct Teksty {
    static UString txtEnterNewProfileName;
    static UString txtRenameProfile;
    static UString txtUsuniecieProfilu;
    static UString txtNameTaken;  // a typed name a listed player has
    static UString txtNameKept;   // a rename onto the kept progress of a player no longer listed
    static void setup();
};

// Loads a picture; a failure shows the message box and returns none.
plat::PictureRef loadImage2(const UString& path, int flags = -1);
// The readers' error message box: " >> BLAD! << : " + text.
void errorMsg(const UString& text);
std::shared_ptr<TDim> createSimpleDim(int x, int y);
