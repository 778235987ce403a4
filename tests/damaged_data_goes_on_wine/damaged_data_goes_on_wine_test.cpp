// The Windows game program under Wine on the broken variants of the data
// kit that the game reads and goes on with: it reaches play in level 1, no
// message shows, and the log notes the damage it names
// (tests/support/damaged_data_wine_run.h). Needs the Windows tree
// (DKV_WINDOWS_BUILD_DIR, else build/windows), wine, xdotool, ImageMagick's
// import and an X display (scripts/test.sh runs Xvfb).
#include "tests/support/damaged_data_wine_run.h"

namespace dkv::test {
namespace {

class DamagedDataGoesOnUnderWine : public DamagedDataUnderWine {
protected:
    void SetUp() override { setUpSession("damaged_data_goes_on_wine_scratch", "damaged-data-goes-on-wineprefix"); }
};

TEST_F(DamagedDataGoesOnUnderWine, EachKindReachesPlayWithoutAMessage) { runKinds({DamageEffect::GoesOn}); }

}  // namespace
}  // namespace dkv::test
