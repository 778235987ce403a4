// The back layer on a wide screen or while interpolating: drawn tile by tile
// straight onto the screen, or, when the whole layer is smaller than the
// screen, as a backdrop scaled up to it.
#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "game/flow/bridge.h"
#include "game/flow/game_statics.h"
#include "game/world/tile_layers.h"
#include "game/world/wide_screen.h"
#include "runtime/host_services.h"
#include "runtime/java_math.h"
#include "runtime/midp/frame_recorder.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"

namespace dkv {

namespace {

// The largest back layer, in pixels, drawn into an image to be scaled.
constexpr int64_t kMaxBackdropPixels = int64_t{1} << 24;

// floor(a / b) for b > 0.
int32_t floorDiv(int32_t a, int32_t b) {
    const int32_t q = idiv(a, b);
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The size of the backdrop a layer of W x H px becomes when a source span of
// `source` px (M = source - 20) covers `target` px.
struct BackdropSize {
    int64_t width;
    int64_t height;
};

BackdropSize scaledBackdropSize(int32_t target, int32_t source, int32_t w, int32_t h) {
    const int64_t m = source - 20;
    return {(int64_t{target} * w + source - 21) / m, (int64_t{target} * h + source - 21) / m};
}

// The whole back layer drawn into a W x H image (black where there is no
// tile), then scaled by nearest neighbour so that a source span of M px
// covers `target` px. The scaled pixels are written straight into the
// backdrop image, one array; each output row that shows the same source row
// as the row above is a copy of it. The caller has bounded both images'
// pixel counts.
Ref<Image> buildScaledBackdrop(int32_t target, int32_t source) {
    const int32_t columns = Game::s_backLayerWidth;
    const int32_t rows = Game::s_backLayerHeight;
    const int32_t w = imul(columns, 20);
    const int32_t h = imul(rows, 20);
    const int32_t m = source - 20;
    Ref<Image> layer = Image::createImage(w, h);
    Ref<Graphics> lg = layer->getGraphics();
    lg->setColor(0x000000);
    lg->fillRect(0, 0, w, h);
    for (int32_t r = 0; r < rows; ++r) {
        if (!layerHoldsRow(Game::s_backLayerTiles, Game::s_backLayerFlips, r, columns)) break;
        for (int32_t c = 0; c < columns; ++c) drawBackTileOn(lg, 20 * c, 20 * r, r * columns + c);
    }
    const BackdropSize size = scaledBackdropSize(target, source, w, h);
    const int32_t outW = l2i(size.width);
    const int32_t outH = l2i(size.height);
    Ref<Image> backdrop = make<Image>(outW, outH, false, false);
    std::vector<int32_t> sourceColumn(static_cast<size_t>(outW));
    for (int32_t j = 0; j < outW; ++j) {
        sourceColumn[static_cast<size_t>(j)] =
            static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(m) * j / target, w - 1));
    }
    int64_t lastSourceRow = -1;
    for (int32_t i = 0; i < outH; ++i) {
        const int64_t sy = std::min<int64_t>(static_cast<int64_t>(m) * i / target, h - 1);
        uint32_t* out = backdrop->row(i);
        if (sy == lastSourceRow) {
            std::copy_n(backdrop->row(i - 1), outW, out);
            continue;
        }
        lastSourceRow = sy;
        const uint32_t* in = layer->row(static_cast<int32_t>(sy));
        // Opaque, as an RGB image made without alpha processing.
        for (int32_t j = 0; j < outW; ++j) out[j] = in[sourceColumn[static_cast<size_t>(j)]] | 0xFF000000u;
    }
    return backdrop;
}

// How the back layer is fitted to a screen `width` px wide: a source span of
// `source` px (M = source - 20) covers `target` px. `scaled` is false when
// the layer is drawn tile by tile instead: as large as the screen already,
// or too large to hold as an image (a broken level).
struct BackdropFit {
    int32_t target;
    int32_t source;
    bool scaled;
};

BackdropFit fitBackdrop(int32_t width) {
    const int32_t layerW = imul(Game::s_backLayerWidth, 20);
    const int32_t layerH = imul(Game::s_backLayerHeight, 20);
    BackdropFit fit{width, layerW, true};
    if (static_cast<int64_t>(layerH - 20) * width < static_cast<int64_t>(layerW - 20) * 320) {
        fit.target = 320;
        fit.source = layerH;
    }
    const int32_t m = fit.source - 20;
    const bool tooLarge = static_cast<int64_t>(layerW) * layerH > kMaxBackdropPixels;
    fit.scaled = !(fit.source == 20 || m < 0 || m >= fit.target || tooLarge);
    return fit;
}

// The scaled backdrop of this level and width, or null when it cannot be
// made: one too large to hold as an image, or a build that failed (out of
// memory). Either is logged once; the caller draws the layer tile by tile.
Ref<Image> makeScaledBackdrop(int32_t target, int32_t source) {
    const int32_t w = imul(Game::s_backLayerWidth, 20);
    const int32_t h = imul(Game::s_backLayerHeight, 20);
    const BackdropSize size = scaledBackdropSize(target, source, w, h);
    const std::string layer = "back layer " + std::to_string(Game::s_backLayerWidth) + " x " +
                              std::to_string(Game::s_backLayerHeight) + " tiles";
    if (size.width * size.height > kMaxBackdropPixels) {
        hostLog(layer + ": scaled to the screen it would be " + std::to_string(size.width) + " x " +
                std::to_string(size.height) + " px, too large; drawn tile by tile");
        return nullptr;
    }
    try {
        return buildScaledBackdrop(target, source);
    } catch (const JavaThrow&) {
        hostLog(layer + ": its scaled backdrop could not be made; drawn tile by tile");
        return nullptr;
    }
}

// True when drawing every tile of the back layer neither logs nor raises.
bool backLayerDrawsQuietly() {
    const int32_t columns = Game::s_backLayerWidth;
    for (int32_t r = 0; r < Game::s_backLayerHeight; ++r) {
        if (!layerHoldsRow(Game::s_backLayerTiles, Game::s_backLayerFlips, r, columns)) break;
        for (int32_t c = 0; c < columns; ++c) {
            if (!backTileDrawsQuietly(r * columns + c)) return false;
        }
    }
    return true;
}

// The scroll of a backdrop `image` px long over a level `level` px long with
// `view` px visible and the view at `position`.
int32_t backdropScroll(int32_t image, int32_t level, int32_t view, int32_t position) {
    if (image <= view || level <= view) return 0;
    const int64_t travelled = std::min<int64_t>(level - view, std::max(0, position));
    return l2i(travelled * (image - view) / (level - view));
}

}  // namespace

void paintWideTileLayer(const Ref<Graphics>& g, int32_t x, int32_t y) {
    beginKeyedGroup(0, isub(s_wideOffsetX, x), ineg(y));
    const int32_t left = playfieldLeft();
    const int32_t right = playfieldRight();
    g->setColor(0x000000);
    g->fillRect(left, 0, isub(right, left), 320);
    if (!backLayerHasColumns()) return;
    const int32_t margin = s_interpolationEnabled ? 1 : 0;
    const int32_t width = Game::s_backLayerWidth;
    const int32_t firstRow = std::max(0, floorDiv(y, 20) - margin);
    const int32_t lastRow = std::min(Game::s_backLayerHeight - 1, floorDiv(iadd(y, 319), 20) + margin);
    const int32_t firstCol = floorDiv(iadd(x, left), 20) - margin;
    const int32_t lastCol = floorDiv(isub(iadd(x, right), 1), 20) + margin;
    for (int32_t r = firstRow; r <= lastRow; ++r) {
        if (!layerHoldsRow(Game::s_backLayerTiles, Game::s_backLayerFlips, r, width)) continue;
        for (int32_t c = firstCol; c <= lastCol; ++c) {
            drawBackTileOn(g, isub(imul(20, c), x), isub(imul(20, r), y), iadd(imul(r, width), positiveMod(c, width)));
        }
    }
}

void paintWideBackground(const Ref<Graphics>& g, int32_t x, int32_t y) {
    const int32_t width = s_logicalWidth;
    const BackdropFit fit = fitBackdrop(width);
    if (!fit.scaled) {
        paintWideTileLayer(g, x, y);
        return;
    }
    // Made once per layer and width, at the level's load as a rule
    // (prepareWideBackdrop); otherwise here, on the first frame that needs it.
    // A backdrop that could not be made is not tried again every frame.
    if (s_wideBackdropTiles != Game::s_backLayerTiles || s_wideBackdropWidth != width) {
        s_wideBackdropTiles = Game::s_backLayerTiles;
        s_wideBackdropWidth = width;
        s_wideBackdropImage = makeScaledBackdrop(fit.target, fit.source);
    }
    const Ref<Image> image = s_wideBackdropImage;
    if (!image) {
        paintWideTileLayer(g, x, y);
        return;
    }
    const int32_t left = playfieldLeft();
    const int32_t visible = isub(playfieldRight(), left);
    const int32_t gx = backdropScroll(image->getWidth(), Game::levelPixelWidth, visible, iadd(Game::cameraX, left));
    const int32_t gy = backdropScroll(image->getHeight(), Game::s_levelPixelHeight, 320, Game::cameraY);
    beginKeyedGroup(0, isub(iadd(left, s_wideOffsetX), gx), ineg(gy));
    g->setColor(0x000000);
    g->fillRect(left, 0, visible, 320);
    g->drawImage(image, left - gx, -gy, Graphics::TOP | Graphics::LEFT);
}

void prepareWideBackdrop() {
    dropWideBackdrop();
    if (s_logicalWidth <= 240 && !s_interpolationEnabled) return;
    // Kind 3 draws its back layer tile by tile as a band.
    if (levelKind() == 3) return;
    const BackdropFit fit = fitBackdrop(s_logicalWidth);
    if (!fit.scaled) return;
    const BackdropSize size = scaledBackdropSize(fit.target, fit.source, imul(Game::s_backLayerWidth, 20),
                                                 imul(Game::s_backLayerHeight, 20));
    // What the first frame would log (too large, tiles the tileset lacks) it
    // logs there, when the frame builds the backdrop itself.
    if (size.width * size.height > kMaxBackdropPixels || !backLayerDrawsQuietly()) return;
    Ref<Image> image;
    try {
        image = buildScaledBackdrop(fit.target, fit.source);
    } catch (const JavaThrow&) {
        return;  // tried again, and logged, by the first frame
    } catch (const std::bad_alloc&) {
        return;
    }
    s_wideBackdropTiles = Game::s_backLayerTiles;
    s_wideBackdropWidth = s_logicalWidth;
    s_wideBackdropImage = image;
}

void dropWideBackdrop() {
    s_wideBackdropImage = nullptr;
    s_wideBackdropTiles = nullptr;
    // No logical width is 0: the next frame that needs a backdrop makes one.
    s_wideBackdropWidth = 0;
}

}  // namespace dkv
