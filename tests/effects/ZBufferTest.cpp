// Layered drawing: keys, stable order, emptying, the queued handle and the item's state.
#include <climits>

#include "EffectsFixture.h"
#include "framework/TZBuffer.h"
#include "platform/Draw.h"

namespace {

using fx::Effects;

// Every pixel is opaque white. The tests care only about the size, from which the handle and so
// the sort key follow.
plat::PictureRef picture(int w, int h) {
    plat::Pixmap pm;
    pm.w = w;
    pm.h = h;
    pm.rgba.assign(static_cast<std::size_t>(w * h), 0xFFFFFFFFu);
    return plat::pictureFromPixmap(pm);
}

// Fills in neutral drawing values and passes y * 800 + x as the hint. That hint is not the key
// itself: the item's z also includes the picture's handle.
std::shared_ptr<TZBufferItem> queue(TZBuffer& zb, int layer, const plat::PictureRef& p, int x, int y,
                                    int frame = 0) {
    return zb.addImage(layer, p, y * 800 + x, x, y, 0, 0, 0, 1.f, 255, 255, 255, 0.f, 1.f, 1.f, frame);
}

TEST_F(Effects, LowerItemsGetLargerKeysAndEqualKeysKeepTheirOrder) {
    TZBuffer zb;
    auto pic = picture(10, 10);
    // Centring the handle of a 10 pixel picture gives the 5 that appears in each expected key
    // below.
    plat::midHandle(pic);
    auto high = queue(zb, 2, pic, 100, 300);
    auto low = queue(zb, 2, pic, 50, 301);
    EXPECT_EQ(high->z, 100 + 5 + 300 * 800);  // x + the picture's handle + row x 800
    // The keys are 240105 and 240855. One row weighs 800, so the item a row lower comes later
    // although its x is 50 smaller.
    EXPECT_EQ(low->z, 50 + 5 + 301 * 800);
    // The row comes from a negative hint only while y is not negative.
    EXPECT_EQ(zb.addImage(0, pic, -7, 10, 20, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0)->z, 10 + 5 + 7 * 800);
    // With y = -20 the hint is ignored and the row is -20, giving -15985. The same hint with y =
    // 20 gives row 7 and a key of 5615.
    EXPECT_EQ(zb.addImage(0, pic, -7, 10, -20, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0)->z, 10 + 5 - 20 * 800);

    // Queued in reverse, then sorted: the low one is drawn last (on top).
    TZBuffer zb2;
    auto a = queue(zb2, 1, pic, 50, 301);
    auto b = queue(zb2, 1, pic, 100, 300);
    auto c1 = queue(zb2, 1, pic, 7, 7);
    auto c2 = queue(zb2, 1, pic, 7, 7);
    // Red serves as a name tag here: it does not affect the key, and it comes back in the recorded
    // draw commands, so two items with equal keys can be told apart.
    c1->r = 1;
    c2->r = 2;
    zb2.sortLayer(1);
    const auto cmds = fx::imagesDrawnBy([&] { zb2.drawLayer(1, 0); });
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[0].state.r, 1);  // equal keys in queueing order
    EXPECT_EQ(cmds[1].state.r, 2);
    EXPECT_FLOAT_EQ(cmds[2].x, 100.f);
    EXPECT_FLOAT_EQ(cmds[3].x, 50.f);
    // A positive result means the first item belongs after the second, and so is drawn over it.
    EXPECT_GT(TZBuffer::sortZBuffer(*a, *b), 0);
}

// Keys at the ends of the int range: the hint's magnitude and the key are exact, and keys far
// apart still sort in order.
TEST_F(Effects, ExtremeKeysAreExactAndCompareInOrder) {
    TZBuffer zb;
    auto pic = picture(10, 10);
    // The handle is widened to 64 bits so that the sums below are worked out in long long and not
    // in int.
    const long long h = static_cast<long long>(plat::handleX(pic));
    auto far = zb.addImage(0, pic, INT_MIN, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0);
    // The magnitude of INT_MIN is 2147483648, one more than an int can hold, so the hint has to be
    // widened before its sign is dropped.
    EXPECT_EQ(far->z, h + 2147483648LL * 800);
    auto high = zb.addImage(0, pic, 0, INT_MAX, INT_MAX, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0);
    EXPECT_EQ(high->z, 2147483647LL + h + 2147483647LL * 800);
    auto low = zb.addImage(0, pic, 0, INT_MIN, INT_MIN, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0);
    EXPECT_EQ(low->z, -2147483648LL + h - 2147483648LL * 800);
    // These keys are about 3.4 million million apart. A difference cut down to int could lose its
    // sign, which is why order is checked in both directions.
    EXPECT_GT(TZBuffer::sortZBuffer(*high, *low), 0);
    EXPECT_LT(TZBuffer::sortZBuffer(*low, *high), 0);
    EXPECT_EQ(TZBuffer::sortZBuffer(*high, *high), 0);
    zb.sortLayer(0);
    // The three were queued as far, high, low. Sorting has to bring low to the front and leave far
    // in the middle, just under high.
    EXPECT_EQ(zb.layers[0]->first(), low);
    EXPECT_EQ(zb.layers[0]->last(), high);
}

TEST_F(Effects, ALayerIsEmptyAfterItIsDrawnAndOnlyPicturesDraw) {
    TZBuffer zb;
    auto pic = picture(4, 4);
    queue(zb, 3, pic, 1, 1);
    // An object that is not a picture gets a key too, 2 * 800 + 1 = 1601, without a handle part.
    // It produces no draw command, yet drawing the layer removes it like the picture.
    zb.addObject(3, std::make_shared<int>(5), 1, 2, 0);
    EXPECT_EQ(zb.layers[3]->last()->z, 2 * 800 + 1);
    EXPECT_EQ(fx::imagesDrawnBy([&] { zb.drawLayer(3); }).size(), 1u);
    EXPECT_EQ(zb.layers[3]->count(), 0);
    EXPECT_TRUE(fx::imagesDrawnBy([&] { zb.drawLayer(3); }).empty());
    // Layers outside 0..7 take nothing.
    EXPECT_FALSE(queue(zb, 8, pic, 0, 0));
    // A refused item comes back as a null pointer, so a caller must test the result before using
    // it when the layer may be out of range.
    EXPECT_FALSE(queue(zb, -1, pic, 0, 0));
    zb.drawLayer(9);
    // Slot 8 can be indexed but holds no list, so code that walks the layers has to stop at the
    // layer count and not at the size of the container.
    EXPECT_FALSE(zb.layers[8]);
    EXPECT_EQ(zb.markOverlapping(), 0);
}

TEST_F(Effects, AnItemOfFrameMinusOneUsesItsOwnHandleAndThePictureKeepsItsHandleRounded) {
    TZBuffer zb;
    auto pic = picture(9, 9);
    // Fractions are chosen on purpose: 2.75 comes back as 2, which shows that the restored handle
    // is cut to whole units and not rounded to the nearest.
    plat::setHandle(pic, 4.5f, 2.75f);
    auto it = zb.addImage(0, pic, 0, 30, 40, 1, 2, 0, 0.5f, 10, 20, 30, 45.f, 2.f, 3.f, -1);
    // addImage has no blend argument, so the blend is set on the returned item. It works because
    // the item's state is read only when the layer is drawn.
    it->bb = 4;
    const auto cmds = fx::imagesDrawnBy([&] { zb.drawLayer(0); });
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_FLOAT_EQ(cmds[0].handleX, 1.f);
    EXPECT_FLOAT_EQ(cmds[0].handleY, 2.f);
    // Frame -1 only says that the item's own handle 1, 2 applies; the picture itself is drawn with
    // frame 0.
    EXPECT_EQ(cmds[0].frame, 0);
    EXPECT_EQ(cmds[0].state.blend, 4);
    EXPECT_FLOAT_EQ(cmds[0].state.alpha, 0.5f);
    EXPECT_FLOAT_EQ(cmds[0].state.sx, 2.f);
    EXPECT_FLOAT_EQ(cmds[0].state.sy, 3.f);
    EXPECT_FLOAT_EQ(cmds[0].state.rotation, 45.f);
    EXPECT_EQ(cmds[0].state.r, 10);
    EXPECT_EQ(cmds[0].state.g, 20);
    EXPECT_EQ(cmds[0].state.b, 30);
    EXPECT_FLOAT_EQ(plat::handleX(pic), 4.f);  // restored, in whole units
    EXPECT_FLOAT_EQ(plat::handleY(pic), 2.f);
}

TEST_F(Effects, DrawAllLayersSortsDrawsInLayerOrderAndClears) {
    TZBuffer zb;
    auto pic = picture(4, 4);
    // Layer 5 is queued first and row 200 before row 100, so queueing order alone would give 5, 0,
    // 1. Sorting inside the layers and walking them upwards gives 1, 0, 5.
    queue(zb, 5, pic, 1, 100)->r = 5;
    queue(zb, 0, pic, 1, 200)->r = 0;
    queue(zb, 0, pic, 1, 100)->r = 1;
    const auto cmds = fx::imagesDrawnBy([&] { zb.drawAllLayers(); });
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].state.r, 1);
    EXPECT_EQ(cmds[1].state.r, 0);
    EXPECT_EQ(cmds[2].state.r, 5);
    for (int k = 0; k < zb.ileWarstw; ++k) EXPECT_EQ(zb.layers[static_cast<std::size_t>(k)]->count(), 0);
}

}  // namespace
