// Frame timer with a target rate, and the global frame factor `delta` (1.0 per frame at 60 Hz).
#pragma once

#include <memory>

#include "platform/ObjList.h"

class TDeltaTime {
public:
    int OldTime = 0;      // clock at the previous update
    int ElapsedTime = 0;  // milliseconds between the last two updates
    float dFps = 0.f;     // target frames per second
    float dDelta = 0.f;   // target frame time in ms
    int CurrFps = 0;      // frames counted in the last full second
    int FPSCounter = 0;   // frames counted in the current second
    int CurrTime = 0;     // clock at the last update
    int CheckTime = 0;    // clock at which the current second ends

    virtual ~TDeltaTime() = default;
    virtual void Destroy();
    static std::shared_ptr<TDeltaTime> Create(float rate);
    virtual void Update();
    virtual int FPS() const { return CurrFps; }
    virtual float CurrDelta() const;
    virtual void SetFPS(float rate);
};

// Every timer ever created (until destroyed).
extern std::unique_ptr<plat::ObjList<TDeltaTime>> DeltaTList;
extern std::shared_ptr<TDeltaTime> deltaTime;
extern float delta;

// The short per-frame step of loops that are not screens: timer, delta, system poll.
void deltaUpdate();
