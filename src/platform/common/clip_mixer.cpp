/*
 * Clips are copied into slots whose numbers serve as handles, and Mix adds up the playing ones and
 * advances them. Numbers outside the slots or of free slots are ignored. A clip that reaches its
 * end stops but keeps its slot until released.
 */
#include "platform/common/clip_mixer.h"

#include <algorithm>

namespace sirelle {

int ClipMixer::Load(const int16_t* samples, size_t count) {
    if (!samples || count == 0) return -1;
    for (int i = 0; i < kSlots; ++i) {
        Clip& c = clips_[size_t(i)];
        if (c.used) continue;
        c.used = true;
        c.playing = false;
        c.position = 0;
        c.samples.assign(samples, samples + count);
        return i;
    }
    return -1;
}

void ClipMixer::Play(int clip) {
    if (!Valid(clip)) return;
    Clip& c = clips_[size_t(clip)];
    c.playing = true;
    c.position = 0;
}

void ClipMixer::Stop(int clip) {
    if (Valid(clip)) clips_[size_t(clip)].playing = false;
}

void ClipMixer::Release(int clip) {
    if (Valid(clip)) clips_[size_t(clip)] = Clip{};
}

void ClipMixer::ReleaseAll() {
    for (Clip& c : clips_) c = Clip{};
}

bool ClipMixer::Playing(int clip) const {
    return Valid(clip) && clips_[size_t(clip)].playing;
}

void ClipMixer::Mix(int16_t* out, size_t count) {
    sum_.assign(count, 0);
    for (Clip& c : clips_) {
        if (!c.playing) continue;
        // The subtraction cannot wrap: Load refuses empty clips, Play rewinds to 0, and a clip
        // whose position reaches its size stops playing.
        const size_t n = std::min(count, c.samples.size() - c.position);
        for (size_t i = 0; i < n; ++i) sum_[i] += c.samples[c.position + i];
        c.position += n;
        if (c.position >= c.samples.size()) c.playing = false;
    }
    // Clamped only after all clips are summed, so 30000 + 10000 - 15000 gives 25000.
    for (size_t i = 0; i < count; ++i) out[i] = int16_t(std::clamp(sum_[i], -32768, 32767));
}

} // namespace sirelle
