// The record of every moving or animated thing in a game, and the sizes of
// the fixed tables (world.h) that hold them. An all-zero record is an
// inactive slot.
#pragma once

#include <cstdint>

namespace sirelle {

// An inclusive collision rectangle; left and right both 0 means none.
struct HitRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct Actor {
    double x, y;    // position; for most kinds the centre of the sprite
    double vx, vy;  // added to the position once per frame
    double heading; // floaters: entry direction; eels: 0 right, 1 left
    double life;    // frames left to live
    double phase;   // bobbing phase, radians
    int32_t size;   // floater size class; a popup's number
    int32_t kind;   // what the record is (coin 50, bad fish 60, pick-up code, ...)
    int32_t frame;  // animation frame
    int32_t frameTimer;
    int32_t frameDelay;
    uint8_t active;  // 1 = slot in use
    HitRect hitRect; // computed when the record was last drawn
};

constexpr int kTreasureSlots = 20;
constexpr int kPlantSlots = 20;
constexpr int kFloaterSlots = 20;
constexpr int kEelSlots = 3;
constexpr int kShotSlots = 60; // three groups of 20
constexpr int kEffectSlots = 50;
constexpr int kParticleSlots = 1000;
constexpr int kPopupSlots = 15;

} // namespace sirelle
