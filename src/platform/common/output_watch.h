// When a sound output the platform feeds itself (Windows' wave and MIDI
// outputs) counts as gone, and when to look for one again. An output is gone
// when a call to it fails, or when it has all the buffers and gives none
// back for a long while (a device pulled out may simply stop playing); while
// there is none the sound goes on silently and a new one is tried about once
// a second, so a device that appears is taken up. Plain rules on the
// millisecond clock: the back end owns the device and asks.
#pragma once

#include <cstdint>

namespace sirelle {

class OutputWatch {
  public:
    static constexpr uint64_t kStallMs = 1500;
    static constexpr uint64_t kRetryMs = 1000;

    // An output opened (or reopened) at `now`.
    void Opened(uint64_t now) {
        present_ = true;
        lastReturn_ = now;
    }
    // A call to the output failed: it is gone, and the next try is at once.
    void Failed(uint64_t now) {
        present_ = false;
        nextTry_ = now;
    }
    // The output gave a buffer back.
    void Returned(uint64_t now) { lastReturn_ = now; }
    // Whether the output, holding every buffer (none back to fill),
    // has stalled; a stalled output counts as gone from then on (and the
    // next try is at once).
    bool Stalled(uint64_t now, bool holdsEveryBuffer) {
        if (!present_ || !holdsEveryBuffer || now - lastReturn_ < kStallMs) return false;
        Failed(now);
        return true;
    }
    bool Present() const { return present_; }
    // With no output, whether to try opening one now; a try that fails waits
    // kRetryMs for the next.
    bool RetryDue(uint64_t now) {
        if (present_ || now < nextTry_) return false;
        nextTry_ = now + kRetryMs;
        return true;
    }

  private:
    bool present_ = false;
    uint64_t lastReturn_ = 0;
    uint64_t nextTry_ = 0;
};

} // namespace sirelle
