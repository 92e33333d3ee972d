/*
 * Keeps a shared table of floaters filled, moving and caught: coins, pick-ups and bad fish in
 * play, letters while a name is entered. Spawning takes a free slot and settles the kind before
 * the edge and speed, which depend on it. The update pass draws a floater, which also sets its
 * catch rectangle, then moves it and tests that rectangle against the mermaid's two boxes. Bad
 * fish start here, but that pass skips them in play. Choosing a timed-mode pick-up sets
 * modePickupOut, and its catch or loss clears it, so no second one is offered meanwhile.
 */
#include "game/floaters.h"

#include "audio/sound.h"
#include "core/random.h"
#include "data/settings.h"
#include "game/field.h"
#include "game/level_setup.h"
#include "game/modes.h"
#include "game/name_entry.h"
#include "game/progression.h"
#include "game/scoring.h"
#include "game/tuning.h"
#include "gfx/cells.h"
#include "gfx/display.h"

namespace sirelle {

namespace {

// A new floater of the given size, still without a kind or a course.
void StartFloater(Actor& f, int size) {
    f.active = 1;
    f.size = size;
    f.phase = 0;
    f.frame = 0;
    f.frameDelay = f.frameTimer = 9;
    // An empty rectangle touches nothing in RectsTouch, so a reused slot cannot be caught by its
    // old position before it is first drawn.
    f.hitRect = {};
}

// The pick-ups that start a timed mode.
bool IsModePickup(int kind) {
    const PickupInfo* p = PickupOf(kind);
    // A kind without a table entry gives a null pointer and counts as no mode pick-up.
    return p && p->mode != PickupMode::None;
}

// Whether an upgrade (next weapon, faster shots, faster fire, more shots)
// may still be offered.
bool UpgradeAllowed(PickupKind k, const Upgrades& u) {
    switch (k) {
    case PickupKind::NextWeapon:
        // Weapon 1 must reach 4 shots a volley before the next weapon is offered, which its own
        // cap of 5 shots below leaves room for. Weapon 0 has no condition, and 4 is the last
        // weapon.
        if (u.weapon == 1 && u.shotsPerVolley < 4) return false;
        if (u.weapon == 2 && u.levelNumber < 10) return false;
        if (u.weapon == 3 && (u.shotsPerVolley < 10 || u.levelNumber < 20)) return false;
        return u.weapon != 4;
    case PickupKind::FasterShots:
        if (u.shotSpeed >= 4.5) return false;
        return !(u.weapon == 1 && u.shotSpeed >= 3.5);
    case PickupKind::FasterFire:
        if (u.fireInterval <= 10) return false;
        if (u.weapon == 1 && u.fireInterval <= 18) return false;
        return !(u.weapon == 2 && u.fireInterval <= 14);
    default:
        if (u.shotsPerVolley >= 20) return false;
        if (u.weapon == 1 && u.shotsPerVolley >= 5) return false;
        // For weapon 2 the cap on shots rises as the fire gets faster: 10 shots at an interval of
        // 22, 12 at 18, and 18 at 14.
        return !(u.weapon == 2 &&
                 (u.shotsPerVolley >= 18 || (u.fireInterval > 18 && u.shotsPerVolley >= 10) ||
                  (u.fireInterval > 14 && u.shotsPerVolley >= 12)));
    }
}

// Where a new floater comes in: one of the four edges, with its speed across
// the field, a drift along the edge from level 11, and for a bad fish the
// size its speed gives.
void Enter(Actor& f, int d, int level) {
    // The kind must be set before this runs, and the level must lie within the speed tables;
    // SpawnFloaters sees to both. At level 11 the drift ranges from -0.22 to 0.21 pixels a frame.
    const int edge = Random() % 4;
    auto drift = [&] { return level <= 10 ? 0.0 : (Random() % (4 * level) - 2 * level) / 100.0; };
    auto speed = [&] {
        // The tables hold tenths of a pixel. The + 1 makes the range inclusive and keeps the
        // modulo from dividing by zero when a range is 0: base 10 and range 5 give 1.0 to 1.5.
        return (floaterBaseSpeed[d][level] + Random() % (floaterSpeedRange[d][level] + 1)) / 10.0;
    };
    // A bad fish loses the random size it was started with. At speed 3.1 it gets size 0, at
    // exactly 3.0 size 1, and at 2.0 size 2.
    const bool fish = f.kind == kBadFish;
    // The faster a bad fish, the smaller it is.
    auto sizeBySpeed = [&](double s) { return s > 3 ? 0 : s > 2 ? 1 : 2; };
    switch (edge) {
    case 0: // from the left
        // OutsideField compares strictly, so a floater standing exactly on -50 or 850 still counts
        // as inside and is not removed as it enters.
        f.x = -50;
        f.y = 50 + Random() % 500;
        f.vy = drift();
        f.vx = speed();
        f.heading = 0;
        if (fish) f.size = sizeBySpeed(f.vx);
        break;
    case 1: // from the right
        f.x = 850;
        f.y = 50 + Random() % 500;
        f.vy = drift();
        f.vx = -speed();
        f.heading = 1;
        if (fish) f.size = sizeBySpeed(-f.vx);
        break;
    case 2: // from the top, heading down (a size-1 floater's heading says up)
        f.y = -50;
        f.x = 50 + Random() % 700;
        f.vx = drift();
        f.vy = speed();
        // The size has to be settled before the heading, which is chosen from it on the next line.
        if (fish) f.size = sizeBySpeed(f.vy);
        f.heading = f.size == 1 ? 2 : 3;
        break;
    default: // from the bottom, heading up (a size-1 floater's heading says down)
        f.y = 650;
        f.x = 50 + Random() % 700;
        f.vx = drift();
        f.vy = -speed();
        if (fish) f.size = sizeBySpeed(-f.vy);
        f.heading = f.size == 1 ? 3 : 2;
        break;
    }
}

// The catch insets of coins by size; the pick-ups' are in their table.
constexpr Insets kCoinInsets[5] = {
    {13, 13, 12, 12}, {11, 11, 11, 11}, {9, 9, 9, 9}, {6, 6, 6, 6}, {4, 4, 4, 4}};

Insets InsetsOf(const Actor& f) {
    // The larger the coin, the smaller its insets: of the 44 drawn pixels, size 0 leaves a catch
    // width of 19 and size 4 leaves 36. A size outside the table gets no insets, so the whole cell
    // catches.
    if (f.kind == kCoin) return f.size >= 0 && f.size < 5 ? kCoinInsets[f.size] : Insets{};
    const PickupInfo* p = PickupOf(f.kind);
    return p ? p->insets : kPickupInsets;
}

// How far a floater's bubbles spread, by its size.
constexpr int kTrailSpread[5] = {10, 12, 15, 16, 20};

// A letter of name entry: a bubble with its glyph, not bobbing.
void DrawGlyph(Actor& f) {
    // In name entry the kind is an index into kGlyphString, not a pick-up kind. The bubble is
    // drawn first so that the glyph lies on top of it, and the whole bubble catches, without
    // insets.
    const Rect bubble = cells::kNameEntryBubble.Cell(0, f.frame);
    if (--f.frameTimer <= 0) {
        f.frame = (f.frame + 1) % 3;
        f.frameTimer = f.frameDelay;
    }
    const Rect place = TruncatedRect(f.x - 22, f.y - 22, f.x + 22, f.y + 22);
    f.hitRect = {place.left, place.top, place.right, place.bottom};
    DrawSprite(place, bubble);
    Rect cell;
    // An index outside the string, or a character without a cell, leaves an empty bubble.
    if (f.kind < 0 || f.kind >= kGlyphCount || !GlyphCell(kGlyphString[f.kind], cell)) return;
    const Rect glyph = TruncatedRect(f.x - 13, f.y - 12, f.x + 13, f.y + 14);
    DrawSprite(glyph, cell, SheetB9);
}

// A coin or a pick-up, bobbing; its catch rectangle is the drawn one less
// the insets.
void DrawFloater(Actor& f) {
    const double left = f.x - 22, top = f.y - 22 + Bob(f);
    const Rect place = TruncatedRect(left, top, left + 44, top + 44);
    const Rect source =
        f.kind == kCoin ? cells::kCoin.Cell(f.size, f.frame) : cells::kPickup.Cell(f.kind, f.frame);
    // The source cell was picked above, so the new frame shows from the next draw on. With a delay
    // of 9 each frame is drawn nine times.
    if (--f.frameTimer <= 0) {
        f.frame = (f.frame + 1) % (f.kind == kCoin ? 3 : 4);
        f.frameTimer = f.frameDelay;
    }
    f.hitRect = Shrunk(place, InsetsOf(f));
    DrawSprite(place, source);
}

// A coin caught close to the side it came in from is early, close to the
// side it is heading for late.
void CountEarlyOrLate(Game& g, const Actor& coin) {
    // A catch in the middle counts as neither: with heading 0, x 100 is early, 700 is late and 400
    // is nothing.
    bool early = false, late = false;
    switch (int(coin.heading)) {
    case 0:
        early = coin.x < 150;
        late = coin.x > 650;
        break;
    case 1:
        early = coin.x > 650;
        late = coin.x < 150;
        break;
    case 2:
        early = coin.y > 450;
        late = coin.y < 150;
        break;
    case 3:
        early = coin.y < 150;
        late = coin.y > 450;
        break;
    default:
        break;
    }
    if (early) ++g.LevelStats.coinsEarly;
    if (late) ++g.LevelStats.coinsLate;
}

// A score pick-up: points, or a loss that stops at nothing left; the popup
// shows what changed.
void ChangeScore(World& w, const Actor& f, int change) {
    Game& g = w.game;
    // With a score of 30, a loss of 50 leaves 0 and the popup shows -30, since it is given the
    // difference after the clamp.
    int32_t score = g.score + change;
    if (score < 0) score = 0;
    AddPopup(w, int(f.x), int(f.y), score - g.score);
    g.score = score;
}

void ApplyPickup(World& w, const Actor& f) {
    Game& g = w.game;
    const PickupInfo* p = PickupOf(f.kind);
    if (!p) return;
    // Timed modes go to StartMode and skip the switch, which handles the lasting and immediate
    // pick-ups.
    if (p->mode != PickupMode::None) return StartMode(g, p->mode);
    const int level = g.levelNumber;
    switch (p->kind) {
    case PickupKind::NextWeapon:
        if (g.weapon < 4) ++g.weapon;
        break;
    case PickupKind::FasterShots:
        if (g.shotSpeed < 4.5) g.shotSpeed += 0.5;
        break;
    case PickupKind::FasterFire:
        // The limit is tested before the step, not after it. Steps of 4 take an interval from 30
        // to exactly 10; a value off that grid, such as 12, would end below the limit at 8.
        if (g.fireInterval > 10) g.fireInterval -= 4;
        break;
    case PickupKind::MoreShots:
        if (g.shotsPerVolley < 20) ++g.shotsPerVolley;
        break;
    case PickupKind::Points:
        ChangeScore(w, f, 100 * level);
        break;
    case PickupKind::BigPoints:
        ChangeScore(w, f, 500 * level);
        break;
    case PickupKind::LosePoints:
        ChangeScore(w, f, -50 * level);
        break;
    case PickupKind::LoseMorePoints:
        ChangeScore(w, f, -250 * level);
        break;
    case PickupKind::Bomb:
        Bomb(w);
        break;
    case PickupKind::AttractCharge:
        // The charge is set, not added, so charges do not pile up, and nothing is gained while
        // attraction is already running.
        if (!g.attractOn) g.attractCharges = 1;
        break;
    case PickupKind::RepelCharge:
        if (!g.repelOn) g.repelCharges = 1;
        break;
    case PickupKind::TreasureRefill:
        // One to four units, times the difficulty plus one: at difficulty 2 the refill is 3, 6, 9
        // or 12.
        RefillTreasure(w, (Random() % 4 + 1) * (w.difficulty + 1));
        break;
    case PickupKind::FewerShots:
        if (g.shotsPerVolley > 0) --g.shotsPerVolley;
        break;
    case PickupKind::SlowerShots:
        if (g.shotSpeed > 2) g.shotSpeed -= 0.5;
        break;
    case PickupKind::SlowerFire:
        if (g.fireInterval < 30) g.fireInterval += 4;
        break;
    case PickupKind::PreviousWeapon:
        if (g.weapon > 0) --g.weapon;
        break;
    default: // the timed modes, started above
        break;
    }
}

void Leave(Game& g, Actor& f) {
    // Letters that fall off the field touch neither the statistics nor the mode flag, as their
    // kinds are glyph indices.
    if (!g.nameEntry) {
        LevelStatistics& s = g.LevelStats;
        if (f.kind == kCoin) {
            ++s.coinsMissed;
        } else if (IsBadPickup(f.kind)) {
            ++s.pickupsMissed;
        } else {
            // A good pick-up enters both counts, so pickupsMissed is the total of good and bad.
            ++s.goodPickupsMissed;
            ++s.pickupsMissed;
        }
        // Without this reset a lost mode pick-up would keep ChoosePickup from offering another.
        if (IsModePickup(f.kind)) g.modePickupOut = 0;
    }
    f.active = 0;
}

void Catch(World& w, Actor& f) {
    Game& g = w.game;
    if (g.nameEntry) {
        // A letter: only the button's click, never the pick-up's chime.
        f.active = 0;
        PlayEffect(Sfx::Click);
        if (f.kind >= 0 && f.kind < kGlyphCount) GlyphCaught(w, kGlyphString[f.kind]);
        return;
    }
    // The kind is copied because CoinCaught may clear the slot, and the code after it still needs
    // to know what was caught.
    const int kind = f.kind;
    if (kind == kCoin) {
        if (f.size >= 0 && f.size < 5) ++g.LevelStats.coinsBySize[f.size];
        PlayEffect(Sfx::Coin);
        // This reads the coin's position and heading, so it must come before CoinCaught, which may
        // wipe them.
        CountEarlyOrLate(g, f);
        CoinCaught(w, f);
    } else {
        ++g.LevelStats.pickupsTaken;
        if (IsBadPickup(kind)) ++g.LevelStats.badPickupsTaken;
        ApplyPickup(w, f);
        PlayEffect(Sfx::PickUp);
    }
    // The coin that ended a section finds its slot already cleared by the
    // new field.
    if (!f.active) return;
    f.active = 0;
    // The burst starts at the bobbing height where the floater was drawn, with effect 1 for a coin
    // and 0 for a pick-up, five frames to a cell.
    AddEffect(w, kind == kCoin ? 1 : 0, int(f.x), int(f.y + Bob(f)), 5);
    if (IsModePickup(kind)) g.modePickupOut = 0;
}

} // namespace

Upgrades UpgradesOf(const Game& g) {
    // The values are matched to the fields of Upgrades by position, so the two orders must stay
    // the same. A charge counts as held both while it waits and while it is in use.
    return {g.weapon,
            g.shotsPerVolley,
            g.shotSpeed,
            g.fireInterval,
            g.levelNumber,
            g.attractCharges != 0 || g.attractOn != 0,
            g.repelCharges != 0 || g.repelOn != 0};
}

int ChooseUpgrade(const Upgrades& u) {
    using enum PickupKind;
    // With everything at its limit, charges take the place of upgrades. If neither is held,
    // attraction comes half the time, repulsion a quarter and points the remaining quarter.
    if (u.shotsPerVolley >= 20 && u.weapon == 4 && u.shotSpeed >= 4.5 && u.fireInterval <= 10) {
        if (!u.attractHeld && Random() % 2 == 0) return Kind(AttractCharge);
        if (!u.repelHeld && Random() % 2 == 0) return Kind(RepelCharge);
        return Kind(Points);
    }
    if (u.levelNumber < 6) return Kind(Points);
    if (u.weapon == 0) return Kind(NextWeapon);
    // One of the four upgrades, the first draw the weapon may still take.
    int chosen = -1;
    // The bound ends the search when nothing is allowed, as with weapon 2 at level 8 with speed
    // 4.5, interval 14 and 18 shots. Then chosen stays -1 and points are given.
    for (int draw = 0; draw < 499 && chosen < 0; ++draw) {
        const int k = Random() % 4;
        // The draw is used directly as a kind, so the four upgrades must keep the values 0 to 3.
        if (UpgradeAllowed(PickupKind(k), u)) chosen = k;
    }
    if (Random() % 4 == 0 || chosen < 0) return Kind(Points);
    return chosen;
}

int ChoosePickup(bool modeBusy, int32_t& modePickupOut, const Upgrades& u, bool cleared) {
    using enum PickupKind;
    const int level = u.levelNumber;
    // Returning a timed mode also raises the caller's flag, so the mode kinds must go through this
    // helper.
    auto mode = [&](PickupKind kind) {
        modePickupOut = 1;
        return Kind(kind);
    };
    auto either = [](bool first, PickupKind a, PickupKind b) { return Kind(first ? a : b); };
    // Each case has one chance in 18. Where the level or the equipment rules a pick-up out, a
    // score pick-up stands in for it, so a draw is never empty.
    switch (Random() % 18) {
    case 0:
        return either(level >= 15, MoreShots, Points);
    case 1:
    case 2:
        return either(level > 5 && Random() % 5 == 0, BigPoints, Points);
    case 3:
    case 4:
        return either(level > 20 && Random() % 3 == 0, LoseMorePoints, LosePoints);
    case 5:
        return modeBusy ? Kind(Points) : mode(Faster);
    case 6:
        return modeBusy ? Kind(Points) : mode(Slower);
    case 7:
        return modeBusy ? Kind(Points) : mode(Shielded);
    case 8:
        // Hunted comes at levels 10 to 35 only: level 9 gives LosePoints and level 36 gives
        // LoseMorePoints.
        if (modeBusy || level < 10) return Kind(LosePoints);
        return level > 35 ? Kind(LoseMorePoints) : mode(Hunted);
    case 9:
        return either(level >= 15 && Random() % 2 == 0 && !cleared, Bomb, Points);
    case 10:
        if (level < 20) return Kind(Points);
        return either(u.attractHeld, BigPoints, AttractCharge);
    case 11:
        if (level < 20) return Kind(Points);
        return either(u.repelHeld, BigPoints, RepelCharge);
    case 12:
        return modeBusy || u.weapon < 2 ? Kind(LosePoints) : mode(Peaceful);
    case 13:
        return either(level >= 13, TreasureRefill, LosePoints);
    case 14:
        if (level < 25) return Kind(LosePoints);
        return either(u.shotsPerVolley > 10, FewerShots, LoseMorePoints);
    case 15:
        if (level < 30) return Kind(LosePoints);
        return either(u.shotSpeed > 2, SlowerShots, LoseMorePoints);
    case 16:
        if (level < 30) return Kind(LosePoints);
        return either(u.fireInterval < 30, SlowerFire, LoseMorePoints);
    default:
        if (level < 35) return Kind(LosePoints);
        return either(u.weapon > 0, PreviousWeapon, LoseMorePoints);
    }
}

bool IsBadPickup(int kind) {
    // Kinds without an entry are not bad, so callers must sort out coins for themselves, as Leave
    // and Catch do.
    const PickupInfo* p = PickupOf(kind);
    return p && p->bad;
}

void SpawnFloaters(World& w) {
    Game& g = w.game;
    const int d = w.difficulty, level = g.levelNumber;
    // The level indexes floaterMax here and the speed tables in Enter, so this check has to come
    // before both.
    if (level < 1 || level > kLevelCount) return;
    const int slots = floaterMax[d][level] < kFloaterSlots ? floaterMax[d][level] : kFloaterSlots;
    for (int i = 0; i < slots; ++i) {
        Actor& f = w.FloaterTable[i];
        // Each free slot has one chance in 40 per call, so several floaters may start in the same
        // frame.
        if (f.active || Random() % 40 != 0) continue;
        StartFloater(f, Random() % 5);
        const Upgrades u = UpgradesOf(g);
        if (g.pickupDue) {
            // The due upgrade is used up by the first floater to start; later ones in the same
            // pass are drawn normally.
            g.pickupDue = 0;
            f.kind = ChooseUpgrade(u);
        } else if (Random() % 10 != 0) {
            // Nine in ten ordinary floaters land here, split evenly between coins and bad fish;
            // the tenth is a pick-up.
            f.kind = Random() % 2 == 1 ? kCoin : kBadFish;
        } else {
            // The busy test is passed by value and worked out before the call, so raising
            // modePickupOut inside does not affect the choice being made.
            f.kind =
                ChoosePickup(g.modeActive || g.modePickupOut, g.modePickupOut, u, g.cleared != 0);
        }
        if (f.kind == kBadFish) f.frameDelay = f.frameTimer = 10;
        Enter(f, d, level);
    }
}

void SpawnGlyph(World& w) {
    Game& g = w.game;
    // The cycle runs from 40 down to 1 and keeps counting while the timers below hold back new
    // letters.
    if (--g.glyphCycle <= 0) g.glyphCycle = 40;
    if (g.thankYouTimer != 0 || g.closeTimer != 0) return;
    for (int slot = 0; slot < kFloaterSlots; ++slot) {
        Actor& f = w.FloaterTable[slot];
        if (f.active) continue;
        // The first free slot is used here, whatever its number; 40 brings one glyph and 20 the
        // other, so they alternate every 20 calls.
        if (g.waiting) {
            // Before the start click only the two that matter fall, in turn:
            // "clear" on the left and "done" on the right.
            if (g.glyphCycle != 20 && g.glyphCycle != 40) return;
        } else if (Random() % 200 != 0) {
            continue;
        }
        StartFloater(f, 1);
        f.vx = 0;
        f.y = -50;
        if (g.waiting) {
            f.vy = 4;
            f.x = g.glyphCycle == 40 ? 250 : 550;
            // Index 145 lies beyond the 0 to 144 that glyphIndex runs through, so "clear" falls
            // only while waiting.
            f.kind = g.glyphCycle == 40 ? 145 : 5;
        } else {
            // A full name gets only "done" and "rub out".
            f.kind = g.nameLength >= 7 ? (Random() % 2 == 0 ? 5 : 11) : g.glyphIndex;
            // Each slot has its own column, slot 3 at x 140, so a new letter never follows another
            // down the same column during entry.
            f.x = 40 * slot + 20;
            f.vy = 2 + (Random() % 20) / 10.0;
            g.glyphIndex = (g.glyphIndex + 1) % 145;
        }
        // At most one letter starts per call.
        return;
    }
}

void UpdateFloaters(World& w) {
    Game& g = w.game;
    for (Actor& f : w.FloaterTable) {
        // The kind is tested only in play: during name entry the same number is a letter's index
        // and must be drawn.
        if (!f.active || (!g.nameEntry && f.kind == kBadFish)) continue;
        if (g.nameEntry)
            DrawGlyph(f);
        else
            DrawFloater(f);

        f.x += f.vx * g.speedFactor;
        f.y += f.vy * g.speedFactor;
        f.phase += 0.05;
        // Attraction is added to the coin's own movement and leaves vx and vy unchanged, so the
        // coin resumes its course when the mode ends.
        if (!g.waiting && g.attractOn && f.kind == kCoin) JumpTowards(f, g.mermaidX, g.mermaidY);
        if (f.size >= 0 && f.size < 5)
            SpawnTrail(w, 1, f.x, f.y + Bob(f), -f.vx, -f.vy, kTrailSpread[f.size], 0);
        if (f.phase > 6.28318) f.phase -= 6.28318;

        if (OutsideField(f)) {
            Leave(g, f);
            // A floater that has left must not go on to the catch test.
            continue;
        }
        // While waiting or closing, floaters still move and leave the field, but cannot be caught.
        if (g.waiting || !f.active || g.thankYouTimer != 0 || g.closeTimer != 0) continue;
        // The rectangle dates from this pass's drawing, before the move above, so she catches what
        // is seen on the screen.
        if (RectsTouch(f.hitRect, g.mermaidBox[0]) || RectsTouch(f.hitRect, g.mermaidBox[1]))
            Catch(w, f);
    }
}

// On failure the cell is left untouched, so it may be used only when the result is true. The
// digits 1 to 3 are not characters for a name but the keys for done, rub out and clear.
bool GlyphCell(char c, Rect& cell) {
    auto at = [&](const Rect& r) {
        cell = r;
        return true;
    };
    if (c >= 'A' && c <= 'Z') return at(cells::kNameGlyphCapitals.Cell(c - 'A'));
    if (c >= 'a' && c <= 'z') return at(cells::kNameGlyphSmallLetters.Cell(c - 'a'));
    switch (c) {
    case '1':
        return at(cells::kNameGlyphDone.Cell());
    case '2':
        return at(cells::kNameGlyphRubOut.Cell());
    case '3':
        return at(cells::kNameGlyphClear.Cell());
    case ' ':
        return at(cells::kNameGlyphBlank.Cell());
    default:
        return false;
    }
}

} // namespace sirelle
