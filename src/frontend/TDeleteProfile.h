// The confirmation the profile manager asks before it takes a player off the list.
#pragma once

#include <memory>

#include "screen/TEkran.h"

class TDeleteProfile : public TEkran {
public:
    int wynik = 0;  // the choice: 1 delete, 0 keep (apart from the base's result text)

    TDeleteProfile();
    ~TDeleteProfile() override;

    void setup() override;
    void draw() override;
    void update() override;

    virtual void _drawBack();
    virtual void prepare();
    // Fades in over the main menu, fades out on the choice; 1 OK (Enter), 0 cancel (Escape).
    virtual int mainLoop();
};

extern std::unique_ptr<TDeleteProfile> deleteProfile;
