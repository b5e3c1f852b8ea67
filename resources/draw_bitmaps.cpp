// Draws the eight panel bitmaps (101-108) and writes them as 24-bit BMP files.
//
//   draw_bitmaps OUTPUT_DIR [--preview PREVIEW_DIR]
//
// With --preview it also writes enlarged PNGs of every bitmap and a mock-up of the
// assembled panel, for looking at the artwork.
#include "resources/art/mockup.h"
#include "resources/art/pictures.h"
#include "resources/art/text.h"
#include "resources/bmp_image.h"
#include "resources/panel_bitmaps.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Opens with truncation so a shorter file replaces an old one completely; the stream's state after
// the write reports both a failed open and a failed write as false.
bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

// Exit status 2 marks a wrong command line, apart from the 1 used when drawing or writing fails.
int usage() {
    std::fprintf(stderr, "usage: draw_bitmaps OUTPUT_DIR [--preview PREVIEW_DIR]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Accepts only the output directory alone, or the output directory followed by exactly
    // "--preview" and a preview directory; any other order or count gets the usage text.
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--preview"))
        return usage();
    try {
        // Throws when Liberation Sans is missing, which the handler below turns into exit status
        // 1; kept for the whole block because the mock-up draws text too.
        const PanelFonts fonts;
        const PanelPictures pictures = drawPanelPictures(fonts);
        // The surfaces stay owned by pictures, so these raw pointers are valid only while pictures
        // lives.
        const std::pair<int, cairo_surface_t*> bitmaps[] = {
            {panel::kKnobBitmap, pictures.knob.get()},
            {panel::kDeclickBitmap, pictures.declickSwitch.get()},
            {panel::kBackgroundBitmap, pictures.panel.get()},
            {panel::kStepColumnBitmap, pictures.gridColumn.get()},
            {panel::kActiveHandleBitmap, pictures.activeHandle.get()},
            {panel::kLegatoBitmap, pictures.legatoSwitch.get()},
            {panel::kSlotBitmap, pictures.slot.get()},
            {panel::kInactiveHandleBitmap, pictures.inactiveHandle.get()},
        };
        const std::filesystem::path output(argv[1]);
        // A directory that cannot be made throws, and the message reaches the catch below.
        std::filesystem::create_directories(output);
        for (const auto& [id, surface] : bitmaps) {
            const auto path = output / (std::to_string(id) + ".bmp");
            // Stops at the first file that fails; files already written stay on disk.
            if (!writeFile(path, encodeBmp(toBmpImage(surface)))) {
                std::fprintf(stderr, "draw_bitmaps: cannot write %s\n", path.c_str());
                return 1;
            }
        }
        if (argc == 4) {
            const std::filesystem::path preview(argv[3]);
            std::filesystem::create_directories(preview);
            // Collects failures instead of stopping, so every preview is attempted and one message
            // covers them all.
            bool written = true;
            for (const auto& [id, surface] : bitmaps) {
                const auto path = preview / (std::to_string(id) + ".png");
                written &=
                    writeEnlargedPng(surface, id == panel::kBackgroundBitmap ? 2 : 8, path.c_str());
            }
            Surface mockup = drawMockup(pictures, fonts);
            written &= writeEnlargedPng(mockup.get(), 1, (preview / "panel.png").c_str());
            written &= writeEnlargedPng(mockup.get(), 3, (preview / "panel-3x.png").c_str());
            if (!written) {
                std::fprintf(stderr, "draw_bitmaps: cannot write the previews\n");
                return 1;
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "draw_bitmaps: %s\n", error.what());
        return 1;
    }
    return 0;
}
