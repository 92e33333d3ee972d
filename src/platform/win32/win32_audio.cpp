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

bool WaveMixer::Open() {
    if (device_) return true;
    if (waveOutGetNumDevs() == 0) return false;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = kRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = kRate * 2;
    HANDLE wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!wake) return false;
    HWAVEOUT device = nullptr;
    if (waveOutOpen(&device, WAVE_MAPPER, &format, DWORD_PTR(wake), 0, CALLBACK_EVENT) !=
        MMSYSERR_NOERROR) {
        CloseHandle(wake);
        return false;
    }
    device_ = device;
    wake_ = wake;
    stopping_ = false;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void WaveMixer::Run() {
    const HWAVEOUT device = HWAVEOUT(device_);
    std::array<std::array<int16_t, kBufferSamples>, kBuffers> data{};
    std::array<WAVEHDR, kBuffers> headers{};
    for (int i = 0; i < kBuffers; ++i) {
        headers[size_t(i)].lpData = reinterpret_cast<LPSTR>(data[size_t(i)].data());
        headers[size_t(i)].dwBufferLength = kBufferSamples * 2;
        waveOutPrepareHeader(device, &headers[size_t(i)], sizeof(WAVEHDR));
        headers[size_t(i)].dwFlags |= WHDR_DONE; // ready to be filled
    }
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    for (;;) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            if (stopping_) break;
            for (int i = 0; i < kBuffers; ++i) {
                WAVEHDR& h = headers[size_t(i)];
                if (!(h.dwFlags & WHDR_DONE)) continue;
                mixer_.Mix(data[size_t(i)].data(), kBufferSamples);
                h.dwFlags &= ~DWORD(WHDR_DONE);
                waveOutWrite(device, &h, sizeof(WAVEHDR));
            }
        }
        WaitForSingleObject(HANDLE(wake_), 100);
    }
    waveOutReset(device);
    for (WAVEHDR& h : headers) waveOutUnprepareHeader(device, &h, sizeof(WAVEHDR));
}

void WaveMixer::Close() {
    if (!device_) {
        std::lock_guard<std::mutex> hold(lock_);
        mixer_.ReleaseAll();
        return;
    }
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    SetEvent(HANDLE(wake_));
    if (thread_.joinable()) thread_.join();
    waveOutClose(HWAVEOUT(device_));
    CloseHandle(HANDLE(wake_));
    device_ = nullptr;
    wake_ = nullptr;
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
    if (device_) return true;
    if (midiOutGetNumDevs() == 0) return false;
    HMIDIOUT device = nullptr;
    if (midiOutOpen(&device, MIDI_MAPPER, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return false;
    device_ = device;
    stopping_ = false;
    playing_ = -1;
    channelVolume_.fill(100);
    thread_ = std::thread([this] { Run(); });
    return true;
}

void MidiPlayer::Silence() {
    if (!device_) return;
    for (uint32_t channel = 0; channel < 16; ++channel) {
        midiOutShortMsg(HMIDIOUT(device_), 0xB0 | channel | (120u << 8)); // all sound off
        midiOutShortMsg(HMIDIOUT(device_), 0xB0 | channel | (123u << 8)); // all notes off
        midiOutShortMsg(HMIDIOUT(device_), 0xB0 | channel | (121u << 8)); // controllers reset
    }
}

void MidiPlayer::SendChannelVolume(uint32_t channel) {
    const uint32_t level = uint32_t(std::lround(channelVolume_[channel] * gain_));
    midiOutShortMsg(HMIDIOUT(device_), 0xB0 | channel | (7u << 8) | (std::min(level, 127u) << 16));
}

void MidiPlayer::Send(uint32_t message) {
    if ((message & 0xF0) == 0xB0 && ((message >> 8) & 0x7F) == 7) {
        const uint32_t channel = message & 0x0F;
        channelVolume_[channel] = uint8_t((message >> 16) & 0x7F);
        SendChannelVolume(channel);
        return;
    }
    midiOutShortMsg(HMIDIOUT(device_), message);
}

void MidiPlayer::SetGain(double gain) {
    std::lock_guard<std::mutex> hold(lock_);
    gain_ = std::clamp(gain, 0.0, 1.0);
    if (!device_) return;
    for (uint32_t channel = 0; channel < 16; ++channel) SendChannelVolume(channel);
}

void MidiPlayer::Run() {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
    std::unique_lock<std::mutex> hold(lock_);
    while (!stopping_) {
        if (playing_ < 0) {
            changed_.wait(hold);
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
        changed_.wait_for(hold, std::chrono::microseconds(std::min<uint64_t>(wait, 50000)));
    }
}

void MidiPlayer::Close() {
    if (device_) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            stopping_ = true;
            playing_ = -1;
            Silence();
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
        midiOutReset(HMIDIOUT(device_));
        midiOutClose(HMIDIOUT(device_));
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
        if (!device_ || piece < 0 || piece >= kPieceSlots || !used_[size_t(piece)]) return;
        Silence();
        // A piece starts at the synthesizer's usual volume until it sets its own.
        channelVolume_.fill(100);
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
