// The walks over the Game statics, the Actor statics and the fields of an
// Actor, checked against the field lists of the harness state dump: each
// entry visited once, in list order, under its dump key, with its value
// kind (and, for the Actor, its name). The lists below are the dump
// format's own, written out independently of the statics tables.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "tests/statics/recorder.h"

namespace dkv {
namespace {

using test::Recorder;

// "key:kind" items, separated by blanks.
constexpr const char* kGameStaticsList =
    "a:ref eA:ref eB:ref eC:ref eD:ref b:Object[] eE:ref eF:ref eG:ref random:ref graphics:ref "
    "paintComplete:bool f:int g:int h:int i:int[] j:ref lastPaintMs:long l:bool m:int n:int o:int p:bool "
    "q:int[] r:int[] s:int[] t:bool u:int v:int w:int health:int maxHealth:int z:int magic:int "
    "maxMagic:int C:int D:int E:long eH:int eI:int eJ:bool eK:int eL:int eM:int state:int "
    "previousState:int H:int[] stateFrame:int J:long K:long L:long frameDeltaMs:int N:bool "
    "suspended:bool P:int Q:int R:int S:int T:int U:int V:int[] W:int[] X:int Y:int Z:int[] cameraX:int "
    "cameraY:int ac:int ad:int ae:int af:int regionLeft:int regionRight:int ai:int aj:int ak:int al:int "
    "am:int an:int ao:bool viewBounds:int[] aq:bool ar:bool as:bool at:bool au:bool av:bool aw:bool "
    "ax:bool ay:bool az:int aA:bool aB:int aC:int aD:bool aE:int aF:int aG:int aH:int aI:int[] aJ:ref "
    "aK:ref aL:int[] aM:int aN:int aO:int eN:bool eO:bool eP:ref eQ:ref aP:bool aQ:bool aR:bool aS:bool "
    "aT:bool aU:int aV:int aW:int aX:int aY:int[] aZ:int ba:int[] bb:bool bc:int[] bd:int[] eR:bool "
    "be:int[] levelIndex:int maxUnlockedLevel:int bh:bool bi:bool bj:int[] bk:int[] bl:bool bm:byte "
    "bn:bool bo:int bp:int[] eS:int bq:bool br:int bs:int bt:int bu:bool bv:bool bw:bool "
    "modalActive:bool by:int dialogText:String bA:String bB:int bC:int bD:int bE:int bF:int bG:int "
    "bH:int bI:int bJ:int bK:ref bL:int[] bM:int[] bN:int bO:int[] bP:int bQ:Object[] bR:int[] bS:int[] "
    "bT:int[] bU:int[] eT:int[] eU:int[] eV:ref bV:byte[] bW:byte[] eW:ref eX:ref eY:bool eZ:int fa:int "
    "fb:int fc:int player:ref bY:ref bZ:ref ca:ref cb:ref cc:int cd:int ce:int actors:Object[] "
    "actorCount:int ch:Object[] ci:int cj:Object[] ck:int cl:int[] cm:int cn:int co:Object[] cp:int "
    "cq:byte[] cr:short[] cs:byte[] fd:String[] fe:int[] ct:short[][] cu:short[] cv:int cw:short[] "
    "ff:bool cx:bool fg:bool cy:int cz:int levelPixelWidth:int cB:int fh:byte[] fi:byte[] fj:byte[] "
    "fk:byte[] fl:byte[] fm:byte[] fn:byte[] fo:byte[] fp:byte[] cC:int cD:int cE:int cF:int fq:String[] "
    "cG:int[] cH:int[][] fr:String[][] cI:int[] fs:String ft:ref fu:int fv:short fw:int[] fx:short "
    "fy:short[] fz:int fA:byte[] cJ:byte[] cK:int cL:long cM:long cN:byte[] cO:int fB:short[] fC:int "
    "cP:int fD:byte[][] cQ:int cR:bool cS:bool cT:bool cU:int cV:byte[][][] cW:short[] cX:short[] "
    "cY:int[][] cZ:bool da:bool db:bool dc:bool dd:int de:int df:int dg:int[] dh:byte[] di:bool dj:int[] "
    "dk:int dl:bool dm:bool dn:int do_:int dp:int[] dq:int[] dr:bool ds:int dt:byte[] saveLoaded:bool "
    "dv:int dw:int dx:int dy:int dz:int dA:int dB:int dC:int dD:int dE:int dF:int dG:bool dH:int[] "
    "dI:short[] dJ:byte[] dK:byte[] dL:byte[] dM:short[] dN:byte[] dO:byte[] dP:byte[] dQ:bool dR:int "
    "dS:bool dT:bool dU:int dV:bool dW:int[] dX:int[] dY:int dZ:int ea:int eb:int ec:int[] ed:int ee:int "
    "ef:int fE:int fF:bool eg:int eh:int[] ei:int ej:byte[] ek:byte[][] fG:byte[][] fH:int fI:int fJ:int "
    "fK:bool fL:int fM:ref el:bool fN:int resumeSoundId:int soundResumeFrames:int fQ:int fR:byte[][] "
    "em:byte[] en:short[] eo:byte[] ep:byte[] eq:byte[] er:byte[] es:byte[] et:byte[] eu:byte[] "
    "ev:byte[] ew:byte[] ex:byte[] ey:byte[] ez:Object[] ";

// "key:kind:name" items, separated by blanks.
constexpr const char* kActorStaticsList =
    "d:int:s_prevPlayerAnim e:int:s_nextComboAnim E:ref:s_boss F:int:s_bossStartHp V:bool:s_walkTracking "
    "W:bool:s_cameraRecenter X:int:s_cameraRecenterCount Y:int:s_cameraNudgeMode Z:int:s_walkStartX "
    "aa:int:s_moveCurrentX ab:int:s_moveDistance ah:ref:s_spawnRecordByUid ai:int[][]:s_spawnRecords "
    "aj:int:s_spawnRecordCount ar:int:s_formSubState aE:bool:s_type11Stagger aM:bool:s_playerPinned "
    "aN:bool:s_playerFrozen aO:ref:s_grabEffect aP:bool:s_freeMode aQ:bool:s_slowMotion "
    "aR:int:s_slowMotionMode aS:int:s_slowMotionDivisor ey:int[]:s_scratchRect aT:ref:s_playerPlatform "
    "aU:ref:s_lastCreated aV:Object[]:s_weapon0Effects aW:int:s_specialMoveEffectCount "
    "aX:Object[]:s_type90Parts aY:Object[]:s_type100Effects aZ:Object[]:s_type100BeamEnds "
    "ba:Object[]:s_weapon1Effects bb:int:s_weaponDisplayTimer bc:int:s_magicRegenTimer "
    "bd:int[]:s_comboGround be:int[]:s_comboAir bf:int[]:s_comboWeapon1 bg:int[]:s_type90Chain "
    "bh:int[]:s_type90MovesShort bi:int[]:s_type90MovesLong bj:bool:s_animChainActive "
    "bk:int:s_animChainIndex bl:int[]:s_animChain bm:bool:s_scriptedMovesActive "
    "bn:int:s_scriptedMoveIndex bo:int[]:s_scriptedMoves bp:int:s_scriptedMoveTimer "
    "bq:bool:s_scriptedMoveFlag br:bool:s_playerControlOff bs:byte[]:s_typeSprite bt:ref:s_graphics "
    "bu:bool:s_shownText56 bv:bool:s_shownText58 bw:bool:s_shownText59 bx:bool:s_savedFlag784 "
    "by:bool:s_shownText64 bz:bool:s_shownText66 bA:bool:s_shownText65 bB:bool:s_secondWeaponOwned "
    "bC:bool:s_shownText69 bD:bool:s_magicRegenOwned bE:int:s_pointsShown bF:bool:s_shownText68 "
    "bG:short[]:s_savedTrackedIds bH:byte[]:s_actorSnapshots bI:int:s_slowMotionPhase bJ:int:s_lastMoveX "
    "ez:bool:s_altHurtAnim bK:int:s_ceilingTile bM:bool:s_autoScrollOn eO:int:s_hitInvulnerabilityMs "
    "bO:int:s_playerInvulnerableTimer bP:bool:s_contactFlag eP:int:s_fallStartY eQ:int:s_fallTicks "
    "eR:int:s_runTicks eS:bool:s_jumpAllowed eT:bool:s_jumpMomentum eU:bool:s_attackAllowed "
    "bQ:bool:s_shortJump eV:int:s_attackCooldown eW:bool:s_doubleJumpReady bR:bool:s_freeModeOption "
    "bS:bool:s_freeModeAux bT:bool:s_sideContact bU:int[]:s_attackMotionRow0 bV:int[]:s_attackMotionRow1 "
    "bW:int[]:s_attackMotionRow2 bX:int[]:s_attackMotionRow3 bY:int[]:s_attackMotionRow4 "
    "bZ:int[]:s_attackMotionRow5 ca:int[]:s_attackMotionRow6 cb:int[]:s_attackMotionRow7 "
    "cc:int[]:s_attackMotionRow8 cd:int[]:s_attackMotionRow9 ce:int[]:s_attackMotionRow10 "
    "cf:int[]:s_attackMotionRow11 cg:int[][]:s_attackSteps ch:int:s_currentWeapon ci:int[]:s_magicDamage "
    "cj:int[]:s_weaponLevel ck:int[]:s_upgradeTrack1 cl:int[]:s_upgradeTrack2 cm:int[]:s_upgradeTrack3 "
    "cn:int[]:s_specialMoveEffectCounts co:int[]:s_magicCosts cp:int[]:s_finisherChanceByLevel "
    "cq:int[]:s_weapon0DamageFactor cr:int[]:s_weapon1DamageFactor cs:int:s_auraId0 ct:int:s_auraId1 "
    "cu:int:s_auraId2 cv:int:s_chosenFormType cw:int:s_healthBarOffsetY cx:int:s_ringSelection "
    "cy:int:s_ringAngle cz:int:s_ringAngleStep cA:int:s_ringFormCount cB:int:s_ringUsableCount "
    "cC:int:s_ringSelectionSlot cD:int:s_ringSlotAngle cE:int:s_liftTicks cF:int:s_swingAngle "
    "cG:int:s_swingSpeed cH:int:s_swingSide cK:bool:s_ropeFree cL:int:s_grabStruggle "
    "cM:int[]:s_strikeBoxType3 cN:int[]:s_strikeBoxType2 cO:int[]:s_strikeBoxType1 "
    "cP:int[]:s_strikeBoxType1Wide cQ:int[]:s_strikeBoxType4 cR:int[]:s_strikeBoxType11 "
    "cS:int[]:s_strikeBoxType14 cT:int[]:s_strikeBoxType90 cU:int[]:s_pointResult cV:int:s_type8LeftX "
    "cW:int:s_type8MidX cX:int:s_type8RightX cY:int:s_defeatPhase1Frames cZ:int:s_defeatPhase2Frames "
    "da:int:s_defeatPhase3Frames db:int:s_defeatRayCount dc:int[]:s_eventTableA dd:int[]:s_eventTableB "
    "eY:int[]:s_beamColoursLong eZ:int[]:s_beamColoursShort de:bool:s_type11PhaseChange "
    "df:bool:s_type11Guard dg:int:s_type11Phase dh:int:s_type11PhaseStart di:bool:s_type11HitPlayer "
    "dj:int:s_type11Timer dk:ref:s_type11Thrown dl:int:s_type11DropTimer dm:bool:s_type11SlideUsed "
    "dn:int:s_type11NextAttack do_:bool:s_rangeRemoval dp:Object[]:s_bossParts dq:Object[]:s_pairTable "
    "dr:int[]:s_partPositionsA ds:int[]:s_partPositionsB fa:Object[]:s_bossPartsB dt:int:s_checkpointId0 "
    "du:int:s_checkpointId1 dv:int:s_checkpointId2 dw:int:s_checkpointVariant "
    "dx:byte[]:s_actorStateRecords dy:byte[]:s_playerRecord fb:Object[]:s_bossTraps "
    "fc:int[]:s_partCooldowns dz:int:s_orbitCentreX dA:int:s_orbitCentreY dB:int:s_orbitRadius "
    "dC:int:s_orbitSpeed dD:int:s_orbitAngle dE:bool:s_orbitClockwise dF:bool:s_nextTurnIncreasing "
    "dG:int:s_steerAngle fd:int:s_crusherRestY fe:int:s_type83DebrisX ff:int:s_playerThird "
    "dH:int:s_arenaTop dI:int:s_arenaBottom dJ:int:s_arenaLeft dK:int:s_arenaRight dL:ref:s_arenaARegion "
    "dM:ref:s_arenaBRegion fg:bool:s_bossPartsActive fh:int:s_arenaTopShifted "
    "fi:int:s_arenaBottomShifted fj:int:s_arenaLeftShifted fk:int:s_arenaRightShifted "
    "fl:int:s_type83StartY fm:int:s_arenaDiveY fn:int:s_arenaBDiveY dN:int:s_bossResistWeapon "
    "fo:int:s_bossHpReference dO:int:s_arenaShiftX dP:int:s_arenaShiftY fp:int:s_debrisTimer "
    "fq:int:s_debrisShakeTimer fr:int:s_orbitAngleNorm fs:int:s_autoScrollSpeed dQ:int[]:s_type73Values "
    "dR:int:s_levelKind2VyOffset dS:int:s_levelKind2Ready dT:int:s_trackedStepCount "
    "dU:Object[]:s_trackedActors dV:int[]:s_focusClamp dW:int:s_badgeTotal dX:String:s_badgeText "
    "dY:int:s_badgeDelay dZ:bool:s_badgePending ea:bool:s_badgeShown eb:int:s_badgeX ec:int:s_badgeY "
    "ed:int:s_badgeFrame ee:int:s_defeatModeType8 ef:int:s_defeatModeType11 eg:int:s_defeatModeType83 "
    "eh:int[]:s_coinValues ei:int[]:s_effectDamage ej:byte[]:s_formOwned ek:byte[]:s_formTypes "
    "el:byte[]:s_formIcons em:int[]:s_formNameTexts en:bool:s_farLayerOn eo:int:s_farLayerScroll "
    "ep:ref:s_cinematicUpdateActor eq:int:s_playerShotsLeft er:Object[]:s_playerShots "
    "es:int:s_puzzleTarget et:int:s_puzzleCurrent eu:int:s_specialSignal ev:int:s_weaponKeySwitch "
    "ew:int:s_specialSignalTicks ex:int[]:s_variantCodes ";

// "key:kind:name" items, separated by blanks.
constexpr const char* kActorFieldsList =
    "a:int:fixedX b:int:fixedY c:int:flags animationId:int:animationId g:int:pendingAnimationId "
    "h:int:frameIndex i:int:frameTime collisionBounds:int[]:collisionBounds k:int[]:attackBounds "
    "l:int[]:auxBounds m:int[]:zoneBounds n:int[]:points o:bool:boundsDirty p:ref:sprite "
    "q:ref:linkedActor r:ref:attachedActor s:ref:child0 t:ref:child1 u:ref:child2 v:ref:child3 "
    "w:ref:child4 x:ref:child5 y:int:childUid0 z:int:childUid1 A:int:childUid2 B:int:childUid3 "
    "C:int:childUid4 D:int:childUid5 G:int:velocityX H:int:velocityY I:int:accelX J:int:accelY "
    "positionX:int:positionX positionY:int:positionY M:bool:autoScrolls N:bool:flagN O:bool:solid "
    "P:bool:flagP Q:bool:stopRequested R:bool:flagR S:bool:flagS T:ref:standingOn U:ref:auxActor "
    "ac:int:targetX ad:int:targetY ae:bool:flagAe af:int:listIndex ag:int:valueAg ak:int:screenDistance "
    "al:int:activeRadius facingLeft:bool:facingLeft an:int:uid type:int:type ap:int:layer aq:int:state "
    "as:int:hitPoints at:bool:wasUpdated au:int:work0 av:int:work1 aw:int:work2 ax:int:work3 "
    "ay:int:work4 az:int:work5 aA:int:timerA aB:int:timerB aC:int:mode aD:int:hurtTimer "
    "aF:int:tableIndex aG:int:linkUid aH:int:variantCode aI:int:grade aJ:int[]:strikeBounds "
    "aK:int:direction aL:int:subMode eA:int:boxCenterX eB:int:boxCenterY eC:int:headTile "
    "eD:int:groundTile eE:int:leftWallTile eF:int:rightWallTile eG:int:belowHeadTile eH:int:feetTile "
    "eI:int:underGroundTile eJ:int:groundTileLeft eK:int:groundTileRight bL:bool:onGround "
    "bN:bool:hitCeiling eL:bool:blockedLeft eM:bool:blockedRight eN:bool:verticalFix cI:bool:isHeld "
    "cJ:ref:holder eX:int:travelDistance ft:bool:flagFt fu:int:rightBound fv:int:leftBound "
    "fw:int:respawnCount fx:bool:flagFx ";

// One expected entry parsed from a list item: the dump key, the kind that the visit method must
// report, and an optional field name.
struct Entry {
    std::string key;
    FieldKind kind = FieldKind::Int;
    std::string name;  // empty: not checked
};

// Maps the kind text of a list item to a FieldKind, using the lists' own spellings, so "int[][]"
// becomes IntMatrix and "byte[][][]" becomes ByteCube.
FieldKind kindNamed(const std::string& kind) {
    // A function-local static, built on the first call and then shared by the parsing of all three
    // lists.
    static const std::map<std::string, FieldKind> kinds = {
        {"int", FieldKind::Int},
        {"short", FieldKind::Short},
        {"byte", FieldKind::Byte},
        {"long", FieldKind::Long},
        {"bool", FieldKind::Bool},
        {"ref", FieldKind::Ref},
        {"String", FieldKind::String},
        {"byte[]", FieldKind::ByteArray},
        {"short[]", FieldKind::ShortArray},
        {"int[]", FieldKind::IntArray},
        {"Object[]", FieldKind::ObjectArray},
        {"String[]", FieldKind::StringArray},
        {"int[][]", FieldKind::IntMatrix},
        {"byte[][]", FieldKind::ByteMatrix},
        {"short[][]", FieldKind::ShortMatrix},
        {"byte[][][]", FieldKind::ByteCube},
        {"String[][]", FieldKind::StringMatrix},
    };
    // find returns end() for an unknown spelling; the lookup is case-sensitive, so "String"
    // matches and "string" does not.
    auto it = kinds.find(kind);
    // An unknown spelling records a non-fatal failure that names the text, so the rest of the list
    // is still parsed and compared.
    EXPECT_NE(it, kinds.end()) << kind;
    // Int is only a filler after that failure; it keeps the entry count right, so the later
    // entries still line up by index.
    return it == kinds.end() ? FieldKind::Int : it->second;
}

// Splits a blank-separated list into entries, keeping their order; expectWalkFollows compares the
// number of entries with both the walk and the declared count.
std::vector<Entry> parseList(const char* list) {
    std::vector<Entry> out;
    std::istringstream in(list);
    std::string item;
    // Extraction skips runs of whitespace, so the trailing blank that each list ends with adds no
    // empty item.
    while (in >> item) {
        // k is the first colon; an item with no colon leaves k at npos, k + 1 wraps to 0, and the
        // whole item becomes both the key and the kind text, which kindNamed then reports.
        const size_t k = item.find(':');
        // A second colon is found only in the three-part items of the two Actor lists.
        const size_t n = item.find(':', k + 1);
        Entry e;
        e.key = item.substr(0, k);
        // The kind text lies between the colons: for "d:int:s_prevPlayerAnim", k is 1 and n is 5,
        // so the length n - k - 1 is 3 and the kind is "int"; for "a:ref", n is npos and the kind
        // runs to the end, giving "ref".
        e.kind = kindNamed(item.substr(k + 1, n == std::string::npos ? std::string::npos : n - k - 1));
        // The name is everything after the second colon; the blank split means a name never holds
        // a blank.
        if (n != std::string::npos) e.name = item.substr(n + 1);
        out.push_back(e);
    }
    return out;
}

// Checks a recorded walk against a list, entry by entry: the same length, and at each index the
// same key, the same kind and, where the list gives one, the same name, with no name visited
// twice.
void expectWalkFollows(const Recorder& walk, const char* list, int declaredCount) {
    const std::vector<Entry> expected = parseList(list);
    // Fatal on a length mismatch, so the loop below never reads past walk.fields; the ASSERT
    // returns from this void helper and skips every later check.
    ASSERT_EQ(walk.fields.size(), expected.size());
    // Also ties the class's declared count to the list, so a count constant that is out of step
    // fails even when the walk and the list agree.
    EXPECT_EQ(static_cast<size_t>(declaredCount), expected.size());
    // Names seen so far; the check uses the walk's own names, so even the Game statics, whose list
    // gives no names, must not repeat a name.
    std::set<std::string> names;
    // Both vectors are indexed together, so one entry inserted or dropped anywhere shows as
    // mismatches from that index on, each tagged with its entry number.
    for (size_t i = 0; i < expected.size(); ++i) {
        const test::Visited& f = walk.fields[i];
        EXPECT_EQ(f.key, expected[i].key) << "entry " << i;
        EXPECT_EQ(f.kind, expected[i].kind) << "entry " << i << " " << f.key;
        // Two-part items carry no name, so for the Game statics only the key and the kind are
        // compared here.
        if (!expected[i].name.empty()) {
            EXPECT_EQ(f.name, expected[i].name) << "entry " << i;
        }
        // set::insert returns false in .second for a name already present, which flags the second
        // visit of that name.
        EXPECT_TRUE(names.insert(f.name).second) << "visited twice: " << f.name;
    }
}

// Fixture whose SetUp runs before every test below, so each walk sees the statics after both init
// calls have run.
class WalkOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both init calls run for every test, including the one that walks only a single Actor's
        // own fields.
        initGameStatics();
        initActorStatics();
    }
};

// The walk over the Game statics must match kGameStaticsList by key and kind; its names are only
// checked for being distinct.
TEST_F(WalkOrderTest, GameStaticsFollowTheDumpList) {
    Recorder r;
    visitGameStatics(r);
    // Game::kStaticCount must equal the length of the list as well as the length of the walk.
    expectWalkFollows(r, kGameStaticsList, Game::kStaticCount);
}

// The Actor statics list carries names, so each visited name must match as well as its key and
// kind.
TEST_F(WalkOrderTest, ActorStaticsFollowTheDumpList) {
    Recorder r;
    visitActorStatics(r);
    expectWalkFollows(r, kActorStaticsList, Actor::kStaticCount);
}

// The instance fields of one new Actor, compared by key, kind and name with kActorFieldsList.
TEST_F(WalkOrderTest, ActorFieldsFollowTheDumpList) {
    // visitFields walks a given object, so a new Actor is made here; its values are not checked,
    // only which fields are visited and in which order.
    Ref<Actor> a = make<Actor>();
    Recorder r;
    a->visitFields(r);
    // Actor::kFieldCount is checked against the same list as the walk.
    expectWalkFollows(r, kActorFieldsList, Actor::kFieldCount);
}

}  // namespace
}  // namespace dkv
