#include "gui/posix/cairo_surface.h"

#include "gui/cbitmap.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A bitmap as premultiplied ARGB rows, opaque and with pure white
// see-through. It is shared by every frame that draws the bitmap, possibly on
// different threads, so it is only read after it is made: each draw wraps the
// rows in a cairo surface of its own.
class CairoImage : public NativeImage {
public:
    explicit CairoImage(const CBitmap& bitmap)
        : width(bitmap.getWidth()), height(bitmap.getHeight()),
          stride(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width)),
          opaque(makeRows(bitmap, false)), keyed(makeRows(bitmap, true)) {}

    // A new surface over one of the two forms; the caller destroys it.
    cairo_surface_t* surface(bool whiteIsTransparent) const {
        const std::vector<std::uint32_t>& rows = whiteIsTransparent ? keyed : opaque;
        // cairo takes the data as writable, but a source surface is only read.
        auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(rows.data()));
        return cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width, height,
                                                   stride);
    }

private:
    std::vector<std::uint32_t> makeRows(const CBitmap& bitmap, bool whiteIsTransparent) const {
        const std::size_t rowLength = static_cast<std::size_t>(stride) / sizeof(std::uint32_t);
        std::vector<std::uint32_t> rows(rowLength * static_cast<std::size_t>(height));
        const auto& rgb = bitmap.getPixels();
        for (int y = 0; y < height; ++y) {
            std::uint32_t* row = rows.data() + static_cast<std::size_t>(y) * rowLength;
            for (int x = 0; x < width; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
                const std::uint32_t r = rgb[i];
                const std::uint32_t g = rgb[i + 1];
                const std::uint32_t b = rgb[i + 2];
                const bool clear = whiteIsTransparent && r == 255 && g == 255 && b == 255;
                // Premultiplied ARGB: a see-through pixel is all zero.
                row[x] = clear ? 0u : (0xFFu << 24) | (r << 16) | (g << 8) | b;
            }
        }
        return rows;
    }

    int width;
    int height;
    int stride;
    std::vector<std::uint32_t> opaque;
    std::vector<std::uint32_t> keyed;
};

// The module's copy of bitmap, made on its first draw. Null only if a copy of
// another type is attached (one backend per build makes that impossible).
const CairoImage* imageOf(const CBitmap& bitmap) {
    if (auto* image = dynamic_cast<const CairoImage*>(bitmap.getNativeImage())) {
        return image;
    }
    // Two threads may race here; both then use whichever copy came first.
    return dynamic_cast<const CairoImage*>(
        bitmap.shareNativeImage(std::make_unique<CairoImage>(bitmap)));
}

void setColour(cairo_t* cr, CColor colour) {
    cairo_set_source_rgba(cr, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0,
                          colour.alpha / 255.0);
}

} // namespace

const char* cairoFamilyFor(const char* family) {
    if (family == nullptr || std::strcmp(family, "Arial") == 0) {
        return "Liberation Sans";
    }
    return family;
}

void CairoSurface::fillRect(const CRect& rect, CColor colour) {
    if (rect.isEmpty()) {
        return;
    }
    cairo_save(cr);
    setColour(cr, colour);
    cairo_rectangle(cr, rect.left, rect.top, rect.width(), rect.height());
    cairo_fill(cr);
    cairo_restore(cr);
}

void CairoSurface::drawBitmap(const CBitmap& bitmap, const CRect& dest, CPoint sourceOffset,
                              bool whiteIsTransparent) {
    if (bitmap.getWidth() <= 0 || bitmap.getHeight() <= 0 || dest.isEmpty()) {
        return;
    }
    // Only the part of dest that the bitmap covers from sourceOffset on.
    const CRect source{0, 0, bitmap.getWidth(), bitmap.getHeight()};
    const CRect covered =
        source.offset(dest.left - sourceOffset.x, dest.top - sourceOffset.y).intersected(dest);
    if (covered.isEmpty()) {
        return;
    }
    const CairoImage* shared = imageOf(bitmap);
    if (shared == nullptr) {
        return;
    }
    cairo_surface_t* image = shared->surface(whiteIsTransparent);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image); // out of memory: skip it, keep the context usable
        return;
    }
    cairo_save(cr);
    cairo_set_source_surface(cr, image, dest.left - sourceOffset.x, dest.top - sourceOffset.y);
    cairo_surface_destroy(image); // the source pattern holds it until the restore
    cairo_rectangle(cr, covered.left, covered.top, covered.width(), covered.height());
    cairo_fill(cr);
    cairo_restore(cr);
}

void CairoSurface::drawText(const char* text, const CRect& rect, const CFontDesc& font,
                            CColor colour, CHoriTxtAlign align) {
    if (text == nullptr || text[0] == '\0' || rect.isEmpty()) {
        return;
    }
    cairo_save(cr);
    cairo_rectangle(cr, rect.left, rect.top, rect.width(), rect.height());
    cairo_clip(cr);
    cairo_select_font_face(cr, cairoFamilyFor(font.family), CAIRO_FONT_SLANT_NORMAL,
                           font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, font.height);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);

    cairo_font_extents_t fontExtents;
    cairo_font_extents(cr, &fontExtents);
    cairo_text_extents_t textExtents;
    cairo_text_extents(cr, text, &textExtents);

    double x = rect.left;
    if (align == kCenterText) {
        x = rect.left + (rect.width() - textExtents.x_advance) / 2.0;
    } else if (align == kRightText) {
        x = rect.right - textExtents.x_advance;
    }
    // The line's cell (ascent + descent) centred in the rectangle, on whole pixels.
    const double cell = fontExtents.ascent + fontExtents.descent;
    const double baseline = rect.top + (rect.height() - cell) / 2.0 + fontExtents.ascent;
    cairo_move_to(cr, static_cast<int>(x + 0.5), static_cast<int>(baseline + 0.5));
    setColour(cr, colour);
    cairo_show_text(cr, text);
    cairo_restore(cr);
}
