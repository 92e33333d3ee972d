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
    const char* name;   // what players call it
    const char* effect; // what it does when caught
};

// One row per pick-up, in kind order.
constexpr PickupInfo kPickups[kPickupKindCount] = {
    {PickupKind::NextWeapon, false, kPickupInsets, PickupMode::None, "Next weapon",
     "the next weapon, up to the fifth"},
    {PickupKind::FasterShots, false, kRoundPickupInsets, PickupMode::None, "Faster shots",
     "shots fly half a pixel a frame faster"},
    {PickupKind::FasterFire, false, kRoundPickupInsets, PickupMode::None, "Faster fire",
     "volleys come four frames sooner"},
    {PickupKind::MoreShots, false, kPickupInsets, PickupMode::None, "More shots",
     "one more shot a volley"},
    {PickupKind::Points, false, kRoundPickupInsets, PickupMode::None, "Points",
     "100 points a level"},
    {PickupKind::BigPoints, false, kPickupInsets, PickupMode::None, "Big points",
     "500 points a level"},
    {PickupKind::LosePoints, true, kRoundPickupInsets, PickupMode::None, "Broken coin",
     "loses 50 points a level"},
    {PickupKind::LoseMorePoints, true, kPickupInsets, PickupMode::None, "Broken purse",
     "loses 250 points a level"},
    {PickupKind::Faster, true, kPickupInsets, PickupMode::Faster, "Faster",
     "every floater swims faster for a while"},
    {PickupKind::Slower, false, kPickupInsets, PickupMode::Slower, "Slower",
     "every floater swims slower for a while"},
    {PickupKind::Shielded, false, kPickupInsets, PickupMode::Shielded, "Shield",
     "nothing can kill her for a while"},
    {PickupKind::Hunted, true, kPickupInsets, PickupMode::Hunted, "Hunted",
     "bad fish steer at her for a while"},
    {PickupKind::Bomb, false, kPickupInsets, PickupMode::None, "Bomb",
     "sweeps away bad fish, eels and plants"},
    {PickupKind::AttractCharge, false, kRoundPickupInsets, PickupMode::None, "Magnet",
     "a charge: the right button pulls coins to her"},
    {PickupKind::RepelCharge, false, kRoundPickupInsets, PickupMode::None, "Compass",
     "a charge: the left button pushes hazards away"},
    {PickupKind::Peaceful, true, kPickupInsets, PickupMode::Peaceful, "Peaceful",
     "she fires no shots for a while"},
    {PickupKind::TreasureRefill, true, kRoundPickupInsets, PickupMode::None, "Diver's mask",
     "more treasure on the sand for the diver to take"},
    {PickupKind::FewerShots, true, kPickupInsets, PickupMode::None, "Fewer shots",
     "one shot fewer a volley"},
    {PickupKind::SlowerShots, true, kRoundPickupInsets, PickupMode::None, "Slower shots",
     "shots fly half a pixel a frame slower"},
    {PickupKind::SlowerFire, true, kRoundPickupInsets, PickupMode::None, "Slower fire",
     "volleys come four frames later"},
    {PickupKind::PreviousWeapon, true, kPickupInsets, PickupMode::None, "Previous weapon",
     "back to the weapon before"},
};

// The row of a pick-up kind; nullptr for any other kind.
constexpr const PickupInfo* PickupOf(int32_t kind) {
    return kind >= 0 && kind < kPickupKindCount ? &kPickups[kind] : nullptr;
}

} // namespace sirelle
