/*
 * Backs a frame without a window: the frame draws through a CairoSurface into an RGB24 cairo
 * image, which resizing replaces while keeping the overlapping drawing. Pointer reads and pop-up
 * choices come from scripted queues, front first. Clicks reach the frame's sink either at once or
 * when pollEvents runs. Pixel reads and PNG writes flush the image first, so they see everything
 * drawn so far.
 */
#include "gui/posix/offscreen_window.h"

#include "gui/cframe.h"

#include <algorithm>

// The dynamic_cast gives null when the frame's backend is of another type.
OffscreenWindow* OffscreenWindow::of(const CFrame* frame) {
    return frame != nullptr ? dynamic_cast<OffscreenWindow*>(frame->getBackend()) : nullptr;
}

OffscreenWindow::OffscreenWindow(const CRect& size, FrameEventSink& sink) : sink(sink) {
    makeImage(size.width(), size.height());
}

// The CairoSurface only borrows cr, so it goes first, and the context goes before the image it
// draws on.
OffscreenWindow::~OffscreenWindow() {
    surface.reset();
    cairo_destroy(cr);
    cairo_surface_destroy(image);
}

void OffscreenWindow::makeImage(int width, int height) {
    // A zero or negative size still gets a valid (1x1 at least) image.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // RGB24 has no alpha. The black paint gives areas the old image does not cover a defined
    // colour: growing 100x50 to 80x80 keeps the top-left 80x50 and leaves the rest black.
    cairo_surface_t* next = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* nextCr = cairo_create(next);
    cairo_set_source_rgb(nextCr, 0, 0, 0);
    cairo_paint(nextCr);
    if (image != nullptr) {
        // Keep what was drawn where the sizes overlap.
        cairo_set_source_surface(nextCr, image, 0, 0);
        cairo_paint(nextCr);
        // The old surface, context and image are released only after their content has been
        // copied.
        surface.reset();
        cairo_destroy(cr);
        cairo_surface_destroy(image);
    }
    image = next;
    cr = nextCr;
    // A DrawSurface reference taken from beginDraw before a resize refers to the released surface
    // afterwards.
    surface = std::make_unique<CairoSurface>(cr);
}

DrawSurface& OffscreenWindow::beginDraw() {
    return *surface;
}

void OffscreenWindow::endDraw(const CRect& changed) {
    cairo_surface_flush(image);
    ++draws;
    lastArea = changed;
}

PointerState OffscreenWindow::readPointer() {
    // The last position is kept with no button held, so a click followed by an empty script reads
    // as a release at that same point.
    if (pointerScript.empty()) {
        lastPointer.buttons = 0;
        return lastPointer;
    }
    lastPointer = pointerScript.front();
    pointerScript.pop_front();
    return lastPointer;
}

int OffscreenWindow::choose(const std::vector<std::string>& entries, int current,
                            const CRect& /*anchor*/) {
    offeredEntries = entries;
    offeredCurrent = current;
    ++openings;
    // The entries, the current index and the count are recorded even when no choice is scripted.
    if (choiceScript.empty()) {
        return -1;
    }
    const int choice = choiceScript.front();
    choiceScript.pop_front();
    return choice;
}

bool OffscreenWindow::resize(int width, int height) {
    // Unlike makeImage, which clamps to 1, this refuses sizes of zero or less and keeps the
    // current image.
    if (width <= 0 || height <= 0) {
        return false;
    }
    makeImage(width, height);
    return true;
}

void OffscreenWindow::scriptPointer(std::vector<PointerState> states) {
    // Replaces whatever is left of the previous script.
    pointerScript.assign(states.begin(), states.end());
}

void OffscreenWindow::scriptChoices(std::vector<int> choices) {
    choiceScript.assign(choices.begin(), choices.end());
}

void OffscreenWindow::click(CPoint where, long buttons) {
    lastPointer = {where, buttons};
    sink.onMouseDown(where, buttons); // last: this object may be gone afterwards
}

void OffscreenWindow::queueClick(CPoint where, long buttons) {
    queuedClicks.push_back({where, buttons});
}

// Called from the frame's idle pass, which keeps the frame, and this window,
// alive until it returns, whatever the clicks lead to.
void OffscreenWindow::pollEvents() {
    // Each press is popped before it is delivered, so a press queued while one is being handled is
    // delivered in this same loop.
    while (!queuedClicks.empty()) {
        const PointerState press = queuedClicks.front();
        queuedClicks.pop_front();
        click(press.where, press.buttons);
    }
}

int OffscreenWindow::width() const {
    return cairo_image_surface_get_width(image);
}
int OffscreenWindow::height() const {
    return cairo_image_surface_get_height(image);
}

CColor OffscreenWindow::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) {
        return kBlackCColor;
    }
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    // An RGB24 pixel is a native 32-bit word with red in bits 16-23, green in bits 8-15 and blue
    // in bits 0-7. For example, 0x00FF8000 reads as (255, 128, 0), and alpha is always reported as
    // 255.
    const auto word = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    return {static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 8),
            static_cast<std::uint8_t>(word), 255};
}

bool OffscreenWindow::writePng(const std::string& path) const {
    cairo_surface_flush(image);
    // True only when cairo reports success.
    return cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::unique_ptr<WindowBackend> createOffscreenWindowBackend(const CRect& size,
                                                            FrameEventSink& sink) {
    return std::make_unique<OffscreenWindow>(size, sink);
}
