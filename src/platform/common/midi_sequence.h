// A Standard MIDI File turned into one timed list of channel messages, for
// platforms that play MIDI through a plain MIDI output (Windows' winmm):
// every track merged, the tempo changes applied, system-exclusive and meta
// events left out. A sequencer then only has to send each message when its
// time comes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sirelle {

struct MidiEvent {
    uint64_t timeUs = 0; // from the start of the piece
    // A short MIDI message as winmm takes it: status in the low byte, then
    // the first and second data bytes.
    uint32_t message = 0;
};

// The events in time order (ties keep the file's track order). False for
// anything that is not a well-formed file of format 0 or 1 (a truncated
// track, a data byte without a status, a missing header).
bool ParseMidiFile(const uint8_t* bytes, size_t size, std::vector<MidiEvent>& out);

} // namespace sirelle
