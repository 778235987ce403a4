// The Windows game program under Wine on the broken variants of the data
// kit that stop the game or that its data search refuses: the message over
// the stalled game, or the dialog of a data folder that lacks a file and of
// a damaged JAR; and on the damaged level data it plays on, at width 747,
// with the player drawn (tests/support/damaged_data_wine_run.h). The kinds the game
// goes on with run in tests/damaged_data_goes_on_wine, so that each program
// stays well inside its time limit. Needs the Windows tree
// (DKV_WINDOWS_BUILD_DIR, else build/windows), wine, xdotool, ImageMagick's
// import and an X display (scripts/test.sh runs Xvfb).
#include "tests/support/damaged_data_wine_run.h"

namespace dkv::test {
namespace {

class DamagedDataStopsUnderWine : public DamagedDataUnderWine {
protected:
    void SetUp() override { setUpSession("damaged_data_wine_scratch", "damaged-data-wineprefix"); }
};

TEST_F(DamagedDataStopsUnderWine, EachKindShowsItsMessageOrTheDataSearchDialogOrPlaysTheLevel) {
    runKinds({DamageEffect::Stalls, DamageEffect::FolderRefused, DamageEffect::JarRefused, DamageEffect::PlaysLevel});
}

}  // namespace
}  // namespace dkv::test
