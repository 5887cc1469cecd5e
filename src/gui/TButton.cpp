// Buttons in their seven kinds, their animation schemas and the text-marker functions.
#include "gui/TButton.h"

#include <algorithm>

#include "framework/Approach.h"
#include "framework/TDeltaTime.h"
#include "framework/TxtFile.h"
#include "gui/GuiUtil.h"
#include "platform/Clock.h"
#include "platform/Draw.h"

namespace {

// Builds buttons from pictures, cell strips or text, animates them from the mouse state and draws
// them. The creators fill a common base, load or measure the artwork and set the hit box;
// CreateFromList picks a creator from layout entries. The kind stored in _typ selects the branch
// in both updateMe and draw. updateMe turns _over, _clicked, _holded and _a into scales, alphas,
// cell numbers or frame positions, which draw reads without changing. For schema-driven buttons
// interpretujSchemat must fill _animData first; after that sprawdzAnimacje chooses the animation
// and animUpdate advances it.
constexpr int kSimple = 0, kAnim = 1, kBlend = 2, kFStep = 3, kText = 4, kSpecText = 5, kFStepBlend = 6;

// Sets only the position, not the size or the hit box, so each creator has to follow it with
// loadCells, countDims or countDims2 once its artwork or text is in place.
std::shared_ptr<TButton> baseButton(const UString& id, int x, int y, int visible, int active, int typ) {
    auto b = std::make_shared<TButton>();
    b->_id = id;
    b->_v = visible;
    b->_a = active;
    b->_class = PLX_button;
    b->dim = TDim();
    b->dim.x = static_cast<float>(x);
    b->dim.y = static_cast<float>(y);
    b->_typ = typ;
    return b;
}

// Cuts the picture at path into `cells` equal cells (stacked when dir is not 0), with the handle
// at the cell centre and the hit box around (x, y).
void loadCells(TButton& b, const UString& path, int cells, int dir) {
    // The whole picture is loaded first just to measure it, since the cell size needed by
    // loadStrip follows from its dimensions. cells must not be 0, as it is a divisor below.
    const plat::PictureRef whole = plat::loadPicture(path);
    const int iw = plat::imageWidth(whole), ih = plat::imageHeight(whole);
    int cw = iw, ch = ih;
    // Integer division drops leftover pixels: a picture 130 wide with 4 cells gives cells of 32,
    // and the last 2 columns are not used.
    if (dir != 0)
        ch = ih / cells;
    else
        cw = iw / cells;
    // A picture with fewer pixels than cells along the cut gives a cell size of 0; the image then
    // stays null instead of asking for an empty strip.
    b._image = (whole && cw > 0 && ch > 0) ? plat::loadStrip(path, cw, ch, 0, cells) : nullptr;
    plat::setHandle(b._image, static_cast<float>(cw / 2), static_cast<float>(ch / 2));
    b.dim.w = static_cast<float>(cw);
    b.dim.h = static_cast<float>(ch);
    b.dim.x1 = b.dim.x - static_cast<float>(cw / 2);
    b.dim.x2 = b.dim.x + static_cast<float>(cw / 2);
    b.dim.y1 = b.dim.y - static_cast<float>(ch / 2);
    b.dim.y2 = b.dim.y + static_cast<float>(ch / 2);
}

// True for an empty string as well, and false for a sign or a decimal point, so "-5" is not a
// number here.
bool isDigits(const UString& s) {
    for (const char32_t c : s)
        if (c < U'0' || c > U'9') return false;
    return true;
}

}  // namespace

// ---- text markers ----------------------------------------------------------------------------

std::vector<UString> usunPuste(const std::vector<UString>& a) {
    // Only the test uses the trimmed text; strings that are kept go out with their surrounding
    // blanks, so callers still have to trim them.
    std::vector<UString> out;
    for (const auto& s : a)
        if (!plat::trim(s).empty()) out.push_back(s);
    return out;
}

int jestCalkowita(const UString& s) { return isDigits(s) ? 1 : 0; }

namespace {
// Walks s; calls inside(c) for characters of marked sections (on close: section(content)) and
// outside(c) for the rest. Double quotes are never handed on.
template <class Outside, class Section>
void scanMarkers(const UString& s, const UString& open, const UString& close, int mode, Outside outside,
                 Section section) {
    // Only the first character of each marker counts, and an empty marker becomes 0, which turns
    // its check off. The two markers must differ: the opening one is tested first, so an identical
    // closing one would never be recognised.
    const char32_t o = open.empty() ? 0 : open[0];
    const char32_t c = close.empty() ? 0 : close[0];
    bool quoted = false, in = false;
    UString content;
    const auto bad = [&] {
        errorMsg(U"BLAD! Nieprawidlowa definicja znacznika wewnatrz zmiennej _str$ :" + s);
    };
    for (const char32_t ch : s) {
        // In mode 1 the quotes shield the markers between them, which then count as ordinary
        // characters. In other modes quotes are merely dropped.
        if (ch == U'"') {
            if (mode == 1) quoted = !quoted;
            continue;
        }
        if (!quoted && o != 0 && ch == o) {
            // Sections do not nest. A second opening marker reports the error, discards the text
            // gathered so far and leaves the section, so what follows it counts as outside text.
            if (in) {
                bad();
                in = false;
                content.clear();
            } else {
                in = true;
                content.clear();
            }
            continue;
        }
        if (!quoted && c != 0 && ch == c) {
            if (in) {
                section(content);
                in = false;
                content.clear();
            } else {
                bad();
            }
            continue;
        }
        if (in)
            content += ch;
        else
            outside(ch);
    }
}
}  // namespace

std::vector<UString> wyciagnijZnaczniki(const UString& s, const UString& open, const UString& close,
                                        int mode) {
    std::vector<UString> out;
    scanMarkers(
        s, open, close, mode, [](char32_t) {},
        [&](const UString& content) {
            // Empty sections are left out, so "()" yields no entry and the result can be shorter
            // than the number of marker pairs.
            if (!content.empty()) out.push_back(content);
        });
    return out;
}

// Markers, the text between them and all double quotes disappear: with round brackets "OVER(80)"
// becomes "OVER".
UString usunZnaczniki(const UString& s, const UString& open, const UString& close, int mode) {
    UString out;
    scanMarkers(
        s, open, close, mode, [&](char32_t ch) { out += ch; }, [](const UString&) {});
    return out;
}

// ---- creators --------------------------------------------------------------------------------

std::shared_ptr<TButton> button(const UString& id, const plat::PictureRef& image, int x, int y, int visible,
                                int active) {
    auto b = baseButton(id, x, y, visible, active, kSimple);
    b->_image = image;
    // countDims derives the box edges from the picture's handle and leaves dim.w and dim.h alone
    // for pictures, hence the two assignments after it.
    b->countDims();
    b->dim.w = static_cast<float>(plat::imageWidth(image));
    b->dim.h = static_cast<float>(plat::imageHeight(image));
    return b;
}

std::shared_ptr<TButton> button(const UString& id, const UString& path, int x, int y, int visible,
                                int active) {
    plat::PictureRef img =
        plat::loadPicture(path, plat::ImgFlag::Masked | plat::ImgFlag::Filtered | plat::ImgFlag::Mipmapped);
    // The handle must be centred before the other overload runs, because countDims reads it there;
    // otherwise the hit box would not surround (x, y).
    plat::midHandle(img);
    return button(id, img, x, y, visible, active);
}

std::shared_ptr<TButton> animButton(const UString& id, const UString& path, int x, int y,
                                    const UString& schema, int dir, int visible, int active) {
    auto b = baseButton(id, x, y, visible, active, kAnim);
    if (schema.empty()) errorMsg(U"Nieprawidlowy schemat :");
    // The schema has to be read before the picture, since the frame count it yields is the number
    // of cells to cut.
    b->interpretujSchemat(schema, dir);
    if (b->_schemaOk && b->frames > 0) {
        loadCells(*b, path, b->frames, dir);
    } else {
        // With no usable schema no picture is loaded, and the cleared flag makes updateMe skip the
        // animation and draw show nothing.
        b->_schemaOk = 0;
        b->dim.update();
    }
    return b;
}

namespace {
// The cell-strip buttons that fade in from nothing: blend (two cells) and the four-step kinds.
std::shared_ptr<TButton> fadingButton(const UString& id, const UString& path, int x, int y, int dir, int visible,
                                      int active, int kind, int cells) {
    auto b = baseButton(id, x, y, visible, active, kind);
    loadCells(*b, path, cells, dir);
    // For the blend kind this is the opacity of the second cell, so the button starts out showing
    // only its first one.
    b->_buttonAlpha = 0.f;
    return b;
}
}  // namespace

std::shared_ptr<TButton> blendButton(const UString& id, const UString& path, int x, int y, int dir,
                                     int visible, int active) {
    return fadingButton(id, path, x, y, dir, visible, active, kBlend, 2);
}

std::shared_ptr<TButton> fStepButton(const UString& id, const UString& path, int x, int y, int dir,
                                     int visible, int active) {
    return fadingButton(id, path, x, y, dir, visible, active, kFStep, 4);
}

std::shared_ptr<TButton> fStepBlendButton(const UString& id, const UString& path, int x, int y, int dir,
                                          int visible, int active) {
    auto b = fadingButton(id, path, x, y, dir, visible, active, kFStepBlend, 4);
    // Both cells start as the idle cell at full opacity, so there is no cross-fade until the state
    // first changes. updateMe later alters _newAlpha but leaves _oldAlpha at 1.
    b->_old4StepB = b->_new4StepB = 0.f;
    b->_oldAlpha = b->_newAlpha = 1.f;
    return b;
}

std::shared_ptr<TButton> textButton(const UString& id, const UString& text, const plat::FontRef& font, int x,
                                    int y, std::optional<TRGB> colour, std::optional<TRGB> outline,
                                    int visible, int active) {
    auto b = baseButton(id, x, y, visible, active, kText);
    b->rgb = colour.value_or(TRGB());
    // An absent colour falls back to the default TRGB, while an absent outline is kept as such and
    // makes draw skip the outline copies.
    b->outLine = outline;
    b->_font = font;
    b->_txt = text;
    // Runs last because it measures _txt in _font; both must already be set.
    b->countDims();
    return b;
}

std::shared_ptr<TButton> specTextButton1(const UString& id, const UString& text, const plat::FontRef& font,
                                         int x, int y, std::optional<TRGB> colour,
                                         std::optional<TRGB> outline, int visible, int active) {
    auto b = baseButton(id, x, y, visible, active, kSpecText);
    b->rgb = colour.value_or(TRGB());
    b->outLine = outline;
    b->_font = font;
    b->_txt = text;
    b->_chrN = 0.f;
    plat::setScale(1.f, 1.f);
    if (font) plat::setFont(font);
    // The letter O, measured at scale 1 in the button's own font, stands for the size of every
    // letter. _textHeight has to be known before countDims2, which takes the box height from it,
    // and drawMyTextSpec uses it to centre letters vertically.
    b->_textWidth = static_cast<float>(plat::textWidth(U"O"));
    b->_textHeight = static_cast<float>(plat::textHeight(U"O"));
    b->_textScale.fill(1.f);
    b->countDims2();
    return b;
}

// Keys match without regard to case, but the values of TYP, DIR and OUTLINE must be written
// exactly. If a key is repeated, the later entry wins. An unknown type reports an error and
// returns null, so callers must be ready for that.
std::shared_ptr<TButton> TButton::CreateFromList(const UString& name, const TEntryList& entries,
                                                 TGui* container) {
    gui::CommonFields c;
    UString typ = U"SIMPLE_BUTTON", gfx, schema, dir = U"H", txt;
    // Starts with a default colour rather than empty, so text buttons get an outline unless the
    // layout says NONE.
    std::optional<TRGB> outline = TRGB();
    for (const auto& e : entries) {
        const UString key = plat::upper(e->_typ);
        const UString& v = e->_value;
        // Shared keys are consumed here first; a key that readCommonField accepts never reaches
        // the button-specific tests below.
        if (gui::readCommonField(key, v, c, container)) continue;
        if (key == U"TYP") {
            typ = v;
        } else if (key == U"GFX") {
            gfx = v;
        } else if (key == U"SCHEMAT") {
            schema = v;
        } else if (key == U"DIR") {
            dir = v;
        } else if (key == U"TXT") {
            txt = gui::readTextValue(v);
        } else if (key == U"OUTLINE") {
            outline = v == U"NONE" ? std::nullopt : gui::readColour(v);
        }
    }
    // Positions are cut to whole pixels, so 10.9 becomes 10.
    const int x = static_cast<int>(c.x), y = static_cast<int>(c.y), visible = c.visible, active = c.active;
    const plat::FontRef& font = c.font;
    const std::optional<TRGB>& colour = c.colour;
    // Anything other than exactly "H" selects cells stacked vertically. The two four-step kinds
    // ignore this and are always cut horizontally.
    const int d = dir == U"H" ? 0 : 1;
    if (typ == U"SIMPLE_BUTTON") return button(name, gfx, x, y, visible, active);
    if (typ == U"ANIM_BUTTON") return animButton(name, gfx, x, y, schema, d, visible, active);
    if (typ == U"BLEND_BUTTON") return blendButton(name, gfx, x, y, d, visible, active);
    if (typ == U"FSTEP_BUTTON") return fStepButton(name, gfx, x, y, 0, visible, active);
    if (typ == U"TEXT_BUTTON") return textButton(name, txt, font, x, y, colour, outline, visible, active);
    if (typ == U"TEXT_SPEC_BUTTON1")
        return specTextButton1(name, txt, font, x, y, colour, outline, visible, active);
    if (typ == U"FSTEP_BLEND_BUTTON") return fStepBlendButton(name, gfx, x, y, 0, visible, active);
    errorMsg(U"Unknown button type : '" + typ + U"' !");
    return nullptr;
}

// ---- the button ------------------------------------------------------------------------------

TButton::TButton() { _class = PLX_button; }

// An index outside the animation rows is ignored. The new delay counts from the next scheduled
// frame; a deadline already set stays as it is.
void TButton::setDeltaTime(int anim, int ms) {
    if (anim >= 0 && anim < TAnimData::kAnims) _animData.frameDelta[anim] = ms;
}

// Reads a list of animation names, each followed by its frame numbers, counted from 1. In "NORMAL
// 1 OVER(80) 2 3", NORMAL shows frame 1 with the default delay of 500 ms, and OVER alternates
// frames 2 and 3 every 80 ms. A name stays current until the next one, so order matters.
void TButton::interpretujSchemat(const UString& schema, int dir) {
    _dir = dir;
    const std::vector<UString> tokens = usunPuste(gui::splitText(schema, U" ", U'[', U']'));
    _activeFlag = _overFlag = _unactiveFlag = 0;
    int cur = -1;
    bool normal = false;
    bool bad = false;
    for (const auto& token : tokens) {
        if (isDigits(token)) {
            const int f = plat::textToInt(token);
            // A frame before any animation name, or frame 0 (it would show cell -1), has no meaning.
            if (cur < 0 || f < 1) {
                // One bad frame number rejects the whole schema at the end, but reading goes on so
                // that the remaining names are still registered.
                bad = true;
                continue;
            }
            int& pos = _animData.frames[cur];
            if (pos >= TAnimData::kFrames) continue;  // rows hold 100 frames
            _animData.frameN[cur][pos] = f;
            ++pos;
            ++_animData.maxFrames[cur];
            continue;
        }
        const UString t = plat::trim(token);
        const auto sections = wyciagnijZnaczniki(t, U"(", U")", 1);
        // The delay applies unless the name carries exactly one non-empty bracketed section; in
        // any other case the token is kept whole as the name.
        int ms = 500;
        UString animName = t;
        if (sections.size() == 1) {
            ms = plat::textToInt(sections[0]);
            animName = plat::trim(usunZnaczniki(t, U"(", U")", 1));
        }
        cur = _animData.dodajNazwe(animName);
        _animData.frameDelta[cur] = ms;
        const UString up = plat::upper(animName);
        // These names link rows to button states. Any other name is stored too, but runs only when
        // started through playAnim or playIndex.
        if (up == U"ACTIVE") {
            _activeFlag = 1;
            _animActive = cur;
        } else if (up == U"OVER") {
            _overFlag = 1;
            _animOver = cur;
        } else if (up == U"UNACTIVE") {
            _unactiveFlag = 1;
            _animUnActive = cur;
        } else if (up == U"NORMAL") {
            _animNormal = cur;
            normal = true;
        }
    }
    // A missing NORMAL is reported but does not by itself mark the schema as unusable.
    if (!normal) errorMsg(U"Blad! Nie okreslono znacznika animacji [NORMAL] w schemacie:" + schema);
    frames = _animData.liczbaKlatek();
    if (bad || frames < 1) {
        // An empty schema gets no second message here, as animButton has already reported it.
        if (!schema.empty()) errorMsg(U"Nieprawidlowy schemat :" + schema);
        _schemaOk = 0;
    }
    playAnim(U"NORMAL");
}

// Restarts the animation even if it is already running: first frame, completion flag cleared, and
// a fresh deadline from the row's own delay. The clamp keeps aktAnim usable as an index everywhere
// else.
void TButton::playIndex(int index) {
    aktAnim = std::clamp(index, 0, TAnimData::kAnims - 1);
    aktFrame = 0;
    _wykonano = 0;
    _animData.animTime = gui::clockPlus(_animData.frameDelta[aktAnim]);
}

void TButton::playAnim(const UString& name) { playIndex(_animData.getAnimByName(name)); }

// The result stays within 1 and the frame count, so draw can subtract 1 and get an existing cell.
// The inner max keeps the clamp bounds in order when there are no frames.
int TButton::currentFrameNumber() const {
    const int pos = std::clamp(aktFrame, 0, TAnimData::kFrames - 1);
    return std::clamp(_animData.frameN[aktAnim][pos], 1, std::max(frames, 1));
}

void TButton::updateScaleAndAlpha() {
    // Scale and opacity move towards their targets by 0.05 per frame unit, so growing from 1.0 to
    // 1.1 takes about two units.
    approach(_buttonScale, _dButtonScale, 0.05f * delta);
    approach(_buttonAlpha, _dButtonAlpha, 0.05f * delta);
}

// Chooses the next animation from the one running on entry. The four tests are taken before any
// switch, so a change made in one branch cannot trigger another branch in the same call.
void TButton::sprawdzAnimacje() {
    const bool isActive = _activeFlag && aktAnim == _animActive;
    const bool isOver = _overFlag && aktAnim == _animOver;
    const bool isUnactive = _unactiveFlag && aktAnim == _animUnActive;
    const bool isNormal = aktAnim == _animNormal;
    if (isActive) {
        // The click animation must play through once before it can be left. If the mouse is still
        // over the button and there is no OVER row, it keeps looping until the mouse leaves.
        if (_wykonano) {
            if (_over && _overFlag)
                playIndex(_animOver);
            else if (!_over)
                playIndex(_animNormal);
        }
    } else if (isOver) {
        if (!_over) playIndex(_animNormal);
        // Tested after the mouse-left check, so a click takes precedence over the return to
        // NORMAL.
        if (_clicked && _activeFlag) playIndex(_animActive);
    } else if (isNormal) {
        if (_clicked && _activeFlag) playIndex(_animActive);
        // Tested last, so when the mouse arrives and clicks in the same update OVER starts first;
        // ACTIVE can follow in a later update if the click is still set.
        if (_over && _overFlag) playIndex(_animOver);
    } else if (isUnactive) {
        // The disabled animation also finishes its run before the button returns to NORMAL, so
        // re-enabling shows with a delay.
        if (_wykonano) playIndex(_a ? _animNormal : _animUnActive);
        return;
    } else if (_wykonano) {
        // Animations outside the four states, such as one started by name, play once and then fall
        // back to NORMAL.
        playIndex(_animNormal);
    }
    // A disabled button overrides whatever was chosen above, without waiting for the running
    // animation to finish.
    if (!_a && _unactiveFlag && aktAnim != _animUnActive) playIndex(_animUnActive);
}

void TButton::animUpdate() {
    const int t = gui::now();
    if (plat::clockDiff(t, _animData.animTime) < 0) return;
    // The next deadline counts from now, not from the old one, so after a long pause the animation
    // advances by one frame instead of racing to catch up.
    _animData.animTime = gui::clockPlus(_animData.frameDelta[aktAnim]);
    const int left = aktFrame;
    ++aktFrame;
    // The run counts as complete only once the last frame has had its full time. With 3 frames,
    // leaving position 2 wraps to 0 and sets the flag, which sprawdzAnimacje sees on the next
    // update.
    if (left >= _animData.maxFrames[aktAnim] - 1) {
        aktFrame = 0;
        _wykonano = 1;
    }
}

void TButton::updateMe(int, int) {
    switch (_typ) {
        case kSimple:
            _dButtonScale = _over ? 1.1f : 1.0f;
            // The click snaps the scale back to normal while the target stays at 1.1, so the
            // button visibly pulses as it grows again.
            if (_clicked) _buttonScale = 1.0f;
            break;
        case kAnim:
            if (_schemaOk) {
                // The choice comes before the advance, so a newly started animation has its fresh
                // deadline when animUpdate checks the clock and does not lose its first frame.
                sprawdzAnimacje();
                animUpdate();
            }
            break;
        case kBlend:
            _dButtonAlpha = _over ? 1.f : 0.f;
            // The shared step after the switch moves the same alpha again, so this kind fades
            // faster than wzr alone would suggest.
            approach(_buttonAlpha, _dButtonAlpha, wzr * delta);
            break;
        case kText:
            _dButtonScale = _over ? 1.1f : 1.0f;
            if (_clicked || _holded) _buttonScale = 1.0f;
            break;
        case kSpecText: {
            const int n = static_cast<int>(_txt.size());
            // All letters are reset on each update, so at most one is enlarged at a time and none
            // stays large after the mouse leaves.
            _textScale.fill(1.f);
            if (!_over) {
                _chrN = 0.f;
                break;
            }
            // The whole part of _chrN is the letter's index and the fraction is its progress. At
            // 0.08 per frame unit one letter takes 12.5 units.
            _chrN += 0.08f * delta;
            if (_chrN > static_cast<float>(n)) _chrN = 0.f;
            int i = static_cast<int>(_chrN);
            // A space has nothing to enlarge, so the wave jumps to the next character. After a
            // trailing space the index can equal the text length, which the bounds test below
            // catches.
            if (i < n && _txt[static_cast<std::size_t>(i)] == U' ') {
                _chrN += 1.f;
                i = static_cast<int>(_chrN);
            }
            if (i < n && i < kMaxLetters) {
                // The letter grows in the first half of its turn and shrinks in the second. With
                // _bigText at 1, progress 0.25 and 0.75 both give a scale of 1.25.
                const float t = _chrN - static_cast<float>(i);
                float s;
                if (t < 0.5f)
                    s = 1.f + t * _bigText;
                else if (t == 0.5f)
                    s = _bigText * 0.5f + 1.5f;
                else
                    s = 1.5f - (t - 0.5f) * _bigText;
                _textScale[static_cast<std::size_t>(i)] = s;
            }
            break;
        }
        case kFStepBlend: {
            // The target is a cell number: 0 idle, 1 under the mouse, 2 pressed, 3 disabled. Only
            // whole values are stored, so the exact float comparison below is reliable.
            float target;
            if (!_over)
                target = _a ? 0.f : 3.f;
            else
                target = (_clicked || _holded) ? 2.f : 1.f;
            if (target != _new4StepB) {
                // The cell shown last becomes the backdrop and the new one fades in over it from
                // zero, taking 20 frame units. A change in mid-fade makes the half-faded cell the
                // backdrop.
                _old4StepB = _new4StepB;
                _newAlpha = 0.f;
                _new4StepB = target;
            }
            _newAlpha += 0.05f * delta;
            if (_newAlpha > 1.f) _newAlpha = 1.f;
            break;
        }
        default:
            break;
    }
    updateScaleAndAlpha();
}

void TButton::drawMyTextSpec(const UString& text, float x, float y) {
    float cx = x;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const float s = i < _textScale.size() ? _textScale[i] : 1.f;
        const UString letter(1, text[i]);
        const float lw = static_cast<float>(plat::textWidth(letter));
        plat::setScale(s, s);
        // cx marks the middle of a letter, so scaling spreads evenly to both sides. A letter 10
        // wide at scale 1.5 starts 7.5 to the left of cx.
        plat::drawText(letter, cx - lw * s * 0.5f, y - s * _textHeight * 0.5f);
        // The advance uses the unscaled width plus a gap of 3, so an enlarged letter does not push
        // its neighbours; countDims2 adds up the same steps.
        cx += lw + 3.f;
    }
}

void TButton::draw(float ox, float oy) {
    plat::setColor(rgb.r, rgb.g, rgb.b);
    const float px = dim.x + ox, py = dim.y + oy;
    switch (_typ) {
        case kSimple:
            plat::setAlpha(_alpha);
            plat::setScale(_scale * _buttonScale, _scale * _buttonScale);
            plat::drawImage(_image, px, py, 0);
            break;
        case kAnim:
            if (!_schemaOk) break;
            plat::setAlpha(_alpha);
            plat::setScale(_scale, _scale);
            plat::drawImage(_image, px, py, currentFrameNumber() - 1);
            break;
        case kBlend:
            plat::setAlpha(_alpha);
            plat::setScale(_scale, _scale);
            plat::drawImage(_image, px, py, 0);
            // The second cell goes over the fully drawn first one, so the hover picture blends in
            // without the button turning transparent.
            plat::setAlpha(_alpha * _buttonAlpha);
            plat::drawImage(_image, px, py, 1);
            break;
        case kFStep: {
            // This kind switches cells directly from the current flags, so updateMe has no branch
            // for it. Cell 3, the disabled look, appears only while the mouse is elsewhere.
            int cell;
            if (_over)
                cell = (_clicked || _holded) ? 2 : 1;
            else
                cell = _a ? 0 : 3;
            plat::setAlpha(_alpha);
            plat::setScale(_scale, _scale);
            plat::drawImage(_image, px, py, cell);
            break;
        }
        case kText:
        case kSpecText: {
            plat::setAlpha(_alpha);
            const float sc = _scale * _buttonScale;
            plat::setScale(sc, sc);
            if (_font) plat::setFont(_font);
            // Half the scaled width is taken off so that the text stays centred as it grows, then
            // the result is cut to a whole pixel. With dim.x at 100.5, a width of 40 and scale 1,
            // the text starts at 80.
            const float tx = static_cast<float>(
                plat::truncToInt(dim.x - static_cast<float>(plat::textWidth(_txt) / 2) * sc + ox));
            const float ty = static_cast<float>(
                plat::truncToInt(dim.y - static_cast<float>(plat::textHeight(_txt) / 2) * sc + oy));
            const auto put = [&](float x, float y) {
                if (_typ == kText) {
                    plat::setScale(sc, sc);
                    plat::drawText(_txt, x, y);
                } else {
                    drawMyTextSpec(_txt, x, y);
                }
            };
            // The outline is the same text drawn four times, one pixel off along each diagonal. It
            // must come before the main text, which covers its middle.
            if (outLine) {
                plat::setColor(outLine->r, outLine->g, outLine->b);
                put(tx - 1, ty - 1);
                put(tx + 1, ty - 1);
                put(tx - 1, ty + 1);
                put(tx + 1, ty + 1);
            }
            plat::setColor(rgb.r, rgb.g, rgb.b);
            put(tx, ty);
            break;
        }
        case kFStepBlend:
            plat::setScale(_scale, _scale);
            // The old cell has to be drawn first, as the new one is laid over it with growing
            // opacity.
            plat::setAlpha(_alpha * _oldAlpha);
            plat::drawImage(_image, px, py, static_cast<int>(_old4StepB));
            plat::setAlpha(_alpha * _newAlpha);
            plat::drawImage(_image, px, py, static_cast<int>(_new4StepB));
            break;
        default:
            break;
    }
}

void TButton::countDims() {
    if (_typ == kText) {
        // Measured at scale 1, so the hit box keeps its size while the drawn text grows under the
        // mouse.
        plat::setScale(1.f, 1.f);
        if (_font) plat::setFont(_font);
        dim.w = static_cast<float>(plat::textWidth(_txt));
        dim.h = static_cast<float>(plat::textHeight(_txt));
        dim.x1 = dim.x - dim.w / 2;
        dim.x2 = dim.x + dim.w / 2;
        dim.y1 = dim.y - dim.h / 2;
        dim.y2 = dim.y + dim.h / 2;
        return;
    }
    // For pictures the box starts at the handle offset: with x at 100, a handle of 16 and a width
    // of 32 it runs from 84 to 116.
    dim.x1 = dim.x - plat::handleX(_image);
    dim.y1 = dim.y - plat::handleY(_image);
    dim.x2 = dim.x1 + static_cast<float>(plat::imageWidth(_image));
    dim.y2 = dim.y1 + static_cast<float>(plat::imageHeight(_image));
}

void TButton::countDims2() {
    plat::setScale(1.f, 1.f);
    if (_font) plat::setFont(_font);
    float w = 0.f;
    // Letters are measured one by one with the gap of 3 that drawing uses, so the last letter adds
    // a gap too. Three letters 10 wide give 39, and around x = 100 the box runs from 80.5 to
    // 119.5.
    for (const char32_t c : _txt) w += static_cast<float>(plat::textWidth(UString(1, c))) + 3.f;
    dim.w = w;
    dim.h = static_cast<float>(plat::truncToInt(_textHeight));
    dim.x1 = dim.x - w / 2;
    dim.x2 = dim.x + w / 2;
    dim.y1 = dim.y - dim.h;
    dim.y2 = dim.y;
}
