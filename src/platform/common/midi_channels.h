// What the channels of a playing piece have been told, for a synthesizer
// opened again in the middle of it (the old one went): each channel's
// instrument, its controls and its pitch bend, so the notes that follow sound
// as they would have. Plain data: the Windows music keeps one per piece played.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace sirelle {

class MidiChannelState {
  public:
    MidiChannelState() { Clear(); }
    // Every channel as a new synthesizer has it.
    void Clear();
    // Notes what a short message sent to the synthesizer changes. "Reset all
    // controllers" forgets the channel's controls and bend.
    void Track(uint32_t message);
    // The messages that tell a new synthesizer the same, channel by channel;
    // the channel volume (control 7) is left to the owner, which scales it.
    std::vector<uint32_t> Restoring() const;

  private:
    static constexpr int kControls = 120; // the channel-mode messages above are not state
    std::array<std::array<int16_t, kControls>, 16> controls_{};
    std::array<int16_t, 16> program_{}, bend_{}; // -1: not set
};

} // namespace sirelle
