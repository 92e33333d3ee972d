// What a floater is, by name: the `kind` of an actor in FloaterTable. The
// numbers are the game's own (the pick-ups 0 to 20, the coin 50, the bad fish
// 60; during name entry the kind indexes the glyph string), so stored games
// and scripts keep meaning what they meant.
#pragma once

#include "game/field.h"

#include <cstdint>

namespace sirelle {

enum class FloaterKind : int32_t {
    Coin = 50,
    BadFish = 60,
};

enum class PickupKind : int32_t {
    NextWeapon = 0,
    FasterShots = 1,
    FasterFire = 2,
    MoreShots = 3,
    Points = 4,
    BigPoints = 5,
    LosePoints = 6,
    LoseMorePoints = 7,
    Faster = 8,
    Slower = 9,
    Shielded = 10,
    Hunted = 11,
    Bomb = 12,
    AttractCharge = 13,
    RepelCharge = 14,
    Peaceful = 15,
    TreasureRefill = 16,
    FewerShots = 17,
    SlowerShots = 18,
    SlowerFire = 19,
    PreviousWeapon = 20,
};
constexpr int kPickupKindCount = 21;

// The value an actor's `kind` holds for it.
constexpr int32_t Kind(FloaterKind k) {
    return int32_t(k);
}
constexpr int32_t Kind(PickupKind k) {
    return int32_t(k);
}

// The timed modes a pick-up can start.
enum class PickupMode : uint8_t { None, Faster, Slower, Shielded, Hunted, Peaceful };

// The catch insets of the round pick-ups and of the others.
constexpr Insets kRoundPickupInsets{8, 9, 9, 8};
constexpr Insets kPickupInsets{3, 3, 3, 3};

struct PickupInfo {
    PickupKind kind;
    bool bad;           // it harms her; counted apart at a level's end
    Insets insets;      // from its drawn rectangle to the rectangle that catches
    PickupMode mode;    // the timed mode it starts, if any
    const char* name;   // what players call it (the legend shows it by its picture)
    const char* effect; // what it does when caught, in a few words
};

// One row per pick-up, in kind order.
constexpr PickupInfo kPickups[kPickupKindCount] = {
    {PickupKind::NextWeapon, false, kPickupInsets, PickupMode::None, "Golden trident",
     "Better weapon (up to 4)"},
    {PickupKind::FasterShots, false, kRoundPickupInsets, PickupMode::None, "Swift shot",
     "Shots fly faster"},
    {PickupKind::FasterFire, false, kRoundPickupInsets, PickupMode::None, "Quick watch",
     "Fires more often"},
    {PickupKind::MoreShots, false, kPickupInsets, PickupMode::None, "Volley",
     "One more shot a volley"},
    {PickupKind::Points, false, kRoundPickupInsets, PickupMode::None, "Pearl",
     "+100 x level points"},
    {PickupKind::BigPoints, false, kPickupInsets, PickupMode::None, "Treasure chest",
     "+500 x level points"},
    {PickupKind::LosePoints, true, kRoundPickupInsets, PickupMode::None, "Cracked pearl",
     "-50 x level points"},
    {PickupKind::LoseMorePoints, true, kPickupInsets, PickupMode::None, "Broken chest",
     "-250 x level points"},
    {PickupKind::Faster, true, kPickupInsets, PickupMode::Faster, "Fast forward",
     "Faster: all the sea speeds up"},
    {PickupKind::Slower, false, kPickupInsets, PickupMode::Slower, "Snail",
     "Slower: all the sea slows down"},
    {PickupKind::Shielded, false, kPickupInsets, PickupMode::Shielded, "Shield",
     "Shielded: nothing can hurt her"},
    {PickupKind::Hunted, true, kPickupInsets, PickupMode::Hunted, "Target",
     "Hunted: bad fish chase her"},
    {PickupKind::Bomb, false, kPickupInsets, PickupMode::None, "Bomb", "Sweeps the field clear"},
    {PickupKind::AttractCharge, false, kRoundPickupInsets, PickupMode::None, "Magnet",
     "Attract charge: right button"},
    {PickupKind::RepelCharge, false, kRoundPickupInsets, PickupMode::None, "Push-away",
     "Repel charge: left button"},
    {PickupKind::Peaceful, true, kPickupInsets, PickupMode::Peaceful, "White flag",
     "Peaceful: she cannot shoot"},
    {PickupKind::TreasureRefill, true, kRoundPickupInsets, PickupMode::None, "Diver's hoard",
     "More treasure for the diver"},
    {PickupKind::FewerShots, true, kPickupInsets, PickupMode::None, "Lost volley",
     "One shot fewer a volley"},
    {PickupKind::SlowerShots, true, kRoundPickupInsets, PickupMode::None, "Slow shot",
     "Shots fly slower"},
    {PickupKind::SlowerFire, true, kRoundPickupInsets, PickupMode::None, "Slow watch",
     "Fires less often"},
    {PickupKind::PreviousWeapon, true, kPickupInsets, PickupMode::None, "Blunt trident",
     "Weaker weapon"},
};

// The pick-ups' legend, as the build's preview and the in-game help draw it:
// each pick-up (its first frame) at kLegendScale times its size, its name
// and its effect beside it in the small font, placed from a row's top left.
constexpr int kLegendScale = 2;
constexpr int kLegendSpriteTop = 4;
constexpr int kLegendTextLeft = 44 * kLegendScale + 12;
constexpr int kLegendNameTop = 14;
constexpr int kLegendEffectTop = 48;

// The row of a pick-up kind; nullptr for any other kind.
constexpr const PickupInfo* PickupOf(int32_t kind) {
    return kind >= 0 && kind < kPickupKindCount ? &kPickups[kind] : nullptr;
}

} // namespace sirelle
