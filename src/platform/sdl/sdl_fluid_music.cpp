#include "platform/sdl/sdl_fluid_music.h"

#include "platform/common/midi_sequence.h"
#include "platform/common/soundfont_cut.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace sirelle {

namespace {

constexpr int kPieceSlots = 64;
constexpr int kBlockFrames = 512; // rendered at a time, between two events at most
// The synthesiser's output level: about as loud as the mixer's own MIDI
// player left the pieces.
constexpr float kGain = 0.5f;

using Played = std::map<PresetId, NotesPlayed>;

struct Piece {
    bool used = false;
    std::vector<MidiEvent> events;
    uint64_t endUs = 0;
    // The instruments the piece plays, with the notes played on each: the
    // soundfont the synthesiser reads is cut down to them.
    Played presets;
};

// Whether every note of `wanted` is in `have`.
bool Covers(const Played& have, const Played& wanted) {
    for (const auto& [id, notes] : wanted) {
        const auto found = have.find(id);
        if (found == have.end() || (notes & ~found->second).any()) return false;
    }
    return true;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

SoundFontReader ReaderOf(std::FILE* f) {
    return [f](uint64_t offset, void* into, size_t size) {
        return offset <= uint64_t(LONG_MAX) && std::fseek(f, long(offset), SEEK_SET) == 0 &&
               std::fread(into, 1, size, f) == size;
    };
}

// The cut soundfonts the synthesiser may open, by the names they are handed
// to it under: the original file read through the cut's image. The
// synthesiser's loader has no place for our own data, so they are found
// here by name; each stays as long as its font is loaded (the samples of a
// preset are read again when it is pinned).
struct CutFont {
    std::string original;
    SoundFontImage image;
};
std::mutex gCutsMutex;
std::map<std::string, std::shared_ptr<const CutFont>> gCuts;
int gCutsMade = 0;

std::string RegisterCut(std::string original, SoundFontImage image) {
    std::lock_guard<std::mutex> lock(gCutsMutex);
    std::string name = "sirelle-cut-" + std::to_string(++gCutsMade) + ":" + original;
    gCuts[name] = std::make_shared<const CutFont>(CutFont{std::move(original), std::move(image)});
    return name;
}
void UnregisterCut(const std::string& name) {
    std::lock_guard<std::mutex> lock(gCutsMutex);
    gCuts.erase(name);
}

// The synthesiser's file calls: a cut soundfont is its image over the
// original file, anything else the file of that name.
struct OpenFont {
    std::shared_ptr<const CutFont> cut;
    File file;
    uint64_t at = 0;
};
void* OpenFontFile(const char* name) {
    if (!name) return nullptr;
    std::shared_ptr<const CutFont> cut;
    {
        std::lock_guard<std::mutex> lock(gCutsMutex);
        const auto found = gCuts.find(name);
        if (found != gCuts.end()) cut = found->second;
    }
    File file(std::fopen(cut ? cut->original.c_str() : name, "rb"));
    if (!file) return nullptr;
    return new OpenFont{std::move(cut), std::move(file), 0};
}
int ReadFontFile(void* into, fluid_long_long_t count, void* handle) {
    auto& f = *static_cast<OpenFont*>(handle);
    if (count < 0) return FLUID_FAILED;
    if (!f.cut)
        return std::fread(into, 1, size_t(count), f.file.get()) == size_t(count) ? FLUID_OK
                                                                                 : FLUID_FAILED;
    if (!f.cut->image.Read(ReaderOf(f.file.get()), f.at, into, size_t(count))) return FLUID_FAILED;
    f.at += uint64_t(count);
    return FLUID_OK;
}
int SeekFontFile(void* handle, fluid_long_long_t offset, int origin) {
    auto& f = *static_cast<OpenFont*>(handle);
    if (!f.cut)
        return offset >= LONG_MIN && offset <= LONG_MAX &&
                       std::fseek(f.file.get(), long(offset), origin) == 0
                   ? FLUID_OK
                   : FLUID_FAILED;
    const int64_t base = origin == SEEK_SET   ? 0
                         : origin == SEEK_CUR ? int64_t(f.at)
                                              : int64_t(f.cut->image.Size());
    const int64_t to = base + int64_t(offset);
    if (to < 0 || uint64_t(to) > f.cut->image.Size()) return FLUID_FAILED;
    f.at = uint64_t(to);
    return FLUID_OK;
}
fluid_long_long_t TellFontFile(void* handle) {
    auto& f = *static_cast<OpenFont*>(handle);
    return f.cut ? fluid_long_long_t(f.at) : fluid_long_long_t(std::ftell(f.file.get()));
}
int CloseFontFile(void* handle) {
    delete static_cast<OpenFont*>(handle);
    return FLUID_OK;
}

} // namespace

struct FluidMusic::State {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    int rate = 44100;
    int channels = 2;
    uint16_t format = AUDIO_S16SYS;

    std::string font;
    // Makes the synthesiser, then waits for the first piece to be played
    // and hands it the soundfont cut down to the pieces handed over by then.
    // Until it is done only it touches the synthesiser; then the audio
    // thread plays it.
    std::thread loader;
    std::atomic<bool> loaderDone{false};
    std::condition_variable wake; // with `mutex`: a piece is to play, or the end
    bool playWanted = false;
    bool quitting = false;
    int fontId = FLUID_FAILED;
    std::string cutName; // the cut the synthesiser has, in gCuts
    Played cutFor;       // what it was cut for
    bool fontFailed = false;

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
        // Only the samples of the presets pinned are read, not the sample
        // chunk whole (the cut reads it in place).
        fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
        fluid_settings_setnum(settings, "synth.gain", kGain);
        synth = new_fluid_synth(settings);
        if (!synth) return;
        fluid_sfloader_t* cutLoader = new_fluid_defsfloader(settings);
        if (cutLoader &&
            fluid_sfloader_set_callbacks(cutLoader, OpenFontFile, ReadFontFile, SeekFontFile,
                                         TellFontFile, CloseFontFile) == FLUID_OK)
            fluid_synth_add_sfloader(synth, cutLoader); // tried before the plain one
        else if (cutLoader)
            delete_fluid_sfloader(cutLoader);
    }
    // The loader's thread: the synthesiser, then the soundfont once a piece
    // is to play (what the pieces play is known by then).
    void LoadWhenWanted() {
        MakeSynth();
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [this] { return playWanted || quitting; });
        if (!quitting) LoadFirstFont(lock);
        loaderDone = true;
    }
    // With `lock` held on the mutex; lets go of it while the soundfont is read.
    void LoadFirstFont(std::unique_lock<std::mutex>& lock) {
        if (!synth) return;
        Played wanted = AllPlayed();
        lock.unlock();
        std::string name;
        const int id = LoadCut(wanted, name);
        lock.lock();
        fontId = id;
        cutName = std::move(name);
        cutFor = std::move(wanted);
        if (fontId != FLUID_FAILED) CoverAll(); // the pieces handed over meanwhile
    }
    void WaitForFont() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            quitting = true;
        }
        wake.notify_all();
        if (loader.joinable()) loader.join();
    }
    // With the mutex held.
    Played AllPlayed() const {
        Played all;
        for (const Piece& p : pieces)
            for (const auto& [id, notes] : p.presets) all[id] |= notes;
        return all;
    }

    // Reads the soundfont, cuts it down to `wanted` and hands the cut to the
    // synthesiser, every preset of it pinned (its samples read now, not when
    // a note first needs them). The font's id, or FLUID_FAILED with the
    // reason said once on stderr (the music is then silent).
    int LoadCut(const Played& wanted, std::string& name) {
        std::string error;
        File file(std::fopen(font.c_str(), "rb"));
        SoundFontFile parts;
        SoundFontCut cut;
        long size = -1;
        if (!file)
            error = "it cannot be opened";
        else if (std::fseek(file.get(), 0, SEEK_END) != 0 || (size = std::ftell(file.get())) < 0)
            error = "its size cannot be read";
        if (error.empty() && ReadSoundFont(ReaderOf(file.get()), uint64_t(size), parts, error) &&
            CutSoundFont(parts, wanted, SampleData::InPlace, cut, error)) {
            name = RegisterCut(font, SoundFontImage::InPlace(parts, cut));
            const int id = fluid_synth_sfload(synth, name.c_str(), 1);
            if (id != FLUID_FAILED) {
                for (const PresetId& p : cut.kept)
                    fluid_synth_pin_preset(synth, id, p.bank, p.program);
                return id;
            }
            UnregisterCut(name);
            name.clear();
            error = "the synthesiser could not read it";
        }
        if (!fontFailed)
            std::fprintf(stderr, "music: the soundfont %s cannot be used (%s); no music\n",
                         font.c_str(), error.c_str());
        fontFailed = true;
        return FLUID_FAILED;
    }
    // With the mutex held, once a font is loaded: a piece handed over later
    // whose notes the cut lacks has the soundfont cut again for every piece
    // (the new cut replaces the old).
    void CoverAll() {
        if (!synth || fontId == FLUID_FAILED) return;
        Played all = AllPlayed();
        if (Covers(cutFor, all)) return;
        std::string name;
        const int id = LoadCut(all, name);
        if (id == FLUID_FAILED) return; // the old cut plays on
        fluid_synth_sfunload(synth, fontId, 1);
        UnregisterCut(cutName);
        fontId = id;
        cutName = std::move(name);
        cutFor = std::move(all);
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
        s.loader = std::thread([&s] { s.LoadWhenWanted(); });
    } catch (const std::system_error&) {
        s.MakeSynth(); // no thread to spare: here and now, the font at the first Play
        if (!s.synth) return nullptr;
    }
    music->Hook();
    return music;
}

void FluidMusic::Hook() {
    Mix_HookMusic([](void* self, Uint8* stream,
                     int bytes) { static_cast<FluidMusic*>(self)->Render(stream, bytes); },
                  this);
}

std::vector<std::pair<int, int>> FluidMusic::PresetsHeld() const {
    State& s = *s_;
    std::vector<std::pair<int, int>> held;
    if (!s.loaderDone) return held;
    std::lock_guard<std::mutex> lock(s.mutex);
    fluid_sfont_t* sfont =
        s.fontId == FLUID_FAILED ? nullptr : fluid_synth_get_sfont_by_id(s.synth, s.fontId);
    if (!sfont) return held;
    fluid_sfont_iteration_start(sfont);
    while (fluid_preset_t* p = fluid_sfont_iteration_next(sfont))
        held.emplace_back(fluid_preset_get_banknum(p), fluid_preset_get_num(p));
    std::sort(held.begin(), held.end());
    return held;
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
    if (!s.cutName.empty()) UnregisterCut(s.cutName);
}

int FluidMusic::Load(const uint8_t* bytes, size_t size) {
    State& s = *s_;
    Piece piece;
    piece.used = true;
    if (!ParseMidiFile(bytes, size, piece.events, &piece.endUs)) {
        piece.events.clear(); // silence
        piece.endUs = 0;
    }
    AddPresetsPlayed(piece.events, piece.presets);
    std::lock_guard<std::mutex> lock(s.mutex);
    for (int i = 0; i < kPieceSlots; ++i) {
        Piece& p = s.pieces[size_t(i)];
        if (p.used) continue;
        p = std::move(piece);
        if (s.loaderDone) s.CoverAll();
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
    std::unique_lock<std::mutex> lock(s.mutex);
    s.playing = piece;
    s.repeat = repeat;
    s.frame = 0;
    s.next = 0;
    s.startPending = true;
    if (!s.playWanted) {
        s.playWanted = true;
        if (s.loader.joinable()) {
            s.wake.notify_all();
        } else if (!s.loaderDone) { // no loader's thread: here and now
            s.LoadFirstFont(lock);
            s.loaderDone = true;
        }
    }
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
