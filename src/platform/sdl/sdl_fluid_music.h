// The game's music on Linux: one FluidSynth synthesiser, played from our own
// MIDI sequence into the SDL mixer's music hook. The soundfont is read on a
// thread of its own while the start-up goes on, and only the samples of the
// instruments the pieces play are brought into memory (the synthesiser's
// dynamic sample loading), not a whole General MIDI set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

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
    // soundfont has been read, if it is still being read).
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

    FluidMusic(const FluidMusic&) = delete;
    FluidMusic& operator=(const FluidMusic&) = delete;

    struct State;

  private:
    FluidMusic();
    std::unique_ptr<State> s_;
};

} // namespace sirelle
