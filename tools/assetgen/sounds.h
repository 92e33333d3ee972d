// The asset generator's sound effects: every effect is synthesised here from
// sine partials, FM, filtered noise and a little reverb, and handed out as a
// complete WAV file (RIFF/WAVE, PCM, mono, 11025 Hz, 16 bits). The result is
// the same bytes on every run: noise comes from a fixed-seed generator of our
// own and nothing reads the clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

#ifndef ASSETGEN_NAMED_BYTES
#define ASSETGEN_NAMED_BYTES
struct NamedBytes {
    std::string name;
    std::vector<std::uint8_t> bytes;
};
#endif

// The fifteen effects "A001".."A015", in that order, each a complete WAV file.
std::vector<NamedBytes> MakeSoundEffects();

} // namespace assetgen
