// A sprite sheet entry as loadFrameSheet hands it to FrameSheet::Load, then
// what the game does with a loaded sheet: the module image cache, painting an
// animation frame, a frame and a module, and drawing text with it as a font.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "fuzz/game_fuzz_support.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "sprites/frame_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace dkv;
    fuzz::freshInput();
    Ref<FrameSheet> sheet = make<FrameSheet>();
    Arr<int8_t> bytes = fuzz::byteArray(data, size);
    fuzz::runJava([&] { sheet->Load(bytes, 0); });
    bytes = nullptr;
    static Ref<Image> canvas = Image::createImage(96, 96);
    Ref<Graphics> g = canvas->getGraphics();
    fuzz::runJava([&] { sheet->PaintAnimFrame(g, 0, 0, 48, 48, 0, 0, 0); });
    fuzz::runJava([&] { sheet->PaintFrame(g, 0, 40, 40, 3, 0, 0); });
    fuzz::runJava([&] { sheet->PaintModule(g, 0, 8, 8, 0); });
    fuzz::runJava([&] { sheet->BuildModuleImages(0, 0, -1, -1); });
    fuzz::runJava([&] { sheet->PaintFrame(g, 0, 40, 40, 0, 0, 0); });
    fuzz::runJava([&] { sheet->DrawString(g, u"AB 1"_js, 2, 2, 0); });
    return 0;
}
