#include "platform/win32/win32_audio.h"

#include <windows.h>
// After windows.h, which they build on.
#include <mmsystem.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace sirelle {

namespace {

constexpr DWORD kRate = 11025;
// Four buffers of 256 samples: about 23 ms each, so a sound starts within
// a few of them, and the thread has three buffers' time to refill one.
constexpr int kBuffers = 4;
constexpr int kBufferSamples = 256;

uint64_t NowUs() {
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

} // namespace

// --- Effects -----------------------------------------------------------------

namespace {

constexpr WAVEFORMATEX kFormat = {WAVE_FORMAT_PCM, 1, kRate, kRate * 2, 2, 16, 0};

uint64_t NowMs() {
    return NowUs() / 1000;
}

} // namespace

bool WaveMixer::Open() {
    if (thread_.joinable()) return true;
    if (waveOutGetNumDevs() == 0) return false;
    HANDLE wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!wake) return false;
    HWAVEOUT device = nullptr;
    WAVEFORMATEX format = kFormat;
    if (waveOutOpen(&device, WAVE_MAPPER, &format, DWORD_PTR(wake), 0, CALLBACK_EVENT) !=
        MMSYSERR_NOERROR) {
        CloseHandle(wake);
        return false;
    }
    wake_ = wake;
    stopping_ = false;
    thread_ = std::thread([this, device] { Run(device); });
    return true;
}

void WaveMixer::DevicesChanged() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        lookNow_ = true;
    }
    if (wake_) SetEvent(HANDLE(wake_));
}

// The thread that feeds the output: it owns the device. When the device goes
// (a call to it fails, or it stops giving buffers back), it is closed and
// WAVE_MAPPER, the system's default output, opened again in the same format;
// meanwhile the clips go on playing into nothing at the output's pace, so what
// plays and the volumes are as they were when sound comes back.
void WaveMixer::Run(void* opened) {
    HWAVEOUT device = HWAVEOUT(opened);
    std::array<std::array<int16_t, kBufferSamples>, kBuffers> data{};
    std::array<WAVEHDR, kBuffers> headers{};
    OutputWatch watch;
    auto prepare = [&] {
        for (int i = 0; i < kBuffers; ++i) {
            WAVEHDR& h = headers[size_t(i)];
            h = WAVEHDR{};
            h.lpData = reinterpret_cast<LPSTR>(data[size_t(i)].data());
            h.dwBufferLength = kBufferSamples * 2;
            waveOutPrepareHeader(device, &h, sizeof(WAVEHDR));
            h.dwFlags |= WHDR_DONE; // ready to be filled
        }
        watch.Opened(NowMs());
    };
    auto release = [&] {
        waveOutReset(device);
        for (WAVEHDR& h : headers) waveOutUnprepareHeader(device, &h, sizeof(WAVEHDR));
        waveOutClose(device);
        device = nullptr;
    };
    prepare();
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    uint64_t silentUntil = 0; // how far the clips have played while there was no output
    std::array<int16_t, kBufferSamples> nowhere{};
    for (;;) {
        const uint64_t now = NowMs();
        bool look = false;
        std::array<bool, kBuffers> filled{};
        {
            std::lock_guard<std::mutex> hold(lock_);
            if (stopping_) break;
            look = lookNow_;
            lookNow_ = false;
            if (device) {
                for (int i = 0; i < kBuffers; ++i) {
                    WAVEHDR& h = headers[size_t(i)];
                    if (!(h.dwFlags & WHDR_DONE)) continue;
                    mixer_.Mix(data[size_t(i)].data(), kBufferSamples);
                    h.dwFlags &= ~DWORD(WHDR_DONE);
                    filled[size_t(i)] = true;
                }
            } else {
                // No output: the clips move on as if it played.
                if (silentUntil == 0) silentUntil = now;
                const uint64_t bufferMs = kBufferSamples * 1000 / kRate;
                for (; silentUntil + bufferMs <= now; silentUntil += bufferMs)
                    mixer_.Mix(nowhere.data(), kBufferSamples);
            }
        }
        if (device) {
            bool any = false;
            for (int i = 0; i < kBuffers && device; ++i) {
                if (!filled[size_t(i)]) continue;
                any = true;
                if (waveOutWrite(device, &headers[size_t(i)], sizeof(WAVEHDR)) != MMSYSERR_NOERROR)
                    watch.Failed(now);
            }
            if (any) watch.Returned(now);
            watch.Stalled(now, !any);
            if (!watch.Present()) {
                release();
                silentUntil = now;
            }
        }
        if (!device && (watch.RetryDue(now) || look)) {
            WAVEFORMATEX format = kFormat;
            HWAVEOUT reopened = nullptr;
            if (waveOutGetNumDevs() > 0 &&
                waveOutOpen(&reopened, WAVE_MAPPER, &format, DWORD_PTR(wake_), 0, CALLBACK_EVENT) ==
                    MMSYSERR_NOERROR) {
                device = reopened;
                prepare();
                silentUntil = 0;
                continue;
            }
        }
        WaitForSingleObject(HANDLE(wake_), device ? 100 : 10);
    }
    if (device) release();
}

void WaveMixer::Close() {
    if (thread_.joinable()) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            stopping_ = true;
        }
        SetEvent(HANDLE(wake_));
        thread_.join();
        CloseHandle(HANDLE(wake_));
        wake_ = nullptr;
    }
    std::lock_guard<std::mutex> hold(lock_);
    mixer_.ReleaseAll();
}

int WaveMixer::Load(const int16_t* samples, size_t count) {
    std::lock_guard<std::mutex> hold(lock_);
    return mixer_.Load(samples, count);
}

void WaveMixer::Play(int clip) {
    std::lock_guard<std::mutex> hold(lock_);
    mixer_.Play(clip);
}

void WaveMixer::Stop(int clip) {
    std::lock_guard<std::mutex> hold(lock_);
    mixer_.Stop(clip);
}

void WaveMixer::Release(int clip) {
    std::lock_guard<std::mutex> hold(lock_);
    mixer_.Release(clip);
}

void WaveMixer::SetGain(double gain) {
    std::lock_guard<std::mutex> hold(lock_);
    mixer_.SetGain(gain);
}

// --- Music -------------------------------------------------------------------

bool MidiPlayer::Open() {
    if (thread_.joinable()) return true;
    if (midiOutGetNumDevs() == 0) return false;
    HMIDIOUT device = nullptr;
    if (midiOutOpen(&device, MIDI_MAPPER, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return false;
    std::lock_guard<std::mutex> hold(lock_);
    device_ = device;
    watch_.Opened(NowUs() / 1000);
    stopping_ = false;
    playing_ = -1;
    Forget();
    thread_ = std::thread([this] { Run(); });
    return true;
}

void MidiPlayer::Forget() {
    channelVolume_.fill(100);
    channels_.Clear();
}

void MidiPlayer::Out(uint32_t message) {
    if (!device_) return;
    if (midiOutShortMsg(HMIDIOUT(device_), message) == MMSYSERR_NOERROR) return;
    // The synthesizer went (a USB device pulled out, a driver gone): the
    // piece goes on without it, and the MIDI mapper is opened again soon.
    midiOutClose(HMIDIOUT(device_));
    device_ = nullptr;
    watch_.Failed(NowUs() / 1000);
    changed_.notify_all();
}

void MidiPlayer::Silence() {
    for (uint32_t channel = 0; channel < 16; ++channel) {
        Out(0xB0 | channel | (120u << 8)); // all sound off
        Out(0xB0 | channel | (123u << 8)); // all notes off
        Out(0xB0 | channel | (121u << 8)); // controllers reset
        channels_.Track(0xB0 | channel | (121u << 8));
    }
}

void MidiPlayer::SendChannelVolume(uint32_t channel) {
    const uint32_t level = uint32_t(std::lround(channelVolume_[channel] * gain_));
    Out(0xB0 | channel | (7u << 8) | (std::min(level, 127u) << 16));
}

void MidiPlayer::Send(uint32_t message) {
    const uint32_t kind = message & 0xF0, channel = message & 0x0F;
    const uint32_t first = (message >> 8) & 0x7F, second = (message >> 16) & 0x7F;
    if (kind == 0xB0 && first == 7) {
        channelVolume_[channel] = uint8_t(second);
        SendChannelVolume(channel);
        return;
    }
    // What a synthesizer opened again must be told to play on as it was.
    channels_.Track(message);
    Out(message);
}

void MidiPlayer::Restore() {
    for (const uint32_t message : channels_.Restoring()) Out(message);
    for (uint32_t channel = 0; channel < 16; ++channel) SendChannelVolume(channel);
}

void MidiPlayer::SetGain(double gain) {
    std::lock_guard<std::mutex> hold(lock_);
    gain_ = std::clamp(gain, 0.0, 1.0);
    for (uint32_t channel = 0; channel < 16; ++channel) SendChannelVolume(channel);
}

void MidiPlayer::DevicesChanged() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        lookNow_ = true;
    }
    changed_.notify_all();
}

void MidiPlayer::Run() {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
    std::unique_lock<std::mutex> hold(lock_);
    while (!stopping_) {
        // Without a synthesizer the MIDI mapper is tried again about once a
        // second; the piece keeps its time meanwhile, and a new one is told
        // each channel's instrument and controls before the next note.
        const bool look = lookNow_;
        lookNow_ = false;
        if (!device_ && (watch_.RetryDue(NowUs() / 1000) || look)) {
            HMIDIOUT device = nullptr;
            if (midiOutGetNumDevs() > 0 &&
                midiOutOpen(&device, MIDI_MAPPER, 0, 0, CALLBACK_NULL) == MMSYSERR_NOERROR) {
                device_ = device;
                watch_.Opened(NowUs() / 1000);
                Restore();
            }
        }
        const uint64_t idleUs = device_ ? 50000 : 100000;
        if (playing_ < 0) {
            if (device_)
                changed_.wait(hold);
            else
                changed_.wait_for(hold, std::chrono::microseconds(idleUs));
            continue;
        }
        const std::vector<MidiEvent>& events = pieces_[size_t(playing_)];
        const uint64_t now = NowUs() - startUs_;
        while (next_ < events.size() && events[next_].timeUs <= now) Send(events[next_++].message);
        if (next_ >= events.size()) {
            playing_ = -1; // played once, to its end
            continue;
        }
        // Sleep until the next event is due, or something changes.
        const uint64_t wait = events[next_].timeUs - now;
        changed_.wait_for(hold, std::chrono::microseconds(std::min<uint64_t>(wait, idleUs)));
    }
}

void MidiPlayer::Close() {
    if (thread_.joinable()) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            stopping_ = true;
            playing_ = -1;
            Silence();
        }
        changed_.notify_all();
        thread_.join();
        if (device_) {
            midiOutReset(HMIDIOUT(device_));
            midiOutClose(HMIDIOUT(device_));
        }
        device_ = nullptr;
    }
    std::lock_guard<std::mutex> hold(lock_);
    for (int i = 0; i < kPieceSlots; ++i) {
        pieces_[size_t(i)] = {};
        used_[size_t(i)] = false;
    }
}

int MidiPlayer::Load(const uint8_t* bytes, size_t size) {
    std::vector<MidiEvent> events;
    if (!ParseMidiFile(bytes, size, events)) return -1;
    std::lock_guard<std::mutex> hold(lock_);
    for (int i = 0; i < kPieceSlots; ++i) {
        if (used_[size_t(i)]) continue;
        used_[size_t(i)] = true;
        pieces_[size_t(i)] = std::move(events);
        return i;
    }
    return -1;
}

void MidiPlayer::Play(int piece) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (!thread_.joinable() || piece < 0 || piece >= kPieceSlots || !used_[size_t(piece)])
            return;
        Silence();
        // A piece starts at the synthesizer's usual volume until it sets its own.
        Forget();
        for (uint32_t channel = 0; channel < 16; ++channel) SendChannelVolume(channel);
        playing_ = piece;
        next_ = 0;
        startUs_ = NowUs();
    }
    changed_.notify_all();
}

void MidiPlayer::Stop() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        playing_ = -1;
        Silence();
    }
    changed_.notify_all();
}

void MidiPlayer::Release(int piece) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (piece < 0 || piece >= kPieceSlots || !used_[size_t(piece)]) return;
        if (playing_ == piece) {
            playing_ = -1;
            Silence();
        }
        used_[size_t(piece)] = false;
        pieces_[size_t(piece)] = {};
    }
    changed_.notify_all();
}

} // namespace sirelle
