// The committed panel bitmaps: format, sizes, named colours, and that the pictures fit
// together the way the editor places them on the panel.
#include "resources/bmp_image.h"
#include "resources/panel_geometry.h"
#include "tests/resources/resources_files.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Reads 32 bits little-endian. The top byte is widened to uint32 first, so its shift by 24 happens
// in unsigned arithmetic.
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}
std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Channels are held as int, so sums and offsets such as b + 80 cannot wrap at 255.
struct Pixel {
    int r, g, b;
    bool operator==(const Pixel&) const = default;
};

// Reads three consecutive bytes as r, g, b from a buffer packed at width * 3 bytes per row. There
// is no bounds check, so x and y must lie inside the image.
Pixel pixelAt(const BmpImage& image, int x, int y) {
    const std::uint8_t* p = image.rgb.data() + (static_cast<std::size_t>(y) * image.width + x) * 3;
    return {p[0], p[1], p[2]};
}

// A decode failure is recorded but does not stop the test, which then goes on with a
// default-constructed image.
BmpImage load(int id) {
    const std::vector<std::uint8_t> bytes = readFileBytes(committedBitmap(id));
    BmpImage image;
    EXPECT_TRUE(decodeBmp(bytes.data(), bytes.size(), image)) << id;
    return image;
}

// Mean brightness of rows [top, bottom).
double meanBrightness(const BmpImage& image, int top, int bottom) {
    double sum = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Pixel p = pixelAt(image, x, y);
            // These are the Rec. 601 luma weights, so pure white sums to 255 per pixel.
            sum += 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
        }
    // The divisor is the pixel count of the rows, so callers need top < bottom.
    return sum / ((bottom - top) * image.width);
}

// True when the w x h block at (ax, ay) of a equals the one at (bx, by) of b.
bool sameBlock(const BmpImage& a, int ax, int ay, const BmpImage& b, int bx, int by, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!(pixelAt(a, ax + x, ay + y) == pixelAt(b, bx + x, by + y)))
                return false;
    return true;
}

constexpr Pixel kWhite{255, 255, 255};

struct Expected {
    int id, width, height;
};
constexpr std::array<Expected, 8> kSizes{{{101, 17, 22},
                                          {102, 31, 30},
                                          {103, 440, 210},
                                          {104, 15, 97},
                                          {105, 14, 8},
                                          {106, 15, 30},
                                          {107, 7, 100},
                                          {108, 14, 8}}};

TEST(CommittedBitmaps, AreUncompressed24BitFilesOfTheirSize) {
    for (const Expected& e : kSizes) {
        SCOPED_TRACE(e.id);
        const std::vector<std::uint8_t> b = readFileBytes(committedBitmap(e.id));
        ASSERT_GE(b.size(), 54u);
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        EXPECT_EQ(u32(b, 2), b.size()); // file size field
        EXPECT_EQ(u32(b, 10), 54u);     // pixels right after the headers
        EXPECT_EQ(u32(b, 14), 40u);     // BITMAPINFOHEADER
        EXPECT_EQ(u32(b, 18), static_cast<std::uint32_t>(e.width));
        EXPECT_EQ(u32(b, 22), static_cast<std::uint32_t>(e.height)); // positive: bottom-up
        EXPECT_EQ(u16(b, 26), 1);                                    // planes
        EXPECT_EQ(u16(b, 28), 24);                                   // bits per pixel
        EXPECT_EQ(u32(b, 30), 0u);                                   // BI_RGB
        // Each row is padded to a multiple of 4 bytes: width 17 needs 51 bytes and gets a 52-byte
        // stride, so a 17 x 22 file has 54 + 52 * 22 = 1198 bytes.
        const std::size_t stride = (e.width * 3 + 3) / 4 * 4;
        EXPECT_EQ(b.size(), 54 + stride * e.height);
        const BmpImage image = load(e.id);
        EXPECT_EQ(image.width, e.width);
        EXPECT_EQ(image.height, e.height);
    }
}

// Every pixel must match the colour exactly; ASSERT_EQ stops at the first pixel that differs.
TEST(CommittedBitmaps, StepHandlesAreSolidGreenAndGrey) {
    const std::pair<int, Pixel> handles[] = {{105, {172, 210, 57}}, {108, {128, 128, 128}}};
    for (const auto& [id, colour] : handles) {
        const BmpImage image = load(id);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                ASSERT_EQ(pixelAt(image, x, y), colour) << id << " at " << x << "," << y;
    }
}

TEST(CommittedBitmaps, KnobIsWhiteOnlyOutsideItsOval) {
    const BmpImage knob = load(101);
    // These are the four corners of the 17 x 22 knob.
    for (auto [x, y] : {std::pair{0, 0}, {16, 0}, {0, 21}, {16, 21}})
        EXPECT_EQ(pixelAt(knob, x, y), kWhite) << x << "," << y;
    // The oval's axes run through the whole bitmap; no pixel on them may read as
    // transparent, or the slot would show through the knob.
    for (int x = 0; x < knob.width; ++x)
        EXPECT_NE(pixelAt(knob, x, 11), kWhite) << x;
    // Column 8 is the middle of 17 columns, as row 11 is the middle of 22 rows.
    for (int y = 0; y < knob.height; ++y)
        EXPECT_NE(pixelAt(knob, 8, y), kWhite) << y;
    // Blue dominates in the body.
    const Pixel centre = pixelAt(knob, 8, 6);
    EXPECT_GT(centre.b, centre.r + 40);
    EXPECT_GT(centre.b, centre.g);
}

TEST(CommittedBitmaps, SwitchesShowOffAboveOnBelow) {
    for (int id : {102, 106}) {
        const BmpImage image = load(id);
        // Both switches are 30 rows high, so half is 15 and the sampled "on" pixel sits at row 22,
        // the middle of the lower half. The lower half must be more than 20 brighter on average.
        const int half = image.height / 2;
        EXPECT_LT(meanBrightness(image, 0, half) + 20, meanBrightness(image, half, image.height))
            << id;
        const Pixel on = pixelAt(image, image.width / 2, half + half / 2);
        EXPECT_GT(on.g, on.r) << id;
        EXPECT_GT(on.g, on.b + 80) << id;
    }
}

TEST(CommittedBitmaps, SlotHasBlueBorderAndDarkInside) {
    const BmpImage slot = load(107);
    // At row 50 of the 7-wide slot, column 0 is the edge and column 3 the middle.
    const Pixel border = pixelAt(slot, 0, 50);
    const Pixel inside = pixelAt(slot, 3, 50);
    EXPECT_GT(border.b, border.r + 60);
    EXPECT_LT(inside.r + inside.g + inside.b, 3 * 40);
}

// The panel under the controls: each picture matches the background it covers where the
// editor places the control, so nothing changes when a control first draws, and the three
// large sliders, which all show the first slot behind their knob, find identical slots.
TEST(CommittedBitmaps, PanelMatchesTheControlsPlacedOnIt) {
    const BmpImage panelImage = load(103);
    const BmpImage column = load(104);
    const BmpImage legato = load(106);
    const BmpImage declick = load(102);
    const BmpImage slot = load(107);
    // The column bitmap is compared whole, while the legato bitmap is compared over the size of
    // the switch's rectangle.
    for (int i = 0; i < panel::kSteps; ++i) {
        const panel::Rect step = panel::stepSlider(i);
        const panel::Rect legatoSwitch = panel::legatoSwitch(i);
        EXPECT_TRUE(
            sameBlock(panelImage, step.left, step.top, column, 0, 0, column.width, column.height))
            << "column " << i;
        EXPECT_TRUE(sameBlock(panelImage, legatoSwitch.left, legatoSwitch.top, legato, 0, 0,
                              legatoSwitch.width(), legatoSwitch.height()))
            << "legato " << i;
    }
    const panel::Rect declickSwitch = panel::kDeclickSwitch;
    EXPECT_TRUE(sameBlock(panelImage, declickSwitch.left, declickSwitch.top, declick, 0, 0,
                          declickSwitch.width(), declickSwitch.height()));
    // Each slider's area is checked against the first slider's area of the same panel image. The
    // slot bitmap must appear at slotLeft(j), starting from the slider's top row.
    const panel::Rect first = panel::largeSlider(0);
    for (int j = 0; j < panel::kLargeSliders; ++j) {
        const panel::Rect slider = panel::largeSlider(j);
        EXPECT_TRUE(sameBlock(panelImage, slider.left, slider.top, panelImage, first.left,
                              first.top, slider.width(), slider.height()))
            << "slider " << j;
        EXPECT_TRUE(sameBlock(panelImage, panel::slotLeft(j), slider.top, slot, 0, 0, slot.width,
                              slot.height))
            << "slot " << j;
    }
}

TEST(CommittedBitmaps, StepColumnsKeepTheGridLineClearOfTheHandle) {
    const BmpImage column = load(104);
    // Column 0 holds the grid line and column 7 the well beside it. Their summed channels must
    // differ by more than 30, and the line must be identical on every row.
    const Pixel line = pixelAt(column, 0, 40);
    const Pixel well = pixelAt(column, 7, 40);
    EXPECT_GT(line.r + line.g + line.b, well.r + well.g + well.b + 30);
    for (int y = 0; y < column.height; ++y)
        EXPECT_EQ(pixelAt(column, 0, y), line) << y;
}

TEST(CommittedBitmaps, ValueBoxesAndMenusArePaintedBlack) {
    const BmpImage panelImage = load(103);
    const panel::Rect boxes[] = {panel::valueBox(0), panel::valueBox(1), panel::valueBox(2),
                                 panel::kStepMenu, panel::kNoteMenu};
    // Rectangles are half-open, covering left to right - 1 and top to bottom - 1. ASSERT_EQ stops
    // at the first pixel that is not black.
    for (const panel::Rect& box : boxes)
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                ASSERT_EQ(pixelAt(panelImage, x, y), (Pixel{0, 0, 0})) << x << "," << y;
}

} // namespace
