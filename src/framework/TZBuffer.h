// Layered drawing: draw items queued into eight layers of the global `zBuffer`, sorted within
// a layer by a key that grows downwards and to the right, drawn and emptied layer by layer.
#pragma once

#include <array>
#include <memory>

#include "platform/ObjList.h"
#include "platform/Picture.h"

// One queued draw.
class TZBufferItem {
public:
    int simple = 0;
    plat::PictureRef img;
    std::shared_ptr<void> obj;  // an object instead of a picture (never drawn)
    int x = 0;
    int y = 0;
    long long z = 0;  // sort key: wide enough for any row of any y, so it never wraps
    int frame = 0;   // strip frame, or -1: frame 0 with the item's own handle (hx, hy)
    float a = 0.f;   // alpha
    float sx = 0.f;  // scale
    float sy = 0.f;
    float rot = 0.f;  // rotation in degrees
    int r = 0;
    int b = 0;
    int g = 0;
    int hx = 0;  // handle used when frame is -1
    int hy = 0;
    int bb = 3;  // blend: 3 alpha, 4 light (additive)

    virtual ~TZBufferItem() = default;
};

using TZBufferLayer = plat::ObjList<TZBufferItem>;

class TZBuffer {
public:
    static constexpr int kLayerSlots = 10;

    std::array<std::unique_ptr<TZBufferLayer>, kLayerSlots> layers;  // the first ileWarstw exist
    int ileWarstw = 8;
    int SCREEN_WIDTH = 800;

    TZBuffer();
    virtual ~TZBuffer() = default;

    // Appends a picture to the end of a layer (0..7; any other layer queues nothing and
    // returns null). Key: x + the picture's horizontal handle + row x SCREEN_WIDTH, truncated;
    // row = y, or |zHint| when zHint is negative and y is not.
    virtual std::shared_ptr<TZBufferItem> addImage(int layer, const plat::PictureRef& picture, int zHint,
                                                   int x, int y, int hx, int hy, int simple, float alpha,
                                                   int r, int g, int b, float rotation, float scaleX,
                                                   float scaleY, int frame);
    // An item carrying an object; z 0 means y x SCREEN_WIDTH + x (nothing calls it).
    virtual std::shared_ptr<TZBufferItem> addObject(int layer, std::shared_ptr<void> object, int x, int y,
                                                    int z);
    virtual void clearAllLayers();
    virtual void sortAllLayers();
    // Stable: items with equal keys keep the order in which they were queued.
    virtual void sortLayer(int layer);
    virtual void drawAllLayers();
    // Draws the layer's pictures in list order, then empties it; the flag has no effect.
    virtual void drawLayer(int layer, int flag = 1);
    // The compare function of the sort: the sign of a.z - b.z (negative, 0 or positive), taken
    // without subtracting, so keys far apart compare right.
    static int sortZBuffer(const TZBufferItem& a, const TZBufferItem& b);
    virtual int markOverlapping();

private:
    TZBufferLayer* layerAt(int layer) const;
};

extern std::unique_ptr<TZBuffer> zBuffer;
