// Hand-built sprite sheet entries for tests: a little-endian byte writer and
// a small sheet description that serialises itself section by section in the
// order the loader reads them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/array.h"
#include "sprites/frame_sheet.h"
#include "tests/support/java_test_helpers.h"

namespace dkv::test {

// Little-endian byte builder; each writer returns *this so fields chain in file order.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& u8(int v) {
        b.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    // Low byte first; negative values keep their two's-complement bytes, so -4 writes FC FF.
    Bytes& u16(int v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    Bytes& u32(uint32_t v) { return u16(static_cast<int>(v & 0xFFFF)).u16(static_cast<int>(v >> 16)); }
    Bytes& raw(const std::vector<uint8_t>& v) {
        b.insert(b.end(), v.begin(), v.end());
        return *this;
    }
    // Hands the bytes to FrameSheet::Load as its signed byte array type.
    Arr<int8_t> array() const { return toByteArray(b); }
};

struct ModuleDef {
    int w = 0, h = 0;
    std::vector<uint8_t> data;  // encoded pixel data
    int image = 0, x = 0, y = 0;
};
struct PartDef {
    int index = 0, x = 0, y = 0, flags = 0;  // flags: low 4 bits + 0x10 nested; bits 8-9 of index added
};
struct RectDef {
    int x = 0, y = 0, w = 0, h = 0;
};
struct FrameDef {
    std::vector<PartDef> parts;
    std::vector<RectDef> rects;
};
struct AnimFrameDef {
    // time defaults to 1, so a record built only from a frame number still gets a duration.
    int frame = 0, time = 1, dx = 0, dy = 0, flags = 0;
};

// Default values describe a complete sheet: all four main sections with 1-5-5-5 palettes and 8-bit
// pixel data.
struct SheetDef {
    int version = FRAMESHEET_VERSION;
    uint32_t flags = FS_MODULES | FS_FRAMES | FS_ANIMS | FS_PIXELS;
    std::vector<ModuleDef> modules;
    std::vector<FrameDef> frames;
    std::vector<std::vector<AnimFrameDef>> anims;
    int paletteFormat = PAL_1555;
    // per image: palettes of 1-5-5-5 colours (all palettes of an image the same length)
    std::vector<std::vector<std::vector<int>>> palettes;
    int encoding = ENC_8BPP;

    // Writes the version as u16 and the flags as u32, then the module, frame, animation and pixel
    // sections in that fixed order. Each is written only when its flag is set, so clearing a flag
    // removes that section's bytes entirely.
    Bytes bytes() const {
        Bytes o;
        o.u16(version).u32(flags);
        if (flags & FS_MODULES) {
            o.u16(static_cast<int>(modules.size()));
            for (const ModuleDef& m : modules) {
                // The optional image byte and x, y bytes come before width and height, and only
                // under their flags.
                if (flags & FS_MODULE_IMAGE) o.u8(m.image);
                if (flags & FS_MODULE_XY) o.u8(m.x).u8(m.y);
                o.u8(m.w).u8(m.h);
            }
        }
        if (flags & FS_FRAMES) {
            int partCount = 0, rectCount = 0;
            for (const FrameDef& f : frames) {
                partCount += static_cast<int>(f.parts.size());
                rectCount += static_cast<int>(f.rects.size());
            }
            // All frames' parts are written as one flat list in frame order, after their total
            // count; the rectangles follow the same way.
            o.u16(partCount);
            for (const FrameDef& f : frames)
                for (const PartDef& p : f.parts) {
                    // The index's low eight bits go in the first byte, and bits 8-9 go in bits 6-7
                    // of the last byte. Index 0x2C5 with flags 0x13 writes C5 … 93.
                    o.u8(p.index & 0xFF);
                    if (flags & FS_PART_XY16) {
                        o.u16(p.x).u16(p.y);
                    } else {
                        o.u8(p.x).u8(p.y);
                    }
                    o.u8(p.flags | (((p.index >> 8) & 3) << 6));
                }
            o.u16(rectCount);
            for (const FrameDef& f : frames)
                for (const RectDef& r : f.rects) o.u8(r.x).u8(r.y).u8(r.w).u8(r.h);
            o.u16(static_cast<int>(frames.size()));
            int first = 0;
            for (const FrameDef& f : frames) {
                // Per frame: part count, a filler byte 0xEE, first-part index as u16, and
                // rectangle count. No first-rectangle field is written.
                o.u8(static_cast<int>(f.parts.size())).u8(0xEE).u16(first).u8(static_cast<int>(f.rects.size()));
                first += static_cast<int>(f.parts.size());
            }
        }
        if (flags & FS_ANIMS) {
            int count = 0;
            for (const auto& a : anims) count += static_cast<int>(a.size());
            o.u16(count);
            for (const auto& a : anims)
                for (const AnimFrameDef& f : a)
                    o.u8(f.frame & 0xFF).u8(f.time).u8(f.dx).u8(f.dy).u8(f.flags | (((f.frame >> 8) & 3) << 6));
            o.u16(static_cast<int>(anims.size()));
            int first = 0;
            for (const auto& a : anims) {
                o.u8(static_cast<int>(a.size())).u8(0xEE).u16(first);
                first += static_cast<int>(a.size());
            }
        }
        if (flags & FS_PIXELS) {
            o.u16(paletteFormat);
            for (const auto& image : palettes) {
                // The colour count comes from the image's first palette and is written as one
                // byte, so 256 colours store as 0.
                const int n = image.empty() ? 0 : static_cast<int>(image[0].size());
                o.u8(static_cast<int>(image.size())).u8(n & 0xFF);
                // Colours follow only for PAL_1555; any other format writes just the two count
                // bytes per image.
                if (paletteFormat == PAL_1555)
                    for (const auto& pal : image)
                        for (int c : pal) o.u16(c);
            }
            o.u16(encoding);
            // Each module's data is prefixed by its u16 length, and only when modules exist.
            if ((flags & FS_MODULES) && !modules.empty())
                for (const ModuleDef& m : modules) o.u16(static_cast<int>(m.data.size())).raw(m.data);
        }
        return o;
    }

    // Serialises this description and loads it at offset 0 into a new sheet.
    Ref<FrameSheet> load() const {
        Ref<FrameSheet> s = make<FrameSheet>();
        s->Load(bytes().array(), 0);
        return s;
    }
};

// 1-5-5-5 colour as the loader turns it into ARGB.
inline int32_t argbOf1555(int c) {
    // Each five-bit channel is moved to the top of its eight-bit byte, leaving the low three bits
    // zero; bit 15 alone gives alpha 0xFF, otherwise alpha is 0. For example, 0x8421 gives
    // 0xFF080808.
    int32_t v = ((c & 0x7C00) << 9) | ((c & 0x3E0) << 6) | ((c & 0x1F) << 3);
    if (c & 0x8000) v |= static_cast<int32_t>(0xFF000000u);
    return v;
}

}  // namespace dkv::test
