/*
 * Counts every CBitmap made and frees a CBitmap itself once its last reference is forgotten.
 */
#include "gui/cbitmap.h"

namespace {
std::atomic<std::uint64_t> loads{0};
}

CBitmap::CBitmap(int resourceId) : resourceId(resourceId), pixels(decodedBitmap(resourceId)) {
    loads.fetch_add(1);
}

void CBitmap::remember() {
    references.fetch_add(1);
}

void CBitmap::forget() {
    // Old value 1 means none remain.
    if (references.fetch_sub(1) == 1) {
        delete this;
    }
}

std::uint64_t CBitmap::loadCount() {
    return loads.load();
}
