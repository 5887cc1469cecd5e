// Layered drawing: queueing, sorting and drawing the layers.
#include "framework/TZBuffer.h"

#include <cmath>

#include <cstdlib>

#include "platform/Draw.h"
#include "platform/UString.h"

// Collects pictures and objects in numbered layers during a frame, then draws the pictures layer
// by layer, sorted within a layer by the key z. addImage and addObject compute that key and return
// the queued item; drawAllLayers sorts, draws and empties the layers, so things have to be queued
// again for the next frame. Layer numbers pass through layerAt, and one out of range queues or
// draws nothing.
std::unique_ptr<TZBuffer> zBuffer;

TZBuffer::TZBuffer() {
    for (int k = 0; k < ileWarstw; ++k)
        layers[static_cast<std::size_t>(k)] = std::make_unique<TZBufferLayer>();
}

TZBufferLayer* TZBuffer::layerAt(int layer) const {
    if (layer < 0 || layer >= ileWarstw || layer >= kLayerSlots) return nullptr;
    return layers[static_cast<std::size_t>(layer)].get();
}

// No blend mode is passed in: the item keeps its default bb, which a caller can change on the
// returned item before the layer is drawn.
std::shared_ptr<TZBufferItem> TZBuffer::addImage(int layer, const plat::PictureRef& picture, int zHint, int x,
                                                 int y, int hx, int hy, int simple, float alpha, int r, int g,
                                                 int b, float rotation, float scaleX, float scaleY,
                                                 int frame) {
    TZBufferLayer* l = layerAt(layer);
    if (!l) return nullptr;
    auto it = std::make_shared<TZBufferItem>();
    it->simple = simple;
    it->img = picture;
    it->x = x;
    it->y = y;
    // Exact in double for every int position and hint (the smallest hint's magnitude too).
    const long long row = (zHint < 0 && y >= 0) ? -static_cast<long long>(zHint) : y;
    // The row weighs a whole screen width, so lower pictures come later and cover higher ones, and
    // x decides within a row. x 5, handle 3 and row 10 give 10 * SCREEN_WIDTH + 8.
    it->z = static_cast<long long>(std::trunc(static_cast<double>(x) + plat::handleX(picture) +
                                              static_cast<double>(row) * SCREEN_WIDTH));
    it->frame = frame;
    it->a = alpha;
    it->sx = scaleX;
    it->sy = scaleY;
    it->rot = rotation;
    it->r = r;
    it->g = g;
    it->b = b;
    it->hx = hx;
    it->hy = hy;
    l->addLast(it);
    return it;
}

std::shared_ptr<TZBufferItem> TZBuffer::addObject(int layer, std::shared_ptr<void> object, int x, int y,
                                                  int z) {
    TZBufferLayer* l = layerAt(layer);
    if (!l) return nullptr;
    auto it = std::make_shared<TZBufferItem>();
    it->obj = std::move(object);
    it->x = x;
    it->y = y;
    // A z of 0 means "work it out from the position", so 0 can't be asked for as a key of its own.
    it->z = z != 0 ? z : static_cast<long long>(y) * SCREEN_WIDTH + x;
    l->addLast(it);
    return it;
}

void TZBuffer::clearAllLayers() {
    for (int k = 0; k < ileWarstw; ++k)
        if (TZBufferLayer* l = layerAt(k)) l->clear();
}

void TZBuffer::sortAllLayers() {
    for (int k = 0; k < ileWarstw; ++k) sortLayer(k);
}

// Comparing instead of subtracting can't overflow for keys far apart; keys 5 and 9 give 0 - 1 =
// -1, so a comes first.
int TZBuffer::sortZBuffer(const TZBufferItem& a, const TZBufferItem& b) { return (a.z > b.z) - (a.z < b.z); }

void TZBuffer::sortLayer(int layer) {
    if (TZBufferLayer* l = layerAt(layer))
        l->sort([](const std::shared_ptr<TZBufferItem>& a, const std::shared_ptr<TZBufferItem>& b) {
            return sortZBuffer(*a, *b) < 0;
        });
}

void TZBuffer::drawAllLayers() {
    sortAllLayers();
    plat::setBlend(plat::Blend::Alpha);
    for (int k = 0; k < ileWarstw; ++k) drawLayer(k, 1);
    clearAllLayers();
}

// Draws in the order the layer has and empties it; a caller drawing a single layer has to call
// sortLayer first to get depth order.
void TZBuffer::drawLayer(int layer, int) {
    TZBufferLayer* l = layerAt(layer);
    if (!l) return;
    plat::setAlpha(1.f);
    plat::setRotation(0.f);
    plat::setScale(1.f, 1.f);
    plat::setColor(255, 255, 255);
    l->forEach([](const std::shared_ptr<TZBufferItem>& it) {
        if (!it->img) return;  // only pictures are drawn
        plat::setBlend(it->bb);
        plat::setAlpha(it->a);
        plat::setScale(it->sx, it->sy);
        plat::setRotation(it->rot);
        plat::setColor(it->r, it->g, it->b);
        // Frame -1 draws frame 0 about the item's own handle hx, hy. The handle belongs to the
        // picture, which other items may share, so it is put back afterwards, cut to whole
        // numbers.
        if (it->frame == -1) {
            const float ohx = static_cast<float>(plat::truncToInt(plat::handleX(it->img)));
            const float ohy = static_cast<float>(plat::truncToInt(plat::handleY(it->img)));
            plat::setHandle(it->img, static_cast<float>(it->hx), static_cast<float>(it->hy));
            plat::drawImage(it->img, static_cast<float>(it->x), static_cast<float>(it->y), 0);
            plat::setHandle(it->img, ohx, ohy);
        } else {
            plat::drawImage(it->img, static_cast<float>(it->x), static_cast<float>(it->y), it->frame);
        }
    });
    l->clear();
}

int TZBuffer::markOverlapping() { return 0; }
