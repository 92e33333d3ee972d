// Sound on Windows through winmm: the effects mixed by ClipMixer and played
// through wave-out, and the MIDI pieces sent by our own sequencer thread to
// the system's MIDI synthesizer.
#pragma once

#include "platform/common/clip_mixer.h"
#include "platform/common/midi_channels.h"
#include "platform/common/midi_sequence.h"
#include "platform/common/output_watch.h"

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace sirelle {

class WaveMixer {
  public:
    ~WaveMixer() { Close(); }
    // Opens the system's default wave output (WAVE_MAPPER) at 11025 Hz, 16-bit
    // mono. False when there is none. Once open, the effects outlive the
    // device: when it goes they play on silently and the default output is
    // opened again as soon as there is one.
    bool Open();
    // Stops the output and releases every clip.
    void Close();
    int Load(const int16_t* samples, size_t count);
    void Play(int clip);
    void Stop(int clip);
    void Release(int clip);
    // The effects' level (0..1), from the next buffer on.
    void SetGain(double gain);
    // The system's devices changed: without an output, one is looked for at once.
    void DevicesChanged();

  private:
    void Run(void* device);

    std::mutex lock_;
    ClipMixer mixer_;
    void* wake_ = nullptr; // the event the device signals when a buffer is done
    std::thread thread_;
    bool stopping_ = false;
    bool lookNow_ = false;
};

class MidiPlayer {
  public:
    ~MidiPlayer() { Close(); }
    // Opens the MIDI mapper (the system's synthesizer). False when there is
    // none. Once open, the music outlives the synthesizer: when it goes the
    // piece plays on unheard, and the mapper is opened again as soon as it
    // can be, the piece going on where it is.
    bool Open();
    // Stops the piece playing and releases every piece.
    void Close();
    int Load(const uint8_t* bytes, size_t size);
    // Plays the piece once from its start, stopping the one that plays.
    void Play(int piece);
    void Stop();
    void Release(int piece);
    // The music's level (0..1): every channel's volume the piece sets is
    // scaled by it, so notes already sounding follow at once.
    void SetGain(double gain);
    // The system's devices changed: without a synthesizer, one is looked for at once.
    void DevicesChanged();

  private:
    static constexpr int kPieceSlots = 64;
    void Run();
    // The rest are called with lock_ held.
    void Out(uint32_t message); // to the synthesizer, if there is one
    void Silence();             // every note on every channel off
    // Sends one event, a channel volume scaled by the gain.
    void Send(uint32_t message);
    void SendChannelVolume(uint32_t channel);
    void Forget();  // each channel as a new piece finds it
    void Restore(); // each channel as the piece set it, to a synthesizer opened again

    std::mutex lock_;
    std::condition_variable changed_;
    std::array<std::vector<MidiEvent>, kPieceSlots> pieces_{};
    std::array<bool, kPieceSlots> used_{};
    void* device_ = nullptr; // HMIDIOUT; null while there is none
    OutputWatch watch_;
    bool lookNow_ = false;
    std::thread thread_;
    bool stopping_ = false;
    int playing_ = -1; // the piece being played, or -1
    size_t next_ = 0;  // its next event
    uint64_t startUs_ = 0;
    double gain_ = 1.0;
    // Each channel's volume as the piece set it (100 until it says), and
    // the rest it was told.
    std::array<uint8_t, 16> channelVolume_{};
    MidiChannelState channels_;
};

} // namespace sirelle
