#include "gui/bitmap_cache.h"

#include "gui/cbitmap.h"

#include <mutex>
#include <utility>

namespace {

std::atomic<std::uint64_t> decodes{0};

// The decoded bitmaps by resource number; there are only the panel's eight.
struct BitmapCache {
    std::mutex mutex;
    std::vector<std::pair<int, std::shared_ptr<const DecodedBitmap>>> entries;
};

// Built on first use; its destructor runs when the module unloads. CBitmaps
// still alive then keep their own share of the pixels.
BitmapCache& cache() {
    static BitmapCache instance;
    return instance;
}

} // namespace

DecodedBitmap::~DecodedBitmap() {
    delete native.load(std::memory_order_acquire);
}

NativeImage* DecodedBitmap::nativeImage() const {
    // Acquire: the copy's contents were written before it was published.
    return native.load(std::memory_order_acquire);
}

NativeImage* DecodedBitmap::attachNativeImage(std::unique_ptr<NativeImage> image) const {
    NativeImage* expected = nullptr;
    if (native.compare_exchange_strong(expected, image.get(), std::memory_order_acq_rel,
                                       std::memory_order_acquire)) {
        return image.release();
    }
    return expected; // another thread was first; ours goes
}

std::shared_ptr<const DecodedBitmap> decodedBitmap(int id) {
    BitmapCache& shared = cache();
    const std::lock_guard<std::mutex> lock(shared.mutex);
    for (const auto& [entryId, bitmap] : shared.entries) {
        if (entryId == id) {
            return bitmap;
        }
    }
    auto decoded = std::make_shared<DecodedBitmap>();
    decodes.fetch_add(1, std::memory_order_relaxed);
    if (!loadBitmapResource(id, decoded->width, decoded->height, decoded->rgb)) {
        decoded->width = 0;
        decoded->height = 0;
        decoded->rgb.clear();
        return decoded; // not kept: a missing number costs nothing while unused
    }
    shared.entries.emplace_back(id, decoded);
    return decoded;
}

std::uint64_t bitmapDecodeCount() {
    return decodes.load(std::memory_order_relaxed);
}
