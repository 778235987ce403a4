// The Actor's defaults, field walk, destructor and counted links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/core/actor.h"
#include "sprites/frame_sheet.h"
#include "tests/statics/recorder.h"

namespace dkv {
namespace {

using test::Recorder;
using test::Visited;

// A function-local static, so the log is shared by all tests here. Each test clears it first.
std::vector<std::string>& events() {
    static std::vector<std::string> log;
    return log;
}

// An actor (or sprite sheet) that notes its destruction, together with the
// counts of the arrays the test watches at that moment.
template <class Base>
class Probe final : public Base {
public:
    // watched holds plain pointers, so a probe adds no count to the objects it reports on.
    Probe(std::string name, std::vector<const Object*> watched = {})
        : name_(std::move(name)), watched_(std::move(watched)) {}
    // Appends the probe's name and each watched object's refCount at that moment, for example
    // "holder 2 2 2 2 2 2".
    ~Probe() override {
        std::string e = name_;
        for (const Object* o : watched_) e += " " + std::to_string(o->refCount);
        events().push_back(e);
    }

private:
    std::string name_;
    std::vector<const Object*> watched_;
};

using ProbeActor = Probe<Actor>;
using ProbeSheet = Probe<FrameSheet>;

// A fresh actor is held only by its Ref. visitFields reports 98 fields, all 0 or null except four
// start values. The rows pin index, key, name and kind, and a key can differ from its name ("p"
// for sprite).
TEST(ActorTest, BlankActorDefaults) {
    Ref<Actor> a = make<Actor>();
    EXPECT_EQ(a->refCount, 1);
    Recorder r;
    a->visitFields(r);
    ASSERT_EQ(r.fields.size(), 98u);
    EXPECT_EQ(Actor::kFieldCount, 98);
    EXPECT_EQ(r.fields.front().key, "a");
    EXPECT_EQ(r.fields.back().key, "fx");
    for (const Visited& f : r.fields) {
        int64_t expected = 0;
        if (f.name == "animationId" || f.name == "pendingAnimationId") expected = -1;
        if (f.name == "screenDistance") expected = 10;
        if (f.name == "activeRadius") expected = 1;
        EXPECT_EQ(f.scalar, expected) << f.name;
        EXPECT_EQ(f.object, nullptr) << f.name;
    }
    struct Row {
        size_t index;
        const char* key;
        const char* name;
        FieldKind kind;
    };
    const Row rows[] = {
        {3, "animationId", "animationId", FieldKind::Int},  {7, "collisionBounds", "collisionBounds", FieldKind::IntArray},
        {13, "p", "sprite", FieldKind::Ref},                {22, "y", "childUid0", FieldKind::Int},
        {50, "facingLeft", "facingLeft", FieldKind::Bool},  {71, "aJ", "strikeBounds", FieldKind::IntArray},
        {91, "cJ", "holder", FieldKind::Ref},               {97, "fx", "flagFx", FieldKind::Bool},
    };
    for (const Row& row : rows) {
        const Visited& f = r.fields.at(row.index);
        EXPECT_EQ(f.key, row.key);
        EXPECT_EQ(f.name, row.name);
        EXPECT_EQ(f.kind, row.kind);
    }
}

TEST(ActorTest, DestructorReleasesReferencesInReverseDeclarationOrder) {
    events().clear();
    Arr<int32_t> collision = newIntArray(4), attack = newIntArray(4), aux = newIntArray(4), zone = newIntArray(4),
                 points = newIntArray(2), strike = newIntArray(4);
    // Counts of strikeBounds, points, zoneBounds, auxBounds, attackBounds and
    // collisionBounds at each destruction: 2 while the actor still holds it.
    std::vector<const Object*> watched = {strike.get(), points.get(), zone.get(),
                                          aux.get(),    attack.get(), collision.get()};
    {
        Ref<Actor> a = make<Actor>();
        a->collisionBounds = collision;
        a->attackBounds = attack;
        a->auxBounds = aux;
        a->zoneBounds = zone;
        a->points = points;
        a->strikeBounds = strike;
        // The sprite slot takes a probe sheet, so its release is logged like the actors'.
        a->sprite = make<ProbeSheet>("sprite", watched);
        a->linkedActor = make<ProbeActor>("linkedActor", watched);
        a->attachedActor = make<ProbeActor>("attachedActor", watched);
        a->child0 = make<ProbeActor>("child0", watched);
        a->child1 = make<ProbeActor>("child1", watched);
        a->child2 = make<ProbeActor>("child2", watched);
        a->child3 = make<ProbeActor>("child3", watched);
        a->child4 = make<ProbeActor>("child4", watched);
        a->child5 = make<ProbeActor>("child5", watched);
        a->standingOn = make<ProbeActor>("standingOn", watched);
        a->auxActor = make<ProbeActor>("auxActor", watched);
        a->holder = make<ProbeActor>("holder", watched);
    }
    // At holder's destruction strikeBounds still counts 2, and by auxActor it has dropped to 1. So
    // strikeBounds is released between holder and auxActor. The other five arrays stay at 2 past
    // sprite, so they are released after it.
    const std::vector<std::string> expected = {
        "holder 2 2 2 2 2 2",     "auxActor 1 2 2 2 2 2", "standingOn 1 2 2 2 2 2", "child5 1 2 2 2 2 2",
        "child4 1 2 2 2 2 2",     "child3 1 2 2 2 2 2",   "child2 1 2 2 2 2 2",     "child1 1 2 2 2 2 2",
        "child0 1 2 2 2 2 2",     "attachedActor 1 2 2 2 2 2", "linkedActor 1 2 2 2 2 2", "sprite 1 2 2 2 2 2",
    };
    EXPECT_EQ(events(), expected);
    // Once the actor is gone, only the test's locals hold the arrays.
    for (const Object* o : watched) EXPECT_EQ(o->refCount, 1);
}

// a holds b through linkedActor, and b holds a through attachedActor. Reference counting alone
// frees neither when the locals go.
TEST(ActorTest, MutuallyLinkedActorsLiveUntilOneLinkIsCleared) {
    events().clear();
    Actor* rawA;
    {
        Ref<Actor> a = make<ProbeActor>("a");
        Ref<Actor> b = make<ProbeActor>("b");
        a->linkedActor = b;
        b->attachedActor = a;
        rawA = a.get();
    }  // the tables (here: the locals) let go of both
    EXPECT_TRUE(events().empty());
    // a's only holder is now b's attachedActor, which keeps rawA valid.
    EXPECT_EQ(rawA->refCount, 1);
    // Clearing one side frees b, whose destructor releases the last hold on a.
    rawA->linkedActor = nullptr;
    // Clearing the link drops b to 0. b's destructor then releases attachedActor, dropping a to 0,
    // hence the order b then a.
    EXPECT_EQ(events(), (std::vector<std::string>{"b", "a"}));
}

TEST(ActorTest, LinkToItselfIsReleasedByClearing) {
    events().clear();
    Actor* raw;
    {
        Ref<Actor> a = make<ProbeActor>("self");
        // Once the local Ref goes, the actor's own auxActor field holds its last count.
        a->auxActor = a;
        raw = a.get();
    }
    EXPECT_TRUE(events().empty());
    // Clearing the field releases that count and destroys the actor during the assignment.
    raw->auxActor = nullptr;
    EXPECT_EQ(events(), (std::vector<std::string>{"self"}));
}

}  // namespace
}  // namespace dkv
