// Floaters: the coins, bad fish and pick-ups that drift across the field from
// its edges, and the letters that fall during name entry. When one is made,
// what it is, where it enters; how coins, pick-ups and letters move and are
// caught. (Bad fish move by their own rules.)
#pragma once

#include "game/kinds.h"
#include "game/world.h"
#include "gfx/surface.h"

#include <cstdint>

namespace sirelle {

constexpr int kCoin = Kind(FloaterKind::Coin);
constexpr int kBadFish = Kind(FloaterKind::BadFish);

// What the weapon and the charges are now, for the pick-up choices.
struct Upgrades {
    int32_t weapon;
    int32_t shotsPerVolley;
    double shotSpeed;
    int32_t fireInterval;
    int32_t levelNumber;
    bool attractHeld; // a charge is held or its mode runs
    bool repelHeld;
};
Upgrades UpgradesOf(const Game& g);

// The pick-up offered after a level end: an upgrade the weapon may still
// take, three times in four, else points; a charge once all is at its
// limit. Returns the floater kind.
int ChooseUpgrade(const Upgrades& u);
// A random pick-up, with odds that change with the level. A timed mode's
// pick-up is only offered when no mode runs and none is out (`modeBusy`),
// and raises `modePickupOut`. Returns the floater kind.
int ChoosePickup(bool modeBusy, int32_t& modePickupOut, const Upgrades& u, bool cleared);

// Whether pick-up `kind` is a good or a bad one.
bool IsBadPickup(int kind);

// Each free slot up to the level's limit may start a floater, one chance in
// forty per frame.
void SpawnFloaters(World& w);
// Name entry: the next letter may start to fall.
void SpawnGlyph(World& w);
// Coins, pick-ups and letters are drawn, move, leave the field or are caught.
void UpdateFloaters(World& w);

// The 26 x 26 cell of SheetB9 that shows a glyph of the glyph string; false
// for a character without one.
bool GlyphCell(char c, Rect& cell);

} // namespace sirelle
