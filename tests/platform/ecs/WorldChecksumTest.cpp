/*
 * Checks that a world's checksum follows which entities exist and what their components hold, and
 * not insertion order, object addresses or padding bytes. ChecksumOf yields a result with one
 * entry per component type, which the tests compare as a whole or entry by entry through Find.
 * Most of them build the same small world more than once, change one thing in a copy and compare.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/WorldChecksum.h"

namespace lotmerge::checksumtest {

struct Place {
    float x = 0, y = 0;
};
struct Speed {
    float value = 1;
};
struct Parked {};
struct Owner {
    int id = 0;
};
struct Tier {  // three bytes of padding after `set`
    std::int32_t id = 0;
    bool set = false;
};

using ecs::ChecksumOf;
using ecs::Entity;
using ecs::EntityManager;
using ecs::WorldChecksum;

// Matches the end of the name, so callers can leave out any prefix. The result points into sum and
// is valid only as long as sum is; it is null when no component fits.
const ecs::ComponentChecksum* Find(const WorldChecksum& sum, std::string_view suffix) {
    for (const auto& c : sum.Components)
        if (c.Name.ends_with(suffix)) return &c;
    return nullptr;
}

// Two cars with a place and a speed, one of them parked.
struct Lot {
    EntityManager em;
    Entity a, b;
    explicit Lot(bool speedFirst = false) {
        a = em.CreateEntity();
        b = em.CreateEntity();
        // Only the order in which components are added is swapped. Both entities are created the
        // same way round before this, so a and b have equal handles in every Lot, and each gets
        // the same values either way.
        const Entity order[2] = {speedFirst ? b : a, speedFirst ? a : b};
        for (Entity e : order)
            em.AddComponent(e, Speed{e == a ? 2.0f : 3.0f});
        for (Entity e : order)
            em.AddComponent(e, Place{1.0f * e.Index, 2.0f});
        em.AddComponent<Parked>(b);
    }
};

TEST(WorldChecksum, EqualWorldsAgreeWhateverTheOrderTheirComponentsWereAddedIn) {
    Lot first, second(/*speedFirst=*/true);
    const WorldChecksum sum = ChecksumOf(first.em);
    EXPECT_EQ(sum, ChecksumOf(second.em));
    EXPECT_EQ(sum.EntityCount, 2u);
    ASSERT_EQ(sum.Components.size(), 3u);
    for (std::size_t i = 1; i < sum.Components.size(); ++i)
        EXPECT_LT(sum.Components[i - 1].Name, sum.Components[i].Name) << "sorted by name";
    ASSERT_NE(Find(sum, "Parked"), nullptr);
    EXPECT_EQ(Find(sum, "Parked")->Count, 1u);
    EXPECT_EQ(Find(sum, "Place")->Count, 2u);
}

TEST(WorldChecksum, EachChangeShowsInTheComponentItTouchesAndNowhereElse) {
    struct Case {
        const char* what;
        void (*change)(Lot&);
        const char* changed;  // the component whose checksum moves; null: only the entities
    };
    const Case cases[] = {
        {"a value", [](Lot& l) { l.em.GetComponent<Speed>(l.a).value = 2.5f; }, "Speed"},
        {"a tag added", [](Lot& l) { l.em.AddComponent<Parked>(l.a); }, "Parked"},
        {"a component removed", [](Lot& l) { l.em.RemoveComponent<Place>(l.a); }, "Place"},
        {"values swapped between entities",
         [](Lot& l) {
             // The two speeds trade places, 2 and 3 becoming 3 and 2. A checksum over the values
             // alone would not change, so this case needs each value to be tied to its entity.
             l.em.GetComponent<Speed>(l.a).value = 3.0f;
             l.em.GetComponent<Speed>(l.b).value = 2.0f;
         },
         "Speed"},
        {"an entity without components", [](Lot& l) { l.em.CreateEntity(); }, nullptr},
    };
    Lot untouched;
    const WorldChecksum before = ChecksumOf(untouched.em);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lot lot;
        c.change(lot);
        const WorldChecksum after = ChecksumOf(lot.em);
        EXPECT_NE(after, before);
        for (const char* name : {"Speed", "Parked", "Place"}) {
            const auto* was = Find(before, name);
            const auto* now = Find(after, name);
            // Place is removed from a but b still has it, so an entry must remain in every case.
            // Without this check the comparison below would read through a null pointer.
            ASSERT_NE(now, nullptr) << name;
            // Equality is expected unless this is the component the case names. For the added tag,
            // Speed and Place must be equal and Parked must differ; with a null name all three
            // must be equal.
            EXPECT_EQ(*was == *now, c.changed == nullptr || std::string_view(name) != c.changed)
                << name;
        }
        EXPECT_EQ(after.Entities == before.Entities, c.changed != nullptr);
    }
}

// The two owners have different addresses and the managers are otherwise alike, so equal sums show
// that the pointer itself is left out. Removing one of them then shows that its presence counts.
TEST(WorldChecksum, ManagedComponentsCountByPresenceNotByAddress) {
    Owner one, two;
    EntityManager first, second;
    const Entity e1 = first.CreateEntity();
    const Entity e2 = second.CreateEntity();
    first.AddManagedComponent(e1, &one);
    second.AddManagedComponent(e2, &two);
    EXPECT_EQ(ChecksumOf(first), ChecksumOf(second));
    second.RemoveComponent<ecs::Managed<Owner>>(e2);
    EXPECT_NE(ChecksumOf(first), ChecksumOf(second));
}

TEST(WorldChecksum, PaddingLeftOverFromCopiesDoesNotCount) {
    if (!ecs::TypeRegistry::Get(ecs::TypeId<Tier>()).ClearPadding)
        GTEST_SKIP() << "this compiler cannot find padding bytes";
    auto withPadding = [](unsigned char fill, std::int32_t id) {
        alignas(Tier) unsigned char bytes[sizeof(Tier)];
        std::memset(bytes, fill, sizeof bytes);
        // No parentheses after the type: they would zero the whole storage first, padding
        // included, and wipe out the fill. This way only the two members are initialised over it.
        Tier* tier = new (bytes) Tier;
        tier->id = id;
        tier->set = true;
        EntityManager em;
        em.AddComponent(em.CreateEntity(), *tier);
        return ChecksumOf(em);
    };
    EXPECT_EQ(withPadding(0x00, 4), withPadding(0xA5, 4));
    // The same fill with another id must still differ, which rules out that the first comparison
    // passed because the contents were ignored.
    EXPECT_NE(withPadding(0x00, 4), withPadding(0x00, 5));
}

}  // namespace lotmerge::checksumtest
