// The Game class initialiser and the constant tables it builds; the start
// value of each static is written in its row of game_statics.def.
#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "runtime/midp/image.h"

namespace dkv {
namespace {

// Colour constants are written as 0xAARRGGBB / 0xRRGGBB and stored as Java ints.
constexpr int32_t argb(uint32_t v) { return static_cast<int32_t>(v); }

template <std::size_t N>
Arr<Ref<String>> newStringTable(const char16_t* const (&texts)[N]) {
    Arr<Ref<String>> a = newStringArray(static_cast<int32_t>(N));
    for (std::size_t i = 0; i < N; ++i) a[static_cast<int32_t>(i)] = String::literal(texts[i]);
    return a;
}

// Upgrade screen: health circle, health outline, magic circle, magic outline.
constexpr int32_t kUpgradeColors[] = {argb(0xFF00FF00), argb(0xFF00AA00), argb(0xFF07DEFF), argb(0xFF0043CA)};

// Upgrade screen: three closed diamonds of five (x, y) points each.
constexpr int32_t kUpgradeDiamond[] = {73, 120, 120, 73, 167, 120, 120, 167, 73, 120, 74, 120, 120, 74, 166, 120, 120, 166, 74, 120, 75, 120, 120, 75, 165, 120, 120, 165, 75, 120};

// Upgrade screen: (x, y) of the four piece slots.
constexpr int32_t kUpgradePieceSlots[] = {64, 120, 120, 64, 176, 120, 120, 176};

// Level 9 quiet zone rectangle {x1, y1, x2, y2}.
constexpr int32_t kLevel9QuietZone[] = {636, 420, 660, 480};

// Light beam: middle colour by beam kind (RGB).
constexpr int32_t kBeamEdgeColors[] = {argb(0x00FF7F00), argb(0x000000FF), argb(0x0000FF00)};

// Light beam: side band colour by beam kind (RGB).
constexpr int32_t kBeamCoreColors[] = {argb(0x00FFBD7B), argb(0x007F7FFF), argb(0x007FFF7F)};

// Pulsing ring colours (drawn opaque).
constexpr int32_t kRingColors[] = {argb(0xEE49D4FC), argb(0xEE44D0F5), argb(0xDD40CBF0), argb(0xCC3BC8EB), argb(0xBB38C4E0)};

// Camera pan rows 0..2: step limits, then accelerations.
constexpr int32_t kCameraPanSteps[] = {4, 12, 12, 1, 4, 4};

// Upgrade prices at level + 3 * row + 12 * weapon (same for both weapons).
constexpr int32_t kUpgradeCosts[] = {500, 1000, 2500, 500, 1000, 3000, 500, 1000, 2500, 800, 2500, 2000, 500, 1000, 2500, 500, 1000, 3000, 500, 1000, 2500, 800, 2500, 2000};

// Upgrade bars: background ramp.
constexpr int32_t kUpgradeBarGreys[] = {argb(0x00282828), argb(0x00666666), argb(0x00999999), argb(0x008D8D8D), argb(0x00484848), argb(0x00393939)};

// Upgrade bars: fill ramp.
constexpr int32_t kUpgradeBarPurples[] = {argb(0x00C500EC), argb(0x00FF00FF), argb(0x00FF79FF), argb(0x00FF5BFF), argb(0x00FF00FF), argb(0x00D900FF)};

// Kind of each level 0..16: levels 4 and 9 scroll by themselves (kind 3), level 6 climbs
// upward on the floating block group (kind 2), the others are plain (0).
constexpr int32_t kLevelKinds[] = {0, 0, 0, 0, 3, 0, 2, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0};

// Loading bar: fill ramp.
constexpr int32_t kLoadingBarColors[] = {argb(0x00EC5700), argb(0x00FF8700), argb(0x00FFC079), argb(0xFFFFB25B), argb(0x00FF8700), argb(0x00FF6200)};

// Loading and boss bars: background ramp.
constexpr int32_t kBarColors[] = {argb(0x00282828), argb(0x00666666), argb(0x00999999), argb(0x008D8D8D), argb(0x00484848), argb(0x00393939)};

// Boss bar: fill ramp above two thirds.
constexpr int32_t kBossBarColorsA[] = {argb(0x0000A200), argb(0x0000F800), argb(0x0048FF48), argb(0x005BFF5B), argb(0x0200F800), argb(0x0000A200)};

// Boss bar: fill ramp from one third.
constexpr int32_t kBossBarColorsB[] = {argb(0x00E98C00), argb(0x00D48F00), argb(0x00E8FF79), argb(0x00E3FF5B), argb(0x00D48F00), argb(0x00E98C00)};

// Boss bar: fill ramp below one third.
constexpr int32_t kBossBarColorsC[] = {argb(0x00EC0007), argb(0x00FF2100), argb(0x00FF8A79), argb(0x00FF705B), argb(0x00FF2100), argb(0x00FF0004)};

// Lightning bolt: segment lengths in thousandths of the step.
constexpr int32_t kBoltSegmentLengths[] = {300, 350, 400, 500, 600, 700, 800, 900, 1000, 1200};

// Lightning bolt colours (RGB).
constexpr int32_t kBoltColors[] = {argb(0x00FF0000), argb(0x00FFFFFF), argb(0x00A80010)};

// Sprite sheet entries of pack "/21" per level 0..16: tileset, far layer, bottom layer, upper layer (-1 none).
constexpr int8_t kLevelSheetEntries[] = {1, 2, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8, 5, 6, 7, 8, 5, 6, 7, 8, 1, 2, 15, 16, 1, 2, 15, 16, 9, 10, 11, 12, 9, 10, 11, 12, 9, 10, 11, 12, -1, -1, 19, 20, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 15, 16, 9, 10, 11, 12, -1, -1, 19, 20, 5, 6, 7, 8};

// Palettes of those four sheets per level 0..16.
constexpr int8_t kLevelSheetPalettes[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1};

// Level pack name per level 0..16.
constexpr const char16_t* kLevelPackNames[] = {u"/3", u"/4", u"/5", u"/6", u"/7", u"/8", u"/9", u"/10", u"/11", u"/12", u"/13", u"/14", u"/15", u"/16", u"/17", u"/18", u"/19"};

// Tileset pack name per level 0..16.
constexpr const char16_t* kTilesetPackNames[] = {u"/3", u"/3", u"/5", u"/5", u"/5", u"/3", u"/3", u"/10", u"/10", u"/10", u"/3", u"/14", u"/15", u"/14", u"/17", u"/18", u"/19"};

// Bank-0 texts that carry the "#SK" key-name mark.
constexpr int32_t kSoftkeyTextIds[] = {107, 57, 69, 109, 73, 71};

// Menu item tables: main menu, pause menu, main menu with a saved game.
constexpr int8_t kMainMenu[] = {1, 4, 5, 6, 7, 8, 9};
constexpr int8_t kPauseMenu[] = {12, 13, 6, 7, 0, 9};
constexpr int8_t kMainMenuWithSave[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};

// Argument bytes of cinematic commands 100..121.
constexpr int32_t kCineArgSizes[] = {6, 2, 3, 0, 2, 1, 1, 4, 4, 0, 0, 8, 1, 0, 4, 0, 4, 2, 0, 0, 1, 0};

// Quick-time event key masks: fire, left, right, up, down.
constexpr int32_t kQteKeys[] = {argb(0x00050020), argb(0x00001010), argb(0x00002040), argb(0x00004004), argb(0x00008100)};

// Key icon animation for each quick-time key.
constexpr int32_t kCineRandomTable[] = {25, 22, 28, 31, 19};

// Key masks of the hidden-mode access sequence.
constexpr int32_t kHiddenSequence[] = {8, 4, 4, 16};

// Lightning flash colours (drawn opaque white).
constexpr int32_t kFlashColors[] = {argb(0x88FFFFFF), argb(0xAAFFFFFF)};

// Rain drop colours (drawn opaque).
constexpr int32_t kRainColors[] = {argb(0xAADBDBDB), argb(0xBBBBBBBB), argb(0x77777777)};

// Player aura ring colours (drawn opaque).
constexpr int32_t kAuraColors[] = {argb(0x33FFFF00), argb(0x66FFFF00), argb(0x99FFFF00)};

// World map: first level of each area from area 10 on.
constexpr int32_t kMapAreaFirstLevel[] = {0, 2, 5, 7, 10, 11, 14};

// World map: cursor (x, y) offset from (120, 235) for levels 0..10.
constexpr int8_t kMapCursorPoints[] = {-67, -4, 35, -6, -79, -7, -16, -13, 50, -4, -79, -3, 50, -5, -59, -5, 7, 4, 70, -2, -16, -13};

// World map: level-node path points of areas 11..15, then the exit point.
constexpr int8_t kMapPath11[] = {4, 12, 18};
constexpr int8_t kMapPath12[] = {3, 8, 13, 18};
constexpr int8_t kMapPath13[] = {3, 13, 18};
constexpr int8_t kMapPath14[] = {5, 10, 15, 18};
constexpr int8_t kMapPath15[] = {8, 18};

// World map: the 19 (x, y) path points of each area, offsets from (120, 235);
// areas 12 and 15 share one table.
constexpr int8_t kMapPoints11[] = {-118, 1, -105, -6, -91, -9, -77, -6, -67, -4, -52, 3, -38, -1, -27, -9, -14, -9, -3, -2, 10, 1, 23, -5, 35, -6, 54, 0, 67, 0, 77, -8, 88, -15, 101, -14, 113, -10};
constexpr int8_t kMapPoints12[] = {-118, 1, -105, -6, -91, -9, -79, -7, -52, 3, -64, -1, -38, -1, -27, -9, -16, -13, -3, -2, 10, 1, 24, -1, 37, -4, 50, -4, 66, -3, 77, -8, 89, -2, 101, 3, 114, 5};
constexpr int8_t kMapPoints13[] = {-118, -6, -105, 1, -91, 4, -79, -2, -64, -4, -52, -8, -38, -4, -27, 4, -16, 4, -3, -3, 10, -6, 24, -4, 37, -1, 50, -5, 66, -2, 77, 3, 89, -3, 101, -8, 114, -10};
constexpr int8_t kMapPoints14[] = {-119, -10, -106, -8, -94, -3, -82, 3, -71, -2, -59, -5, -42, -1, -29, -4, -15, -6, -2, -3, 7, 4, 22, 4, 33, -4, 47, -8, 59, -4, 70, -2, 86, 4, 100, 1, 113, -6};

// IMA ADPCM index adjustment table.
constexpr int8_t kAdpcmIndexTable[] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// IMA ADPCM step size table.
constexpr int16_t kAdpcmStepTable[] = {7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// WAV header: "RIFF".
constexpr int8_t kWavRiffTag[] = {82, 73, 70, 70};

// WAV header: "WAVE".
constexpr int8_t kWavWaveTag[] = {87, 65, 86, 69};

// WAV header: "fmt ".
constexpr int8_t kWavFmtTag[] = {102, 109, 116, 32};

// WAV header: "data".
constexpr int8_t kWavDataTag[] = {100, 97, 116, 97};

// WAV header: format chunk size 16 (little-endian).
constexpr int8_t kWavFmtSize[] = {16, 0, 0, 0};

// WAV header: format code 1, PCM.
constexpr int8_t kWavFormatCode[] = {1, 0};

// WAV header: one channel.
constexpr int8_t kWavChannels[] = {1, 0};

// WAV header: 8000 samples per second.
constexpr int8_t kWavSampleRate[] = {64, 31, 0, 0};

// WAV header: 16000 bytes per second.
constexpr int8_t kWavByteRate[] = {-128, 62, 0, 0};

// WAV header: block align 2.
constexpr int8_t kWavBlockAlign[] = {2, 0};

// WAV header: 16 bits per sample.
constexpr int8_t kWavBitsPerSample[] = {16, 0};

// Menu item tables by menu id.
Arr<Arr<int8_t>> menuTables() {
    Arr<Arr<int8_t>> menus = newArray<Arr<int8_t>>(3);
    menus[0] = newTable(kMainMenu);
    menus[1] = newTable(kPauseMenu);
    menus[2] = newTable(kMainMenuWithSave);
    return menus;
}

// World map: the path tables of areas 11..15.
Arr<Arr<int8_t>> mapPathTables() {
    Arr<Arr<int8_t>> paths = newArray<Arr<int8_t>>(5);
    paths[0] = newTable(kMapPath11);
    paths[1] = newTable(kMapPath12);
    paths[2] = newTable(kMapPath13);
    paths[3] = newTable(kMapPath14);
    paths[4] = newTable(kMapPath15);
    return paths;
}

// World map: the point tables of areas 11..15 (area 15 shares area 12's).
Arr<Arr<int8_t>> mapPointTables() {
    Arr<Arr<int8_t>> points = newArray<Arr<int8_t>>(5);
    points[0] = newTable(kMapPoints11);
    points[1] = newTable(kMapPoints12);
    points[2] = newTable(kMapPoints13);
    points[3] = newTable(kMapPoints14);
    points[4] = points[1];
    return points;
}

}  // namespace

// Each row with a start value becomes one assignment, in row order.
void initGameStatics() {
#define GAME_STATIC(type, name, key)
#define GAME_STATIC_INIT(type, name, key, ...) Game::name = __VA_ARGS__;
#include "game/flow/game_statics.def"
}

}  // namespace dkv
