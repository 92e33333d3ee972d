// The player's volumes as a back end applies them: a level of 0..100 is a
// share of full scale, and muting silences everything whatever the levels.
#pragma once

#include <algorithm>
#include <cmath>

namespace sirelle {

struct AudioLevels {
    int sound = 100; // the effects, 0..100
    int music = 100; // the synthesizer's output, 0..100
    bool muted = false;
};

// The factor (0..1) the samples are multiplied by.
inline double LevelGain(int volume, bool muted) {
    return muted ? 0.0 : std::clamp(volume, 0, 100) / 100.0;
}

// The same on a mixer's own scale of 0..`full`.
inline int LevelOnScale(int volume, bool muted, int full) {
    return int(std::lround(LevelGain(volume, muted) * full));
}

} // namespace sirelle
