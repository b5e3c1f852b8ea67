// Bitmap resources from the bitmaps embedded in the library.
#include "gui/cbitmap.h"
#include "resources/bmp_image.h"
#include "resources/embedded_bitmaps.h"

// Finds the embedded bitmap with this id and decodes its BMP bytes into width, height and rgb;
// false when the id is unknown, has no data or does not decode, and then no output is assigned.
bool loadBitmapResource(int id, int& width, int& height, std::vector<std::uint8_t>& rgb) {
    const EmbeddedBitmap* embedded = findEmbeddedBitmap(id);
    if (embedded == nullptr || embedded->data == nullptr) {
        return false;
    }
    BmpImage image;
    if (!decodeBmp(embedded->data, embedded->size, image)) {
        return false;
    }
    width = image.width;
    height = image.height;
    rgb = std::move(image.rgb);
    return true;
}
