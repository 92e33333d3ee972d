// The sound effects' mixer for platforms that mix themselves (Windows'
// wave-out): one slot per clip, 16-bit mono at 11025 Hz, the device's own
// rate, so nothing is converted. Playing a clip that is still playing starts
// it again from its beginning; different clips overlap and are summed, with
// the sum clipped to 16 bits. Not synchronised: the owner locks around it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sirelle {

class ClipMixer {
  public:
    static constexpr int kSlots = 256;

    // A copy of the samples in a free slot; the slot number, or -1 when the
    // clip is empty or every slot is taken.
    int Load(const int16_t* samples, size_t count);
    void Play(int clip);
    void Stop(int clip);
    void Release(int clip);
    void ReleaseAll();
    bool Playing(int clip) const;
    // Writes the next `count` samples of everything playing into `out`
    // (silence when nothing plays) and moves every playing clip on.
    void Mix(int16_t* out, size_t count);

  private:
    struct Clip {
        bool used = false;
        bool playing = false;
        size_t position = 0;
        std::vector<int16_t> samples;
    };
    bool Valid(int clip) const { return clip >= 0 && clip < kSlots && clips_[size_t(clip)].used; }

    std::array<Clip, kSlots> clips_{};
    std::vector<int32_t> sum_;
};

} // namespace sirelle
