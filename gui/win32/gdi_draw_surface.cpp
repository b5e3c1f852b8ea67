#include "gui/win32/gdi_draw_surface.h"

#include "gui/cbitmap.h"

#include <cstddef>
#include <cstdint>

namespace {

COLORREF colorRef(CColor colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

RECT toRect(const CRect& rect) {
    return RECT{rect.left, rect.top, rect.right, rect.bottom};
}

} // namespace

GdiDrawSurface::GdiDrawSurface(int width, int height) : backBuffer(width, height) {
    if (isValid()) {
        SetBkMode(backBuffer.dc(), TRANSPARENT);
    }
}

GdiDrawSurface::~GdiDrawSurface() {
    for (auto& entry : fonts) {
        DeleteObject(entry.second);
    }
}

void GdiDrawSurface::fillRect(const CRect& rect, CColor colour) {
    const CRect area = rect.intersected(CRect{0, 0, width(), height()});
    if (!isValid() || area.isEmpty() || colour.alpha == 0) {
        return;
    }
    if (colour.alpha != 255) {
        blendRect(area, colour);
        return;
    }
    HBRUSH brush = CreateSolidBrush(colorRef(colour));
    const RECT target = toRect(area);
    FillRect(backBuffer.dc(), &target, brush);
    DeleteObject(brush);
}

// GDI has no translucent fill; the DIB's pixels are blended in place.
void GdiDrawSurface::blendRect(const CRect& area, CColor colour) {
    GdiFlush();
    const unsigned alpha = colour.alpha;
    const unsigned keep = 255 - alpha;
    auto mix = [&](std::uint32_t under, unsigned over) {
        return (under * keep + over * alpha + 127) / 255;
    };
    for (int y = area.top; y < area.bottom; ++y) {
        std::uint32_t* row = backBuffer.pixels() + static_cast<std::size_t>(y) * width();
        for (int x = area.left; x < area.right; ++x) {
            const std::uint32_t p = row[x];
            row[x] = (mix((p >> 16) & 0xff, colour.red) << 16) |
                     (mix((p >> 8) & 0xff, colour.green) << 8) | mix(p & 0xff, colour.blue);
        }
    }
}

// The pixels are copied straight from the module's shared decoded bitmap
// into the back buffer: nothing per bitmap (no DIB, no device context) is
// kept, and frames on different threads can read one bitmap at once. The
// result is what BitBlt (SRCCOPY) or TransparentBlt with white as the key
// would give.
void GdiDrawSurface::drawBitmap(const CBitmap& bitmap, const CRect& dest, CPoint sourceOffset,
                                bool whiteIsTransparent) {
    if (!isValid() || bitmap.getWidth() <= 0 || bitmap.getHeight() <= 0) {
        return;
    }
    // The part of dest that the source covers, within the back buffer.
    const CRect source{0, 0, bitmap.getWidth(), bitmap.getHeight()};
    const CRect covered = source.offset(dest.left - sourceOffset.x, dest.top - sourceOffset.y)
                              .intersected(dest)
                              .intersected(CRect{0, 0, width(), height()});
    if (covered.isEmpty()) {
        return;
    }
    GdiFlush(); // GDI's pending drawing lands before the pixels are written
    const auto& rgb = bitmap.getPixels();
    const std::size_t bitmapWidth = static_cast<std::size_t>(bitmap.getWidth());
    for (int y = covered.top; y < covered.bottom; ++y) {
        const std::size_t sourceRow = static_cast<std::size_t>(y - dest.top + sourceOffset.y);
        const std::uint8_t* from =
            rgb.data() + (sourceRow * bitmapWidth +
                          static_cast<std::size_t>(covered.left - dest.left + sourceOffset.x)) *
                             3;
        std::uint32_t* to = backBuffer.pixels() + static_cast<std::size_t>(y) * width();
        for (int x = covered.left; x < covered.right; ++x, from += 3) {
            const std::uint32_t colour = (std::uint32_t{from[0]} << 16) |
                                         (std::uint32_t{from[1]} << 8) | std::uint32_t{from[2]};
            if (!whiteIsTransparent || colour != 0xFFFFFFu) {
                to[x] = colour;
            }
        }
    }
}

HFONT GdiDrawSurface::fontFor(const CFontDesc& font) {
    const std::string family = font.family != nullptr ? font.family : "Arial";
    const auto key = std::make_tuple(family, font.height, font.bold);
    auto found = fonts.find(key);
    if (found != fonts.end()) {
        return found->second;
    }
    // A negative height asks for the character height, not the cell height.
    HFONT made = CreateFontA(-font.height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                             FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, family.c_str());
    fonts.emplace(key, made);
    return made;
}

void GdiDrawSurface::drawText(const char* text, const CRect& rect, const CFontDesc& font,
                              CColor colour, CHoriTxtAlign align) {
    if (!isValid() || text == nullptr || rect.isEmpty()) {
        return;
    }
    HFONT handle = fontFor(font);
    HGDIOBJ previousFont = handle != nullptr ? SelectObject(backBuffer.dc(), handle) : nullptr;
    SetTextColor(backBuffer.dc(), colorRef(colour));
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    format |= align == kLeftText ? DT_LEFT : align == kRightText ? DT_RIGHT : DT_CENTER;
    RECT target = toRect(rect);
    DrawTextA(backBuffer.dc(), text, -1, &target, format); // clips to target
    if (previousFont != nullptr) {
        SelectObject(backBuffer.dc(), previousFont);
    }
}

std::uint32_t GdiDrawSurface::pixelAt(int x, int y) {
    if (!isValid() || x < 0 || y < 0 || x >= width() || y >= height()) {
        return 0;
    }
    GdiFlush();
    return backBuffer.pixels()[static_cast<std::size_t>(y) * width() + x] & 0xffffffu;
}
