#include "platform/sdl/sdl_fluid_music.h"

#include "platform/common/midi_sequence.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace sirelle {

namespace {

constexpr int kPieceSlots = 64;
constexpr int kDrumChannel = 9;
constexpr int kDrumBank = 128;
constexpr int kBlockFrames = 512; // rendered at a time, between two events at most
// The synthesiser's output level: about as loud as the mixer's own MIDI
// player left the pieces.
constexpr float kGain = 0.5f;

struct Piece {
    bool used = false;
    std::vector<MidiEvent> events;
    uint64_t endUs = 0;
    // The instruments the piece plays, as (bank, program): their samples are
    // brought in before it plays.
    std::set<std::pair<int, int>> presets;
    bool pinned = false;
};

// Which instruments a piece's notes sound on: each channel's bank and
// program as the events before each note set them.
std::set<std::pair<int, int>> PresetsOf(const std::vector<MidiEvent>& events) {
    std::array<int, 16> bank{};
    std::array<int, 16> program{};
    bank[kDrumChannel] = kDrumBank;
    std::set<std::pair<int, int>> used;
    for (const MidiEvent& e : events) {
        const int status = int(e.message & 0xF0);
        const int channel = int(e.message & 0x0F);
        const int d1 = int(e.message >> 8 & 0x7F);
        const int d2 = int(e.message >> 16 & 0x7F);
        if (status == 0xB0 && d1 == 0 && channel != kDrumChannel)
            bank[size_t(channel)] = d2;
        else if (status == 0xC0)
            program[size_t(channel)] = d1;
        else if (status == 0x90 && d2 > 0)
            used.emplace(bank[size_t(channel)], program[size_t(channel)]);
    }
    return used;
}

} // namespace

struct FluidMusic::State {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    int rate = 44100;
    int channels = 2;
    uint16_t format = AUDIO_S16SYS;

    std::string font;
    // Makes the synthesiser and reads the soundfont. Until it is done only
    // it touches the synthesiser; then the audio thread plays it.
    std::thread loader;
    std::atomic<bool> loaderDone{false};
    int fontId = FLUID_FAILED;

    // Shared with the audio thread: what plays and where it is.
    std::mutex mutex;
    std::array<Piece, kPieceSlots> pieces{};
    int playing = -1;
    bool repeat = false;
    std::atomic<float> volume{1.0f}; // the player's, read by the audio thread
    bool startPending = false;       // the synthesiser is to be reset for a new piece
    bool silencePending = false;     // what sounds is to be cut off
    uint64_t frame = 0;              // frames played of the current piece
    size_t next = 0;                 // its next event
    std::array<float, kBlockFrames> left{};
    std::array<float, kBlockFrames> right{};

    void MakeSynth() {
        settings = new_fluid_settings();
        if (!settings) return;
        fluid_settings_setnum(settings, "synth.sample-rate", double(rate));
        fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
        fluid_settings_setnum(settings, "synth.gain", kGain);
        synth = new_fluid_synth(settings);
        if (synth) fontId = fluid_synth_sfload(synth, font.c_str(), 1);
        // The pieces handed over meanwhile have their instruments brought in
        // here too, away from the game's thread; later ones where they are
        // loaded.
        std::lock_guard<std::mutex> lock(mutex);
        for (Piece& p : pieces)
            if (p.used) Pin(p);
        loaderDone = true;
    }
    void WaitForFont() {
        if (loader.joinable()) loader.join();
    }
    // With the mutex held, on the loader's thread or once it is done.
    void Pin(Piece& p) {
        if (p.pinned || !synth || fontId == FLUID_FAILED) return;
        for (const auto& [bank, program] : p.presets)
            fluid_synth_pin_preset(synth, fontId, bank, program);
        p.pinned = true;
    }

    void Send(uint32_t message) {
        const int status = int(message & 0xF0);
        const int channel = int(message & 0x0F);
        const int d1 = int(message >> 8 & 0x7F);
        const int d2 = int(message >> 16 & 0x7F);
        switch (status) {
        case 0x80:
            fluid_synth_noteoff(synth, channel, d1);
            break;
        case 0x90:
            if (d2 == 0)
                fluid_synth_noteoff(synth, channel, d1);
            else
                fluid_synth_noteon(synth, channel, d1, d2);
            break;
        case 0xA0:
            fluid_synth_key_pressure(synth, channel, d1, d2);
            break;
        case 0xB0:
            fluid_synth_cc(synth, channel, d1, d2);
            break;
        case 0xC0:
            fluid_synth_program_change(synth, channel, d1);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(synth, channel, d1);
            break;
        case 0xE0:
            fluid_synth_pitch_bend(synth, channel, d1 | d2 << 7);
            break;
        default:
            break;
        }
    }
    uint64_t FrameOf(uint64_t us) const { return us * uint64_t(rate) / 1000000; }

    // Sends the events that are due and returns how many frames may be
    // rendered before the next one (at most `wanted`).
    int Advance(int wanted) {
        if (playing < 0) return wanted;
        const Piece& p = pieces[size_t(playing)];
        for (;;) {
            while (next < p.events.size() && FrameOf(p.events[next].timeUs) <= frame)
                Send(p.events[next++].message);
            if (next < p.events.size())
                return int(
                    std::min<uint64_t>(uint64_t(wanted), FrameOf(p.events[next].timeUs) - frame));
            const uint64_t end = FrameOf(p.endUs);
            if (frame < end) return int(std::min<uint64_t>(uint64_t(wanted), end - frame));
            if (!repeat || end == 0) {
                playing = -1; // the notes still sounding ring out
                return wanted;
            }
            frame = 0;
            next = 0;
        }
    }
};

FluidMusic::FluidMusic() : s_(std::make_unique<State>()) {}

std::unique_ptr<FluidMusic> FluidMusic::Start(const std::string& font, int rate, int channels,
                                              uint16_t format) {
    if (font.empty() || rate <= 0 || channels <= 0) return nullptr;
    std::unique_ptr<FluidMusic> music(new FluidMusic());
    State& s = *music->s_;
    s.rate = rate;
    s.channels = channels;
    s.format = format;
    s.font = font;
    // The synthesiser's warnings about the soundfont are none of the
    // player's business.
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    try {
        s.loader = std::thread([&s] { s.MakeSynth(); });
    } catch (const std::system_error&) {
        s.MakeSynth(); // no thread to spare: here and now
    }
    if (s.loaderDone && !s.synth) return nullptr;
    music->Hook();
    return music;
}

void FluidMusic::Hook() {
    Mix_HookMusic([](void* self, Uint8* stream,
                     int bytes) { static_cast<FluidMusic*>(self)->Render(stream, bytes); },
                  this);
}

bool FluidMusic::Playing() const {
    State& s = *s_;
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.playing >= 0;
}

int64_t FluidMusic::PositionMs() const {
    State& s = *s_;
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.playing < 0 ? -1 : int64_t(s.frame * 1000 / uint64_t(s.rate));
}

void FluidMusic::SetVolume(float volume) {
    s_->volume = std::clamp(volume, 0.0f, 1.0f);
}

FluidMusic::~FluidMusic() {
    State& s = *s_;
    Mix_HookMusic(nullptr, nullptr);
    s.WaitForFont();
    if (s.synth) delete_fluid_synth(s.synth);
    if (s.settings) delete_fluid_settings(s.settings);
}

int FluidMusic::Load(const uint8_t* bytes, size_t size) {
    State& s = *s_;
    Piece piece;
    piece.used = true;
    if (!ParseMidiFile(bytes, size, piece.events, &piece.endUs)) {
        piece.events.clear(); // silence
        piece.endUs = 0;
    }
    piece.presets = PresetsOf(piece.events);
    std::lock_guard<std::mutex> lock(s.mutex);
    for (int i = 0; i < kPieceSlots; ++i) {
        Piece& p = s.pieces[size_t(i)];
        if (p.used) continue;
        p = std::move(piece);
        s.Pin(p);
        return i;
    }
    return -1;
}

bool FluidMusic::Valid(int piece) const {
    return piece >= 0 && piece < kPieceSlots && s_->pieces[size_t(piece)].used;
}

// Nothing here waits for the soundfont: a piece played before it is read
// starts from its beginning once it is.
void FluidMusic::Play(int piece, bool repeat) {
    State& s = *s_;
    if (!Valid(piece)) return;
    std::lock_guard<std::mutex> lock(s.mutex);
    s.playing = piece;
    s.repeat = repeat;
    s.frame = 0;
    s.next = 0;
    s.startPending = true;
}

void FluidMusic::Stop() {
    State& s = *s_;
    std::lock_guard<std::mutex> lock(s.mutex);
    s.playing = -1;
    s.startPending = false;
    s.silencePending = true;
}

void FluidMusic::Release(int piece) {
    State& s = *s_;
    if (!Valid(piece)) return;
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.playing == piece) {
        s.playing = -1;
        s.startPending = false;
        s.silencePending = true;
    }
    s.pieces[size_t(piece)] = Piece{};
}

void FluidMusic::Render(uint8_t* stream, int bytes) {
    State& s = *s_;
    const int sampleBytes = SDL_AUDIO_BITSIZE(s.format) / 8;
    const int frameBytes = sampleBytes * s.channels;
    const bool supported = s.format == AUDIO_S16SYS || s.format == AUDIO_F32SYS;
    std::unique_lock<std::mutex> lock(s.mutex, std::try_to_lock);
    if (!supported || !s.loaderDone || !lock.owns_lock() || s.fontId == FLUID_FAILED) {
        // Not yet ready, or being changed this very moment: silence for now.
        std::memset(stream, s.format == AUDIO_U8 ? 0x80 : 0, size_t(bytes));
        return;
    }
    if (s.silencePending) fluid_synth_all_sounds_off(s.synth, -1);
    if (s.startPending) fluid_synth_system_reset(s.synth); // every channel as at the start
    s.silencePending = s.startPending = false;
    int frames = frameBytes > 0 ? bytes / frameBytes : 0;
    const float volume = s.volume;
    uint8_t* out = stream;
    while (frames > 0) {
        const int n = std::max(1, s.Advance(std::min(frames, kBlockFrames)));
        fluid_synth_write_float(s.synth, n, s.left.data(), 0, 1, s.right.data(), 0, 1);
        for (int i = 0; i < n; ++i) {
            const float l = s.left[size_t(i)], r = s.right[size_t(i)];
            for (int c = 0; c < s.channels; ++c) {
                const float v = volume * (s.channels == 1 ? (l + r) * 0.5f
                                          : c == 0        ? l
                                          : c == 1        ? r
                                                          : 0.0f);
                if (s.format == AUDIO_F32SYS) {
                    std::memcpy(out, &v, sizeof v);
                } else {
                    const float scaled = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
                    const int16_t sample = int16_t(scaled);
                    std::memcpy(out, &sample, sizeof sample);
                }
                out += sampleBytes;
            }
        }
        s.frame += uint64_t(n);
        frames -= n;
    }
    // A tail shorter than a frame, if the mixer ever asks for one.
    std::memset(out, 0, size_t(stream + bytes - out));
}

} // namespace sirelle
