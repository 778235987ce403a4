// Boot loader, sound question and title screen.
#include "game/flow/boot_loader.h"

#include "game/flow/screen_access.h"
#include "game/flow/bridge.h"
#include "game/flow/fixed_texts.h"
#include "game/flow/game_input.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/flow/progress_record.h"
#include "game/flow/sound_control.h"
#include "game/flow/ui_primitives.h"
#include "game/world/resource_pack.h"
#include "game/world/shared_tables.h"
#include "game/world/sheet_numbers.h"
#include "game/world/text_banks.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "runtime/midp/midlet.h"
#include "sprites/frame_sheet.h"

namespace dkv {

namespace {

using namespace screens;

constexpr int32_t kBootSteps = 47;


void loadFont() {
    openPack(u"/1"_js);
    Game::s_font = loadFrameSheet(0);
    closePack();
}

void loadCensoringSetting() {
    Ref<DuskveilMidlet> midlet = s_midletInstance;
    midlet.checked();
    Ref<String> kv = midlet->getAppProperty(u"KV-Censored"_js);
    Ref<String> blood;
    if (!kv) blood = midlet->getAppProperty(u"BLOOD"_js);
    applyCensoringSetting(kv, blood);
}

void runBootStep(int32_t step) {
    switch (step) {
        case 2: loadFont(); break;
        case 7: loadSoundPack(); break;
        case 12: loadInterfaceSprites(); break;
        case 17:
            loadBootSprite();
            loadCensoringSetting();
            break;
        case 22: syncSaveRecord(false); break;
        case 27: loadTextBank(0); break;
        case 32: loadTrigTable(); break;
        case 37: loadIntTables(); break;
        default: break;
    }
}

// Screens start a softkey's press animation only while none runs.
void startSoftkeyPress(bool& anim) {
    if (!Game::s_uiAnimIdle) return;
    anim = true;
    Game::stateFrame = -1;
}

}  // namespace

void applyCensoringSetting(const Ref<String>& kvCensored, const Ref<String>& blood) {
    if (kvCensored) {
        Ref<String> v = kvCensored->trim()->toLowerCase();
        Game::s_censored = v->compareTo(u"true"_js) == 0;
        return;
    }
    if (!blood) return;
    Ref<String> v = blood->trim()->toLowerCase();
    Game::s_censored = v->compareTo(u"0"_js) == 0;
}

void paintBootLoader() {
    Ref<Graphics> g = screen();
    g->setClip(0, 0, 240, 320);
    g->color = 0xFFFFFFFFu;
    g->fillRect(0, 0, 240, 320);

    const int32_t step = Game::stateFrame;
    if (step == 1 && !Game::s_logoImage) {
        try {
            Game::s_logoImage = Image::createImage(u"/logo.png"_js);
        } catch (const JavaThrow& t) {
            t.exception->printStackTrace();
        }
    }
    // Without a logo the boot goes on with an empty white screen (drawing a
    // missing image would end every boot frame before its step).
    if (Game::s_logoImage) g->drawImage(Game::s_logoImage, 120, 160, kAnchorCentre);

    paintLoadingBar(step, kBootSteps);

    if (step >= kBootSteps) {
        Game::s_logoImage = nullptr;
        setGameState(GS_SOUND_QUESTION);
        Game::s_soundOn = false;
        return;
    }
    runBootStep(step);
}

void loadInterfaceSprites() {
    openPack(u"/2"_js);
    Game::s_frameSheets[kHudSheet] = loadFrameSheet(kHudSheet);
    Game::s_frameSheets[kInterfaceSheet] = loadFrameSheet(kInterfaceSheet);
    Game::s_frameSheets[kTextIconSheet] = loadFrameSheet(kTextIconSheet);
    Ref<FrameSheet> icons = Game::s_frameSheets[kTextIconSheet];
    icons.checked();
    icons->BuildModuleImages(0, 0, -1, -1);
    icons->FreeModuleData();
}

void loadTitleImage(int32_t palette, bool fromSheet1) {
    try {
        openPack(u"/1"_js);
        Ref<FrameSheet> sheet;
        if (fromSheet1) {
            sheet = loadFrameSheet(1);
            Game::s_titleSheet = sheet;
            sheet->BuildModuleImages(palette, 0, -1, -1);
            Arr<Ref<Image>> cache = sheet->moduleImages[palette];
            Game::s_titleModuleImage = cache[0];
            // The sheet keeps its cached picture: the title and the main menu
            // paint it through the sheet (dropping the entry would leave them
            // nothing to draw; the image object is shared, not copied).
        } else {
            sheet = loadFrameSheet(2);
            Game::s_titleSheet = sheet;
            sheet->BuildModuleImages(0, 0, -1, -1);
            Arr<Ref<Image>> cache = sheet->moduleImages[0];
            Game::s_titleImage = cache[0];
            // The world map draws the picture from the static alone.
            cache[0] = nullptr;
        }
        closePack();
    } catch (const JavaThrow& t) {
        t.exception->printStackTrace();
    }
}

void paintSoundQuestionScreen() {
    Ref<Graphics> g = screen();
    g->setClip(0, 0, 240, 320);
    g->color = 0xFF000000u;
    g->fillRect(0, 0, 240, 320);
    paintSoundQuestion();
    paintYesNoSoftkeys();

    if (isKeyPressed(GameKey::kRightSoftkey)) {
        startSoftkeyPress(Game::s_rightSoftkeyAnim);
    } else if (Game::s_rightSoftkeyDone) {
        Game::s_rightSoftkeyDone = false;
        Game::s_soundOn = false;
        setGameState(GS_TITLE);
    } else if (isKeyPressed(GameKey::kLeftSoftkey)) {
        startSoftkeyPress(Game::s_leftSoftkeyAnim);
    } else if (Game::s_leftSoftkeyDone) {
        Game::s_leftSoftkeyDone = false;
        Game::s_soundOn = true;
        setGameState(GS_TITLE);
        playSound(0, -1);
    }
}

void paintTitleScreen() {
    Ref<Graphics> g = screen();
    g->setClip(0, 0, 240, 320);
    // The picture need not cover the screen: what the screen before left
    // (the sound question's answers) and the prompt's last blink go.
    g->color = 0xFF000000u;
    g->fillRect(0, 0, 240, 320);
    if (!Game::s_titleModuleImage) loadTitleImage(0, true);
    Ref<FrameSheet> title = Game::s_titleSheet;
    title.checked();
    title->PaintFrame(g, 0, 120, 127, 0, 0, 0);
    Ref<FrameSheet> font = Game::s_font;
    font.checked();
    font->currentPalette = 0;
    if (irem(Game::stateFrame, 10) > 5) paintTitlePrompt();
    if (Game::s_keysPressed != 0) setGameState(GS_MAIN_MENU);
}

}  // namespace dkv
