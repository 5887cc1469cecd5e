// The clickable widget of every screen in its seven kinds, and the text-marker functions that
// read animation schemas.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "gui/TPLXAnimation.h"
#include "platform/Font.h"
#include "platform/Picture.h"
#include "platform/UString.h"

// Gives a screen one widget type for plain, animated, blended and text buttons, built by creator
// functions that return shared pointers rather than by a subclass for each kind. During a
// container update, TGuiObject::update settles _over and _clicked first and then, when _class is
// PLX_button, reaches updateMe with the offset cut to whole numbers. Drawing is a separate pass
// that the container makes for visible widgets. Buttons declared in a layout file enter through
// CreateFromList, and the container leaves out a null result.
class TButton : public TGuiObject {
public:
    // Sizes both per-letter arrays, so a letter index must stay in 0..199 even though _txt itself
    // has no such limit.
    static constexpr int kMaxLetters = 200;

    plat::PictureRef _image;
    plat::FontRef _font;
    int _typ = 0;
    int _dir = 0;                 // 0 cells side by side, else stacked
    std::optional<TRGB> outLine;  // none: no outline
    TAnimData _animData;
    int frames = 0;  // cells in the strip
    int aktAnim = 0;
    int aktFrame = 0;
    int _activeFlag = 0, _overFlag = 0, _unactiveFlag = 0;
    int _animNormal = 0, _animActive = 0, _animOver = 0, _animUnActive = 0;
    // Separate from the base's _alpha and _dAlpha: setGuiAlpha and updateParams touch only the
    // base pair, so a fade of the whole screen leaves these values alone.
    float _buttonAlpha = 1.f, _dButtonAlpha = 1.f;
    float _buttonScale = 1.f, _dButtonScale = 1.f;
    UString _txt;
    // Starts at 0 in every slot, unlike _buttonScale, which starts at 1.
    std::array<float, kMaxLetters> _textScale{};
    float _chrN = 0.f;                             // wave position in letters
    std::array<float, kMaxLetters> _dTextScale{};  // not used
    int _wykonano = 0;
    int _keyUnused = 0;  // not used (the shortcut is the base's _key)
    float _textWidth = 0.f, _textHeight = 0.f;
    float _bigText = 2.f;
    float _old4StepB = 0.f, _new4StepB = 0.f;
    float _oldAlpha = 0.f, _newAlpha = 0.f;
    int _schemaOk = 1;  // 0 when the schema was rejected: the button shows nothing animated

    TButton();
    void draw(float ox, float oy) override;
    void countDims() override;
    void countDims2() override;
    virtual void setDeltaTime(int anim, int ms);
    virtual void interpretujSchemat(const UString& schema, int dir);
    // Called for hidden and inactive buttons too, so it must not assume that the button can be
    // seen or pressed.
    virtual void updateMe(int ox, int oy);
    virtual void updateScaleAndAlpha();
    virtual void sprawdzAnimacje();
    virtual void animUpdate();
    virtual void playAnim(const UString& name);
    virtual void drawMyTextSpec(const UString& text, float x, float y);

    static std::shared_ptr<TButton> CreateFromList(const UString& name, const TEntryList& entries,
                                                   TGui* container);

private:
    void playIndex(int index);
    int currentFrameNumber() const;
};

// Creators of the seven kinds; (x, y) is the button's centre.
std::shared_ptr<TButton> button(const UString& id, const plat::PictureRef& image, int x, int y, int visible,
                                int active);
// The id is what getItem and clickedItem compare without regard to case, so ids that differ only
// in case cannot be told apart.
std::shared_ptr<TButton> button(const UString& id, const UString& path, int x, int y, int visible,
                                int active);
std::shared_ptr<TButton> animButton(const UString& id, const UString& path, int x, int y,
                                    const UString& schema, int dir, int visible, int active);
std::shared_ptr<TButton> blendButton(const UString& id, const UString& path, int x, int y, int dir,
                                     int visible, int active);
std::shared_ptr<TButton> fStepButton(const UString& id, const UString& path, int x, int y, int dir,
                                     int visible, int active);
std::shared_ptr<TButton> fStepBlendButton(const UString& id, const UString& path, int x, int y, int dir,
                                          int visible, int active);
// For the colours, std::nullopt and TRGB() are different arguments: the first holds no colour, the
// second holds white.
std::shared_ptr<TButton> textButton(const UString& id, const UString& text, const plat::FontRef& font, int x,
                                    int y, std::optional<TRGB> colour, std::optional<TRGB> outline,
                                    int visible, int active);
std::shared_ptr<TButton> specTextButton1(const UString& id, const UString& text, const plat::FontRef& font,
                                         int x, int y, std::optional<TRGB> colour,
                                         std::optional<TRGB> outline, int visible, int active);

// Text markers.
std::vector<UString> usunPuste(const std::vector<UString>& a);
int jestCalkowita(const UString& s);
std::vector<UString> wyciagnijZnaczniki(const UString& s, const UString& open, const UString& close,
                                        int mode);
UString usunZnaczniki(const UString& s, const UString& open, const UString& close, int mode);
