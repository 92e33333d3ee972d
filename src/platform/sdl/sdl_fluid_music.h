// The game's music on Linux: one FluidSynth synthesiser, played from our own
// MIDI sequence into the SDL mixer's music hook. The synthesiser is made on
// a thread of its own while the start-up goes on; when the first piece is
// played that thread hands it the soundfont cut down to what the pieces
// handed over play (platform/common/soundfont_cut.h): the presets, their
// zones the notes reach, their instruments and samples. The cut is a file
// the synthesiser reads through our own file calls: the original up to its
// preset data, the samples read in place, then the cut's preset data from
// memory. Only the samples of those presets are brought into memory (the
// synthesiser's dynamic sample loading with each preset pinned), and it
// describes no other instrument.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sirelle {

class FluidMusic {
  public:
    // Starts making the synthesiser for the mixer's output (rate in Hz,
    // channels, SDL sample format) and reading `font`, on a thread beside the
    // caller. Null when nothing could be started. A synthesiser that cannot
    // be made or a font that turns out unreadable leave the music silent.
    static std::unique_ptr<FluidMusic> Start(const std::string& font, int rate, int channels,
                                             uint16_t format);
    ~FluidMusic(); // unhooks from the mixer first

    // A piece from Standard MIDI File bytes (copied into events); -1 when
    // every slot is taken. A file the sequence cannot read plays silence.
    int Load(const uint8_t* bytes, size_t size);
    // Stops what plays and plays the piece from its start (once the
    // soundfont has been read: the first Play has it read).
    void Play(int piece, bool repeat);
    void Stop();
    void Release(int piece);
    bool Valid(int piece) const;
    // Whether a piece is playing (it may still be waiting for its soundfont).
    bool Playing() const;
    // How far into the piece playing it has been heard, in milliseconds; -1
    // when none plays.
    int64_t PositionMs() const;
    // The player's music volume, 0 to 1, over the synthesiser's own level.
    void SetVolume(float volume);
    // Hooks the synthesiser into the mixer again, after the mixer's output
    // was closed and opened anew (a lost device): the piece goes on from
    // where it was when the output went.
    void Hook();

    // The synthesiser's own output, for the mixer's hook: `bytes` of the
    // mixer's format. Public for the hook and for tests.
    void Render(uint8_t* stream, int bytes);
    // The presets of the soundfont the synthesiser holds, as (bank,
    // program), sorted; none until it has been read. For tests.
    std::vector<std::pair<int, int>> PresetsHeld() const;

    FluidMusic(const FluidMusic&) = delete;
    FluidMusic& operator=(const FluidMusic&) = delete;

    struct State;

  private:
    FluidMusic();
    std::unique_ptr<State> s_;
};

} // namespace sirelle
