// The stat panel's slide: in while the player acts or a refresh is asked,
// out 5 px a frame after 4000 ms idle, down to -41 and no further.
#include <gtest/gtest.h>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/flow/hud_stat_bars.h"
#include "tests/support/staging_level.h"

namespace dkv::test {
namespace {

// Each case starts from 100 ms idle and a 50 ms frame. Animations 11, 16 and 51, or a refresh
// request, slide the panel 5 px in, stopping at 0, and zero the idle time. Animation 12 still
// moves the panel 5 px but does not count as sliding, so idle grows to 150. At -41, animation 37
// counts no idle time.
TEST(HudSlide, ActingSlidesThePanelIn) {
    StagingLevel level(20, 16);
    Ref<Actor> player = level.placePlayer(60, 279);
    struct Case {
        int32_t anim;
        bool refresh;
        int32_t offset, expected;
        bool sliding;
    };
    for (const Case c : {Case{11, false, -41, -36, true}, Case{16, false, -3, 0, true}, Case{51, false, 0, 0, true},
                         Case{0, true, -20, -15, true}, Case{12, false, -20, -15, false},
                         Case{37, false, -41, -41, false}}) {
        player->animationId = c.anim;
        Game::s_hudRefresh = c.refresh;
        Game::s_hudOffsetY = c.offset;
        Game::s_hudIdleMs = 100;
        Game::s_frameMs = 50;
        slideHudStep();
        EXPECT_EQ(Game::s_hudOffsetY, c.expected) << c.anim;
        EXPECT_EQ(Game::s_hudSliding, c.sliding) << c.anim;
        // The refresh request is consumed by every step, whether or not it was set.
        EXPECT_FALSE(Game::s_hudRefresh);
        EXPECT_EQ(Game::s_hudIdleMs, c.sliding ? 0 : (c.offset <= -41 ? 100 : 150)) << c.anim;
    }
}

// The first step brings idle to 3950 + 50 = 4000 ms and already moves: -5, -10 ... -40 after eight
// steps. The ninth step stops at -41 instead of -45.
TEST(HudSlide, IdlePanelLeavesAfterFourSecondsInNineFrames) {
    StagingLevel level(20, 16);
    Ref<Actor> player = level.placePlayer(60, 279);
    player->animationId = 0;
    Game::s_hudOffsetY = 0;
    Game::s_hudIdleMs = 3950;
    Game::s_frameMs = 50;
    int frames = 0;
    // The 20-frame cap keeps the loop finite if the panel never reaches -41.
    while (Game::s_hudOffsetY > -41 && frames < 20) {
        slideHudStep();
        ++frames;
    }
    EXPECT_EQ(frames, 9);
    EXPECT_EQ(Game::s_hudOffsetY, -41);
    const int32_t idle = Game::s_hudIdleMs;
    slideHudStep();  // hidden: no idle time counted
    EXPECT_EQ(Game::s_hudIdleMs, idle);
}

}  // namespace
}  // namespace dkv::test
