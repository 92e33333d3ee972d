// The state digest a recording keeps every few frames: a single bit changed
// anywhere in the state a frame hands on (any slot of any actor table, the
// game, a title fish, the random generator) changes it, and the difference
// is named by the part it is in.
#include "core/random.h"
#include "frontend/title_loop.h"
#include "game/world.h"
#include "shell/recording.h"
#include "shell/state_digest.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace sirelle {
namespace {

// A world and a title screen with something in every slot, so a change is
// never hidden by a table of zeros.
struct Scene {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<TitleState> title = std::make_unique<TitleState>();
    Scene() {
        // Both objects are zeroed whole, so a field that fill leaves alone, such as heading or
        // phase, holds 0 whatever its constructor chose.
        std::memset(world.get(), 0, sizeof(World));
        std::memset(title.get(), 0, sizeof(TitleState));
        double v = 1.25;
        // v is captured by reference and runs on from one table to the next, so x keeps rising and
        // no two slots share it. The first treasure slot gets x 4.75 and y 2.375, the second x
        // 8.25.
        auto fill = [&v](Actor* table, int n) {
            for (int i = 0; i < n; ++i) {
                Actor& a = table[i];
                a.x = v += 3.5;
                a.y = v * 0.5;
                a.vx = -v / 7;
                a.life = 40;
                a.kind = 50 + i % 3;
                // Even slots are off and odd ones on, which is why slot 0 of the popups can serve
                // as the inactive one below.
                a.active = uint8_t(i % 2);
            }
        };
        fill(world->treasure, kTreasureSlots);
        fill(world->plants, kPlantSlots);
        fill(world->FloaterTable, kFloaterSlots);
        fill(world->eels, kEelSlots);
        fill(world->shots, kShotSlots);
        fill(world->effects, kEffectSlots);
        fill(world->particles, kParticleSlots);
        fill(world->popups, kPopupSlots);
        world->game.mermaidX = 400;
        world->game.diverX = 120.5;
        for (int i = 0; i < kSchoolRecords; ++i) title->school.fish[i].x = 10.0 * i;
        title->swayP = 0.3;
    }
    StateDigest Digest() const { return TakeStateDigest(*world, title.get()); }
};

// Flipping the lowest bit is the smallest step a double can take: 4.75 moves by 2 to the power
// -50, and 0.0 becomes the smallest subnormal. A digest that rounded its values would miss it.
void FlipLowBit(double& d) {
    d = std::bit_cast<double>(std::bit_cast<uint64_t>(d) ^ 1);
}

TEST(StateDigest, OneBitAnywhereIsCaughtAndNamed) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        // Must equal DigestPartName letter for letter and also appear inside the text of
        // DigestDifference.
        const char* named;
    };
    // The rows reach first and last slots, slots that are off and fields still at 0. The
    // difficulty sits in World beside game, yet counts towards the part called the game.
    const Case cases[] = {
        {"a coin's x", [](Scene& s) { FlipLowBit(s.world->treasure[3].x); }, "the treasure table"},
        {"the last plant's y", [](Scene& s) { FlipLowBit(s.world->plants[kPlantSlots - 1].y); },
         "the plants table"},
        {"a floater's heading", [](Scene& s) { FlipLowBit(s.world->FloaterTable[0].heading); },
         "the floaters table"},
        {"an eel's phase", [](Scene& s) { FlipLowBit(s.world->eels[2].phase); }, "the eels table"},
        {"a shot's vy", [](Scene& s) { FlipLowBit(s.world->shots[41].vy); }, "the shots table"},
        {"an effect's frame timer", [](Scene& s) { s.world->effects[9].frameTimer ^= 1; },
         "the effects table"},
        {"the last particle's x",
         [](Scene& s) { FlipLowBit(s.world->particles[kParticleSlots - 1].x); },
         "the particles table"},
        {"an inactive popup's x", [](Scene& s) { FlipLowBit(s.world->popups[0].x); },
         "the popups table"},
        {"a hit box's bottom", [](Scene& s) { s.world->shots[0].hitRect.bottom ^= 1 << 30; },
         "the shots table"},
        {"a slot switched on", [](Scene& s) { s.world->particles[500].active ^= 1; },
         "the particles table"},
        {"the mermaid's x", [](Scene& s) { FlipLowBit(s.world->game.mermaidX); }, "the game"},
        {"the mode word", [](Scene& s) { s.world->game.modeWord[15] ^= 1; }, "the game"},
        {"the difficulty", [](Scene& s) { s.world->difficulty ^= 1; }, "the game"},
        {"a title fish", [](Scene& s) { FlipLowBit(s.title->school.fish[39].y); },
         "the title's school"},
        {"the school's target", [](Scene& s) { FlipLowBit(s.title->school.target.ty); },
         "the title's school"},
        {"the title mermaid's sway", [](Scene& s) { FlipLowBit(s.title->swayP); },
         "the title screen"},
        {"a title fade", [](Scene& s) { s.title->charFade[24][24] ^= 1; }, "the title screen"},
        {"the random generator", [](Scene&) { RandomSeed(RandomState() ^ 1); },
         "the random generator"},
    };
    for (const Case& c : cases) {
        // The generator lives outside Scene and the last row changes it, so it is seeded again for
        // each case, before the first digest is taken.
        RandomSeed(77);
        Scene scene;
        const StateDigest before = scene.Digest();
        // Two digests of an unchanged scene must agree, which also shows that taking one does not
        // disturb the state it covers.
        EXPECT_EQ(before, scene.Digest()) << c.what;
        c.change(scene);
        const StateDigest after = scene.Digest();
        int differing = 0;
        for (int p = 0; p < kDigestParts; ++p) {
            if (before.parts[p] == after.parts[p]) continue;
            ++differing;
            EXPECT_STREQ(DigestPartName(p), c.named) << c.what;
        }
        // Catches both ways of going wrong: 0 when the change was missed, 2 or more when it
        // spilled into another part.
        EXPECT_EQ(differing, 1) << c.what;
        EXPECT_NE(DigestDifference(before, after).find(c.named), std::string::npos) << c.what;
    }
}

// Only these figures are set, so the text must list just the two that differ. The first argument
// counts as the recording and the second as the replay, and the unset a.actors must read 0.
TEST(StateDigest, TheReadableFiguresAreNamedWithBothValues) {
    StateDigest a, b;
    a.score = 100;
    b.score = 150;
    b.actors = 3;
    EXPECT_EQ(DigestDifference(a, a), "");
    EXPECT_EQ(
        DigestDifference(a, b),
        "the score (100 recorded, 150 replayed), the actors in play (0 recorded, 3 replayed)");
}

} // namespace
} // namespace sirelle
