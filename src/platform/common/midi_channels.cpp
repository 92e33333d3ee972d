/*
 * Stores the last value of each control, program and bend a channel was sent, and packs whatever
 * is not -1 back into short messages.
 */
#include "platform/common/midi_channels.h"

namespace sirelle {

void MidiChannelState::Clear() {
    for (auto& channel : controls_) channel.fill(-1);
    program_.fill(-1);
    bend_.fill(-1);
}

void MidiChannelState::Track(uint32_t message) {
    const uint32_t kind = message & 0xF0, channel = message & 0x0F;
    const uint32_t first = (message >> 8) & 0x7F, second = (message >> 16) & 0x7F;
    if (kind == 0xB0 && first < kControls) controls_[channel][first] = int16_t(second);
    // Controller 121 lies outside the stored range, so it acts only here; the program is kept,
    // since resetting controllers does not change the instrument.
    if (kind == 0xB0 && first == 121) {
        controls_[channel].fill(-1);
        bend_[channel] = -1;
    }
    if (kind == 0xC0) program_[channel] = int16_t(first);
    // The first data byte holds the low seven bits: 0x00 and 0x40 give 0x40 << 7 = 8192, the
    // centre position.
    if (kind == 0xE0) bend_[channel] = int16_t(first | (second << 7));
}

std::vector<uint32_t> MidiChannelState::Restoring() const {
    std::vector<uint32_t> out;
    for (uint32_t channel = 0; channel < 16; ++channel) {
        // The bank before the instrument, which it chooses from.
        for (uint32_t control = 0; control < uint32_t(kControls); ++control)
            if (control != 7 && controls_[channel][control] >= 0)
                out.push_back(0xB0 | channel | (control << 8) |
                              (uint32_t(controls_[channel][control]) << 16));
        if (program_[channel] >= 0)
            out.push_back(0xC0 | channel | (uint32_t(program_[channel]) << 8));
        if (bend_[channel] >= 0)
            out.push_back(0xE0 | channel | ((uint32_t(bend_[channel]) & 0x7F) << 8) |
                          ((uint32_t(bend_[channel]) >> 7) << 16));
    }
    return out;
}

} // namespace sirelle
