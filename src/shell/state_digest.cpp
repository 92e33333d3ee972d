#include "shell/state_digest.h"

#include "core/process.h"
#include "core/random.h"
#include "data/settings.h"
#include "frontend/title_loop.h"
#include "game/game_state.h"
#include "game/world.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace sirelle {

namespace {

// The draws made before the session started (by an earlier run in the same
// process) are not the session's.
uint64_t gDrawsBefore = 0;

// Each value is xored in and the hash mixed by steps that can be undone, so a
// part whose values differ in a single one always hashes differently.
class PartHash {
  public:
    void Add(uint64_t v) {
        h_ = (h_ ^ v) * 0x100000001B3ull;
        h_ ^= h_ >> 29;
    }
    void Add(double v) {
        uint64_t bits = 0; // (std::bit_cast is missing from the web build's library)
        std::memcpy(&bits, &v, sizeof bits);
        Add(bits);
    }
    void Add(int32_t v) { Add(uint64_t(uint32_t(v))); }
    void Add(uint32_t v) { Add(uint64_t(v)); }
    void Add(uint8_t v) { Add(uint64_t(v)); }
    // A record without padding, eight bytes at a time.
    template <class T> void AddBytes(const T& record) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* p = reinterpret_cast<const uint8_t*>(&record);
        size_t n = sizeof(T);
        for (; n >= 8; n -= 8, p += 8) {
            uint64_t v;
            std::memcpy(&v, p, 8);
            Add(v);
        }
        uint64_t tail = 0;
        std::memcpy(&tail, p, n);
        Add(tail ^ (uint64_t(n) << 56));
    }
    uint32_t Value() const { return uint32_t(h_ ^ (h_ >> 32)); }

  private:
    uint64_t h_ = 0xCBF29CE484222325ull;
};

// Every field of an actor, by name. The record has padding (after `active`),
// so it is hashed field by field, never by its bytes.
template <class F> void ForEachActorField(const Actor& a, F&& f) {
    f("x", a.x);
    f("y", a.y);
    f("vx", a.vx);
    f("vy", a.vy);
    f("heading", a.heading);
    f("life", a.life);
    f("phase", a.phase);
    f("size", a.size);
    f("kind", a.kind);
    f("frame", a.frame);
    f("frameTimer", a.frameTimer);
    f("frameDelay", a.frameDelay);
    f("active", a.active);
    f("hitRect.left", a.hitRect.left);
    f("hitRect.top", a.hitRect.top);
    f("hitRect.right", a.hitRect.right);
    f("hitRect.bottom", a.hitRect.bottom);
}

// The number of members of an aggregate: a new field of Actor stops the build
// here until ForEachActorField lists it.
struct AnyMember {
    template <class T> operator T() const;
};
template <class T, class... A> constexpr int MemberCount() {
    if constexpr (requires { T{A{}..., AnyMember{}}; })
        return MemberCount<T, A..., AnyMember>();
    else
        return int(sizeof...(A));
}
static_assert(MemberCount<Actor>() == 14 && MemberCount<HitRect>() == 4 && sizeof(Actor) == 96,
              "an Actor field the state digest does not list: add it to ForEachActorField");

template <int N> void HashTable(StateDigest& d, int part, const Actor (&table)[N]) {
    PartHash h;
    for (const Actor& a : table) {
        ForEachActorField(a, [&h](const char*, auto v) { h.Add(v); });
        d.actors += a.active ? 1 : 0;
    }
    d.parts[part] = h.Value();
}

} // namespace

StateDigest TakeStateDigest(const World& w) {
    return TakeStateDigest(w, CurrentTitle);
}

// Everything this reads of the game's state is here, in one place.
StateDigest TakeStateDigest(const World& w, const TitleState* title) {
    StateDigest d;
    d.randomDraws = RandomDraws() - gDrawsBefore;
    {
        PartHash h;
        h.Add(RandomState());
        h.Add(int32_t(RandomScriptLeft()));
        d.parts[kPartRandom] = h.Value();
    }
    {
        PartHash h;
        h.Add(w.difficulty);
        h.AddBytes(w.game);
        h.Add(uint8_t(CurrentGame != nullptr));
        d.parts[kPartGame] = h.Value();
    }
    if (title) {
        // The school is hashed on its own; everything before it here.
        static_assert(offsetof(TitleState, school) + sizeof(School) == sizeof(TitleState));
        PartHash h;
        const auto* p = reinterpret_cast<const uint8_t*>(title);
        uint8_t head[offsetof(TitleState, school)];
        std::memcpy(head, p, sizeof head);
        h.AddBytes(head);
        d.parts[kPartTitle] = h.Value();
        PartHash school;
        school.AddBytes(title->school);
        d.parts[kPartTitleSchool] = school.Value();
    }
    {
        PartHash h;
        h.AddBytes(Settings);
        d.parts[kPartSettings] = h.Value();
    }
    HashTable(d, kPartTreasure, w.treasure);
    HashTable(d, kPartPlants, w.plants);
    HashTable(d, kPartFloaters, w.FloaterTable);
    HashTable(d, kPartEels, w.eels);
    HashTable(d, kPartShots, w.shots);
    HashTable(d, kPartEffects, w.effects);
    HashTable(d, kPartParticles, w.particles);
    HashTable(d, kPartPopups, w.popups);
    if (const Game* g = CurrentGame) {
        d.score = g->score;
        d.level = g->levelNumber;
    }
    return d;
}

void StartStateDigests() {
    gDrawsBefore = RandomDraws();
}

int ScreenNow() {
    if (CurrentGame) return 2;
    return OnTitleScreen ? 1 : 0;
}

} // namespace sirelle
