// CBitmap: a picture loaded by resource number, reference-counted. It starts
// with one reference; remember adds one, forget drops one and frees the bitmap
// at zero. A bitmap that cannot be loaded is 0x0 and draws nothing. The pixels
// are decoded once per module and shared by all CBitmaps of the same number
// (gui/bitmap_cache.h), so a CBitmap itself is small.
#pragma once

#include "gui/bitmap_cache.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CBitmap {
public:
    // Takes resource number resourceId (101..108 for the panel).
    explicit CBitmap(int resourceId);

    void remember();
    void forget();
    int referenceCount() const { return references.load(); }

    int getWidth() const { return pixels->width; }
    int getHeight() const { return pixels->height; }
    int getResourceId() const { return resourceId; }
    // Top-down rows of red, green, blue bytes, width * height * 3 of them,
    // the same storage for every CBitmap of this number.
    const std::vector<std::uint8_t>& getPixels() const { return pixels->rgb; }

    // The backend's copy, shared like the pixels; the backend checks its type
    // with dynamic_cast.
    NativeImage* getNativeImage() const { return pixels->nativeImage(); }
    // Attaches the backend's copy unless another thread was first; answers
    // the copy in place.
    NativeImage* shareNativeImage(std::unique_ptr<NativeImage> image) const {
        return pixels->attachNativeImage(std::move(image));
    }

    // How many CBitmaps were made in this process so far (found or not).
    static std::uint64_t loadCount();

    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

protected:
    ~CBitmap() = default;

private:
    int resourceId;
    std::shared_ptr<const DecodedBitmap> pixels;
    std::atomic<int> references{1};
};

// Fills width, height and top-down RGB pixels of bitmap resource id; false
// (and nothing filled) when there is no such resource or it cannot be decoded.
// Each platform folder provides it: gui/posix reads the bitmaps embedded in
// the library, gui/win32 the library's BITMAP resources.
bool loadBitmapResource(int id, int& width, int& height, std::vector<std::uint8_t>& rgb);
