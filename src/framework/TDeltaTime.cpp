// Frame timer and the global frame factor.
#include "framework/TDeltaTime.h"

#include "platform/Clock.h"
#include "platform/Input.h"

// Measures the milliseconds between updates and divides them by the target frame time, giving the
// factor that movement is scaled by. Update must run before CurrDelta, as deltaUpdate does.
std::unique_ptr<plat::ObjList<TDeltaTime>> DeltaTList;
std::shared_ptr<TDeltaTime> deltaTime;
float delta = 0.f;

std::shared_ptr<TDeltaTime> TDeltaTime::Create(float rate) {
    auto t = std::make_shared<TDeltaTime>();
    t->SetFPS(rate);
    if (!DeltaTList) DeltaTList = std::make_unique<plat::ObjList<TDeltaTime>>();
    DeltaTList->addLast(t);
    return t;
}

void TDeltaTime::Destroy() {
    if (DeltaTList) DeltaTList->remove(this);
}

void TDeltaTime::SetFPS(float rate) {
    dFps = rate;
    // At rate 60 this is about 16.7 ms, so a 33 ms frame gives a factor near 2.
    dDelta = 1000.f / rate;
}

void TDeltaTime::Update() {
    const int now = plat::millisecs();
    CurrTime = now;
    ElapsedTime = plat::clockDiff(now, OldTime);
    OldTime = now;
    // The next deadline counts from now, so a long stall causes one rollover, not several.
    if (plat::clockDiff(now, CheckTime) > 0) {
        CheckTime = plat::clockAdd(now, 1000);
        CurrFps = FPSCounter;
        FPSCounter = 0;
    } else {
        FPSCounter += 1;
    }
}

float TDeltaTime::CurrDelta() const {
    if (dDelta == 0.f) return 0.f;
    return static_cast<float>(static_cast<double>(ElapsedTime) / static_cast<double>(dDelta));
}

void deltaUpdate() {
    if (deltaTime) {
        deltaTime->Update();
        delta = deltaTime->CurrDelta();
    }
    plat::pollSystem();
}
