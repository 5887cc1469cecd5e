// The resume dialogs: resume the game in progress, start anew or leave, for the quest and for
// free play. They differ only in their layout file.
#pragma once

#include <memory>

#include "screen/TEkran.h"
#include "platform/UString.h"

// What both dialogs share: run over a caller's screen, answer "RESUME", "NEW" or "".
class TContinueDialog : public TEkran {
public:
    ~TContinueDialog() override;

    // Loads the dialog's layout file from the resource folder.
    void setup() override;
    void draw() override;
    void update() override;

    virtual void _drawBack();
    // Remembers the screen drawn behind (may be null) and clears the result and the exit flag.
    virtual void prepare(TEkran* behind);
    // Runs the dialog; it opens at full alpha and closes in the frame of the choice.
    virtual UString mainLoop(TEkran* behind);
    virtual void _controlGUI();
    virtual void _controlKEYBOARD();
    virtual void goExit();
    virtual void goResume();
    virtual void goStartNew();

protected:
    explicit TContinueDialog(UString layout);

private:
    UString layout_;  // below the resource folder
};

class TQuestContinue : public TContinueDialog {
public:
    TQuestContinue();
};

class TFreePlayContinue : public TContinueDialog {
public:
    TFreePlayContinue();
};
