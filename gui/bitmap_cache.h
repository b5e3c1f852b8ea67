// The module's decoded panel bitmaps. Each resource number is decoded once per
// loaded module, on its first use, and the pixels are shared by every CBitmap
// of that number in every instance and editor, then freed when the module
// unloads. Decoding takes a lock; only the UI side loads bitmaps, never the
// audio thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// A drawing backend's own copy of a bitmap (for cairo, premultiplied rows),
// made on first use and shared with the pixels it was made from. Frames on
// different threads may draw from one copy at once, so it must not change
// after it is made.
class NativeImage {
public:
    virtual ~NativeImage() = default;
};

// One decoded bitmap. Nothing changes after decoding except the one-time
// attachment of the backend's copy.
class DecodedBitmap {
public:
    DecodedBitmap() = default;
    ~DecodedBitmap();
    DecodedBitmap(const DecodedBitmap&) = delete;
    DecodedBitmap& operator=(const DecodedBitmap&) = delete;

    int width = 0;
    int height = 0;
    // Top-down rows of red, green, blue bytes, width * height * 3 of them.
    std::vector<std::uint8_t> rgb;

    // The backend's copy, or null before the first draw.
    NativeImage* nativeImage() const;
    // Keeps image as the copy unless another thread attached one first, and
    // answers the copy that is attached (then image is dropped).
    NativeImage* attachNativeImage(std::unique_ptr<NativeImage> image) const;

private:
    mutable std::atomic<NativeImage*> native{nullptr};
};

// The shared pixels of bitmap resource id. A number that cannot be loaded
// gives an empty (0 x 0) bitmap and is tried again on its next use.
std::shared_ptr<const DecodedBitmap> decodedBitmap(int id);

// How many times this module decoded a bitmap resource (successful or not).
std::uint64_t bitmapDecodeCount();
