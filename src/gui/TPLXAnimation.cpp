// Animation widgets driven by schemas of named animations, and the animation table of buttons.
#include "gui/TPLXAnimation.h"

#include <algorithm>

#include "framework/TxtFile.h"
#include "gui/GuiUtil.h"
#include "gui/TButton.h"
#include "platform/Clock.h"
#include "platform/Draw.h"
#include "platform/System.h"

namespace {

// Separates the interval from the name in a schema head. Only plain digits qualify, so "-50" or
// "1.5" would be taken as a name.
bool isDigits(const UString& s) {
    for (const char32_t c : s)
        if (c < U'0' || c > U'9') return false;
    return true;
}

// The widget shows the entry after the last listed frame, so a list keeps one entry spare.
constexpr int kListedFrames = TPLXAnim::kMaxFrames - 1;

}  // namespace

double appTimer() { return static_cast<double>(gui::now()); }

// Without this id the widget would keep the default 0, the button's, and updateClass() would never
// reach updateMe() here.
TPLXAnimation::TPLXAnimation() { _class = PLX_anim; }

// Cuts a schema before each "[": "[NORMAL 100 LOOP] 0 1 2 [WALK 50] 3 4" gives "[NORMAL 100 LOOP]
// 0 1 2" and "[WALK 50] 3 4". The bracket stays in each piece because the caller uses it to tell
// head from body.
std::vector<UString> TPLXAnimation::_pobierzDeklaracje(const UString& schema) {
    const UString s = plat::trim(schema);
    if (s.empty() || s[0] != U'[') errorMsg(U"Nieprawidlowa definicja schematu : " + s);
    std::vector<UString> out;
    UString cur;
    for (const char32_t c : s) {
        if (c == U'[') {
            if (!cur.empty()) out.push_back(plat::trim(cur));
            cur.assign(1, U'[');
        } else {
            cur += c;
        }
    }
    // The last declaration has no "[" after it to push it out of the loop. A lone "[" at the end
    // holds nothing and is dropped.
    if (cur != U"[" && !cur.empty()) out.push_back(plat::trim(cur));
    return out;
}

int TPLXAnimation::_czyZawiera(const UString& word, const std::vector<UString>& list) {
    for (const auto& s : list)
        if (!s.empty() && s == word) return 1;
    return 0;
}

// Builds the animation list and counts the picture's cells. For "[NORMAL 100 LOOP] 0 1 2 1 [WALK
// 50] 3 4", NORMAL gets interwal 100, loop 1 and four frames, WALK gets interwal 50 and two
// frames, and allFrames becomes 5 because the repeated 1 counts once.
void TPLXAnimation::interpretujSchemat(const UString& schema) {
    std::vector<std::shared_ptr<TPLXAnim>> list;
    std::vector<UString> distinct;
    std::shared_ptr<TPLXAnim> normal;
    for (const UString& decl : _pobierzDeklaracje(schema)) {
        if (decl.empty()) continue;
        auto a = std::make_shared<TPLXAnim>();
        const auto heads = wyciagnijZnaczniki(decl, U"[", U"]", 0);
        const UString head = heads.empty() ? UString() : heads[0];
        bool isNormal = false;
        // Head words are told apart by their form, so LOOP, the interval and the name may come in
        // any order. Of several numbers or names the last one stays.
        for (const UString& w : gui::splitText(head, U" ")) {
            if (plat::equalsNoCase(w, U"LOOP")) {
                a->loop = 1;
            } else if (isDigits(w)) {
                a->interwal = plat::textToInt(w);
            } else {
                a->id = plat::upper(w);
                if (a->id == U"NORMAL") isNormal = true;
            }
        }
        if (isNormal) normal = a;
        const UString body = plat::trim(usunZnaczniki(decl, U"[", U"]", 0));
        int j = 0;
        for (const UString& w : gui::splitText(body, U" ")) {
            // Frames past the limit are dropped with a message, but the animation is kept with the
            // frames read so far.
            if (j >= kListedFrames) {  // longer lists are beyond the frame array
                plat::print(U" >> BLAD! << : Za dluga lista klatek (najwyzej " + plat::intToText(kListedFrames) +
                            U") : " + a->id);
                break;
            }
            a->frame[static_cast<std::size_t>(j)] = plat::textToInt(w);
            ++j;
            if (!_czyZawiera(w, distinct)) distinct.push_back(w);
        }
        a->maxFrames = j;
        list.push_back(a);
    }
    // Playback starts only after the loop because playAnim() copies maxFrames, which is not yet
    // set when the head is read. If several declarations are called NORMAL, the last one plays.
    if (normal)
        playAnim(normal);
    else
        errorMsg(U"Schemat :" + schema + U" - nie uwzglednil animacji NORMAL!");
    allFrames = static_cast<int>(distinct.size());
    animsList = std::move(list);
}

// Needs allFrames from interpretujSchemat(): a strip 320 pixels wide with 5 distinct frames is cut
// into cells of 64. The old picture is let go first, so after a failed load draw() shows nothing
// rather than the previous strip.
void TPLXAnimation::loadGFX(const UString& path) {
    gfx = nullptr;
    const plat::PictureRef whole = plat::loadPicture(path);
    // Without frame numbers the strip has no cell width: the widget then draws nothing.
    if (!whole || allFrames <= 0) return;
    const int cw = plat::imageWidth(whole) / allFrames;
    // A strip with fewer pixels across than frames divides to 0, which is no usable cell width.
    if (cw <= 0) return;
    gfx = plat::loadStrip(path, cw, plat::imageHeight(whole), 0, allFrames);
}

void TPLXAnimation::playAnim(const std::shared_ptr<TPLXAnim>& anim) {
    // A null animation is reported and changes nothing else: whatever was playing goes on.
    if (!anim) {
        errorMsg(U"Animacja ktora chcesz wyswietlic, nie istnieje!");
        return;
    }
    _frame = 0;
    _maxFrames = anim->maxFrames;
    aktAnim = anim;
    _animTime = gui::clockPlus(anim->interwal);
    _wykonano = 0;
}

// Takes the first animation whose name matches in any letter case. An empty or unknown name passes
// null on, so the other overload reports the error.
void TPLXAnimation::playAnim(const UString& name) {
    std::shared_ptr<TPLXAnim> found;
    if (!name.empty())
        for (const auto& a : animsList)
            if (a && plat::equalsNoCase(a->id, name)) {
                found = a;
                break;
            }
    playAnim(found);
}

void TPLXAnimation::updateMe(float, float) {
    if (!aktAnim) return;
    const int t = gui::now();
    if (plat::clockDiff(t, _animTime) <= 0) return;
    // The next step is timed from the current clock, not from the missed deadline, so a long pause
    // advances the animation by one step instead of a burst.
    _animTime = gui::clockPlus(aktAnim->interwal);
    const int p = _frame;
    _frame = p + 1;
    // With _maxFrames 3 the counter runs 0, 1, 2, 3. The step after that sets _wykonano and either
    // restarts at 0 or, without loop, stays at 3. In a loop the flag therefore lasts one step,
    // while a finished single run keeps it set.
    if (p < _maxFrames) {
        _wykonano = 0;
    } else {
        _wykonano = 1;
        _frame = aktAnim->loop ? 0 : p;
    }
}

void TPLXAnimation::draw(float, float) {
    plat::setScale(_scale, _scale);
    plat::setAlpha(_alpha);
    // Counter 0, the state right after playAnim() or a loop restart, draws nothing.
    if (_frame == 0 || !aktAnim || !gfx) return;
    const int pos = std::clamp(_frame, 0, TPLXAnim::kMaxFrames - 1);
    // A frame number beyond the strip shows its last cell. The inner max keeps the upper bound
    // from falling below 0, since std::clamp needs ordered bounds.
    const int cell = std::clamp(aktAnim->frame[static_cast<std::size_t>(pos)], 0, std::max(allFrames - 1, 0));
    plat::drawImage(gfx, dim.x, dim.y, cell);
}

std::shared_ptr<TPLXAnimation> createAnimation(const UString& id, const UString& strip, const UString& schema,
                                               float x, float y, int visible, int active) {
    auto a = std::make_shared<TPLXAnimation>();
    a->dim.x = static_cast<float>(plat::truncToInt(x));
    a->dim.y = static_cast<float>(plat::truncToInt(y));
    a->dim.w = a->dim.h = 0.f;
    // The schema must come before the picture: loadGFX() divides the strip by the allFrames
    // counted here.
    a->interpretujSchemat(schema);
    a->loadGFX(strip);
    a->_id = id;
    a->_v = visible;
    a->_a = active;
    a->_class = PLX_anim;
    return a;
}

std::shared_ptr<TPLXAnimation> TPLXAnimation::createFromList(const UString& name, const TEntryList& entries,
                                                             TGui*) {
    float x = 0, y = 0;
    UString gfxPath, schema;
    int visible = 1, active = 1;
    // Values are only collected here and applied after the loop, so the entries may stand in any
    // order; of repeated keys the last wins, and unknown keys are skipped.
    for (const auto& e : entries) {
        const UString key = plat::upper(e->_typ);
        if (key == U"POSITION") {
            gui::readPosition(e->_value, x, y);
        } else if (key == U"GFX") {
            gfxPath = e->_value;
        } else if (key == U"SCHEMAT") {
            schema = e->_value;
        } else if (key == U"VISIBLE") {
            visible = gui::readFlag(e->_value);
        } else if (key == U"ACTIVE") {
            active = gui::readFlag(e->_value);
        }
    }
    return createAnimation(name, gfxPath, schema, x, y, visible, active);
}

// ---- TAnimData -------------------------------------------------------------------------------

int TAnimData::dodajNazwe(const UString& name) {
    const UString up = plat::upper(name);
    for (int i = 0; i < kAnims; ++i) {
        // Names fill the slots from the front, so meeting an empty slot means the name is not in
        // the table yet and can go here. A known name returns its existing index.
        if (animName[static_cast<std::size_t>(i)].empty()) {
            animName[static_cast<std::size_t>(i)] = up;
            ++anims;
            return i;
        }
        if (animName[static_cast<std::size_t>(i)] == up) return i;
    }
    errorMsg(U"Nie mozna dodac wiecej niz 10 animacji!");
    return 0;
}

// Empty slots are skipped, so an empty name finds nothing. After the error the result is 0, which
// is also the index of the first animation.
int TAnimData::getAnimByName(const UString& name) {
    const UString up = plat::upper(name);
    for (int i = 0; i < kAnims; ++i)
        if (!animName[static_cast<std::size_t>(i)].empty() && animName[static_cast<std::size_t>(i)] == up)
            return i;
    errorMsg(U"Podanej nazwy animacji nie ma na liscie animacji obiektu! Nazwa :" + name);
    return 0;
}

// Finds the highest frame number, not how many frames there are: rows using 0, 3 and 5 give 5. The
// result is also kept in animFrames.
int TAnimData::liczbaKlatek() {
    int m = 0;
    for (int a = 0; a < anims && a < kAnims; ++a)
        for (int f = 0; f < maxFrames[static_cast<std::size_t>(a)] && f < kFrames; ++f)
            m = std::max(m, frameN[static_cast<std::size_t>(a)][static_cast<std::size_t>(f)]);
    animFrames = m;
    return m;
}
