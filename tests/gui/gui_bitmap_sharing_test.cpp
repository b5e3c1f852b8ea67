// Bitmaps decoded once per module: every CBitmap of a number shares one copy
// of the pixels and one drawing copy, also when threads load and draw them at
// the same time.
#include "gui/bitmap_cache.h"
#include "gui/cbitmap.h"
#include "gui/posix/cairo_surface.h"

#include <cairo.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>
#include <vector>

namespace {

constexpr int kPanelBitmaps[] = {101, 102, 103, 104, 105, 106, 107, 108};

// Holds one reference for the test's duration.
struct Held {
    explicit Held(int id) : bitmap(new CBitmap(id)) {}
    ~Held() { bitmap->forget(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    CBitmap* operator->() const { return bitmap; }
    CBitmap* bitmap;
};

TEST(BitmapSharing, BitmapsOfOneNumberShareTheirPixelsAndDecodeOnce) {
    for (int id : kPanelBitmaps) {
        Held first(id);
        const std::uint64_t decodesBefore = bitmapDecodeCount();
        Held second(id);
        ASSERT_GT(first->getWidth(), 0) << id;
        EXPECT_EQ(&first->getPixels(), &second->getPixels()) << id;
        EXPECT_EQ(second->getWidth(), first->getWidth()) << id;
        EXPECT_EQ(second->getHeight(), first->getHeight()) << id;
        // Each CBitmap still counts its own references.
        EXPECT_EQ(first->referenceCount(), 1);
        EXPECT_EQ(second->referenceCount(), 1);
        EXPECT_EQ(bitmapDecodeCount(), decodesBefore) << id;
    }
    Held knob(101);
    Held handle(105);
    EXPECT_NE(&knob->getPixels(), &handle->getPixels());
}

TEST(BitmapSharing, PixelsOutliveEveryCBitmapUntilTheModuleUnloads) {
    const std::uint64_t decodesBefore = bitmapDecodeCount();
    for (int round = 0; round < 3; ++round) {
        for (int id : kPanelBitmaps) {
            Held bitmap(id);
            ASSERT_GT(bitmap->getWidth(), 0);
        }
    }
    // At most the first round decodes (another test may have been first).
    EXPECT_LE(bitmapDecodeCount() - decodesBefore, std::size(kPanelBitmaps));
    const std::uint64_t afterFirstRounds = bitmapDecodeCount();
    for (int id : kPanelBitmaps) {
        Held bitmap(id);
    }
    EXPECT_EQ(bitmapDecodeCount(), afterFirstRounds);
}

TEST(BitmapSharing, MissingNumbersAreEmptyAndTriedAgain) {
    for (int missing : {0, 100, 109, -1, 999}) {
        const std::uint64_t decodesBefore = bitmapDecodeCount();
        Held none(missing);
        EXPECT_EQ(none->getWidth(), 0);
        EXPECT_EQ(none->getHeight(), 0);
        EXPECT_TRUE(none->getPixels().empty());
        Held again(missing);
        EXPECT_EQ(again->getWidth(), 0);
        EXPECT_EQ(bitmapDecodeCount() - decodesBefore, 2u) << missing;
    }
}

// A 440 x 210 drawing target of one thread.
struct Canvas {
    Canvas()
        : image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 440, 210)), cr(cairo_create(image)),
          surface(cr) {}
    ~Canvas() {
        cairo_destroy(cr);
        cairo_surface_destroy(image);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    std::uint32_t pixel(int x, int y) {
        cairo_surface_flush(image);
        const unsigned char* row =
            cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
    }

    cairo_surface_t* image;
    cairo_t* cr;
    CairoSurface surface;
};

// Every panel bitmap, loaded, drawn whole (opaque and see-through by turns)
// and released, round after round.
void drawRounds(Canvas& canvas, int rounds) {
    for (int round = 0; round < rounds; ++round) {
        for (int id : kPanelBitmaps) {
            auto* bitmap = new CBitmap(id);
            const CRect whole{0, 0, bitmap->getWidth(), bitmap->getHeight()};
            canvas.surface.drawBitmap(*bitmap, whole, {}, (round + id) % 2 == 0);
            bitmap->forget();
        }
    }
}

// Threads that load, draw and release the same bitmaps at once, as editors of
// several instances on several UI threads would: one decode and one drawing
// copy per number, and every thread draws what one thread alone draws.
TEST(BitmapSharingThreads, ThreadsLoadAndDrawTheSameBitmapsAtOnce) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 20;
    const CPoint probes[] = {{1, 1}, {7, 4}, {40, 100}, {220, 150}, {330, 60}, {439, 209}};
    const std::uint64_t decodesBefore = bitmapDecodeCount();
    std::vector<std::vector<std::uint32_t>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            Canvas canvas;
            drawRounds(canvas, kRounds);
            for (CPoint p : probes) {
                seen[t].push_back(canvas.pixel(p.x, p.y));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_LE(bitmapDecodeCount() - decodesBefore, std::size(kPanelBitmaps));

    Canvas alone;
    drawRounds(alone, kRounds);
    std::vector<std::uint32_t> expected;
    for (CPoint p : probes) {
        expected.push_back(alone.pixel(p.x, p.y));
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(seen[t], expected) << "thread " << t;
    }
    // The background's own colour shows where nothing else covers it.
    Held background(103);
    const auto& rgb = background->getPixels();
    const std::size_t i = (static_cast<std::size_t>(209) * 440 + 439) * 3;
    EXPECT_EQ(expected.back(),
              (std::uint32_t{rgb[i]} << 16) | (std::uint32_t{rgb[i + 1]} << 8) | rgb[i + 2]);
    for (int id : kPanelBitmaps) {
        Held bitmap(id);
        EXPECT_NE(bitmap->getNativeImage(), nullptr) << "the drawing copy stays with the pixels";
    }
}

TEST(BitmapSharingThreads, TheDrawingCopyIsMadeOnceForAllBitmapsOfANumber) {
    Held first(104);
    Held second(104);
    Canvas canvas;
    canvas.surface.drawBitmap(*first.bitmap, {0, 0, 10, 10}, {}, false);
    NativeImage* copy = first->getNativeImage();
    ASSERT_NE(copy, nullptr);
    canvas.surface.drawBitmap(*second.bitmap, {0, 0, 10, 10}, {}, true);
    EXPECT_EQ(second->getNativeImage(), copy);
}

} // namespace
