// Frame animations of the toolkit: the animation widget (TPLXAnimation) with its named
// animations (TPLXAnim), and the animation table of an animated button (TAnimData).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "platform/Picture.h"
#include "platform/UString.h"

class TPLXAnim {
public:
    static constexpr int kMaxFrames = 100;
    UString id;                           // upper-cased name
    std::array<int, kMaxFrames> frame{};  // frame numbers in playing order
    int maxFrames = 0;
    int interwal = 0;  // ms per frame
    int loop = 0;
    virtual ~TPLXAnim() = default;
};

class TPLXAnimation : public TGuiObject {
public:
    plat::PictureRef gfx;
    int allFrames = 0;  // cells of the strip
    std::vector<std::shared_ptr<TPLXAnim>> animsList;
    std::shared_ptr<TPLXAnim> aktAnim;
    int _frame = 0;
    int _maxFrames = 0;
    int _animTime = 0;
    int _wykonano = 0;  // the playing animation has reached its end

    TPLXAnimation();
    void draw(float ox, float oy) override;
    virtual void updateMe(float ox, float oy);
    static std::vector<UString> _pobierzDeklaracje(const UString& schema);
    virtual void loadGFX(const UString& path);
    virtual void interpretujSchemat(const UString& schema);
    static int _czyZawiera(const UString& word, const std::vector<UString>& list);
    static std::shared_ptr<TPLXAnimation> createFromList(const UString& name, const TEntryList& entries,
                                                         TGui* container);
    virtual void playAnim(const UString& name);
    virtual void playAnim(const std::shared_ptr<TPLXAnim>& anim);
};

std::shared_ptr<TPLXAnimation> createAnimation(const UString& id, const UString& strip, const UString& schema,
                                               float x, float y, int visible, int active);

// Named animations of an animated button: at most 10 of at most 100 frames.
class TAnimData {
public:
    static constexpr int kAnims = 10;
    static constexpr int kFrames = 100;
    std::array<std::array<int, kFrames>, kAnims> frameN{};
    std::array<int, kAnims> frames{};     // write position of each row
    std::array<int, kAnims> maxFrames{};  // frame count of each animation
    int anims = 0;
    std::array<UString, kAnims> animName;
    int animFrames = 0;  // highest frame number used
    int animTime = 0;    // clock of the button's next step
    std::array<int, kAnims> frameDelta{};

    virtual ~TAnimData() = default;
    virtual int getAnimByName(const UString& name);
    virtual int dodajNazwe(const UString& name);
    virtual int liczbaKlatek();
};

// The millisecond clock as a real.
double appTimer();
