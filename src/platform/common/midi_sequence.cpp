/*
 * Decodes the tracks into events stamped in ticks, merges them by tick and turns the ticks into
 * microseconds. ParseMidiFile checks the header and walks the chunks, while ReadTrack appends each
 * track's events to one shared vector through the bounds-checked Reader. Tempo changes travel in
 * that same vector, so one pass over it applies them to the events of all tracks.
 */
#include "platform/common/midi_sequence.h"

#include <algorithm>
#include <cstring>

namespace sirelle {

namespace {

constexpr uint32_t kDefaultTempoUs = 500000; // a quarter note at 120 beats a minute

uint32_t Be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    bool ok = true;

    // Reading past the end gives 0 and clears `ok`, which nothing sets again, so a caller may read
    // several bytes and test `ok` once.
    uint8_t Byte() {
        if (at >= end) {
            ok = false;
            return 0;
        }
        return *at++;
    }
    // A variable-length quantity: at most four bytes of seven bits.
    uint32_t Quantity() {
        // The bytes 0x81 0x48 give (1 << 7) | 0x48 = 200. A fourth byte with its top bit still set
        // fails the track.
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const uint8_t b = Byte();
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80)) return value;
        }
        ok = false;
        return 0;
    }
    void Skip(uint32_t n) {
        if (uint64_t(end - at) < n) {
            ok = false;
            at = end;
            return;
        }
        at += n;
    }
};

// A channel message has a status of at least 0x80, so a `message` of 0 cannot be mistaken for one.
struct TickEvent {
    uint64_t tick;
    uint32_t message; // 0 for a tempo change, carried in `tempo`
    uint32_t tempo;
};

bool ReadTrack(const uint8_t* data, uint32_t length, std::vector<TickEvent>& events) {
    Reader r{data, data + length};
    uint64_t tick = 0;
    uint8_t running = 0;
    while (r.ok && r.at < r.end) {
        tick += r.Quantity();
        uint8_t status = r.Byte();
        if (!r.ok) return false;
        if (status < 0x80) {
            // Running status: the byte read is the first data byte.
            if (running == 0) return false;
            --r.at;
            status = running;
        }
        if (status < 0xF0) {
            running = status;
            const uint8_t kind = status & 0xF0;
            const uint8_t d1 = r.Byte() & 0x7F;
            // Program change and channel pressure carry one data byte; reading a second would
            // swallow the next event's delta time.
            const uint8_t d2 = (kind == 0xC0 || kind == 0xD0) ? 0 : (r.Byte() & 0x7F);
            if (!r.ok) return false;
            events.push_back({tick, uint32_t(status) | uint32_t(d1) << 8 | uint32_t(d2) << 16, 0});
        } else if (status == 0xF0 || status == 0xF7) {
            // System-exclusive and meta events cancel running status, so a data byte straight
            // after one fails the track.
            running = 0;
            r.Skip(r.Quantity());
        } else if (status == 0xFF) {
            running = 0;
            const uint8_t type = r.Byte();
            const uint32_t n = r.Quantity();
            if (!r.ok) return false;
            if (type == 0x2F) return true; // end of track
            if (type == 0x51 && n == 3 && r.end - r.at >= 3) {
                const uint32_t tempo = uint32_t(r.at[0]) << 16 | uint32_t(r.at[1]) << 8 | r.at[2];
                events.push_back({tick, 0, tempo > 0 ? tempo : kDefaultTempoUs});
            }
            r.Skip(n);
        } else {
            return false; // system common messages do not belong in a file
        }
    }
    // A track without its end marker is accepted as far as it is whole.
    return r.ok;
}

} // namespace

bool ParseMidiFile(const uint8_t* bytes, size_t size, std::vector<MidiEvent>& out) {
    out.clear();
    if (!bytes || size < 14 || std::memcmp(bytes, "MThd", 4) != 0) return false;
    const uint32_t headerLength = Be32(bytes + 4);
    if (headerLength < 6 || headerLength > size - 8) return false;
    const int format = bytes[8] << 8 | bytes[9];
    const uint16_t division = uint16_t(bytes[12] << 8 | bytes[13]);
    if (format > 1 || division == 0) return false;

    std::vector<TickEvent> events;
    size_t at = 8 + size_t(headerLength);
    int tracks = 0;
    // `at` never passes `size`, as the header and each chunk length were checked against what was
    // left, so the unsigned subtraction cannot wrap.
    while (size - at >= 8) {
        const uint32_t length = Be32(bytes + at + 4);
        if (length > size - at - 8) return false;
        if (std::memcmp(bytes + at, "MTrk", 4) == 0) {
            if (!ReadTrack(bytes + at + 8, length, events)) return false;
            ++tracks;
        }
        at += 8 + size_t(length);
    }
    if (tracks == 0) return false;
    std::stable_sort(events.begin(), events.end(),
                     [](const TickEvent& a, const TickEvent& b) { return a.tick < b.tick; });

    // Ticks to microseconds, tempo change by tempo change.
    const bool smpte = (division & 0x8000) != 0;
    double usPerTick;
    uint32_t tempo = kDefaultTempoUs;
    if (smpte) {
        // The high byte is the frame rate, negated: 0xE728 means 25 frames of 40 ticks, so 1000
        // microseconds a tick.
        const int fps = -int(int8_t(division >> 8));
        const int perFrame = division & 0xFF;
        if (fps <= 0 || perFrame == 0) return false;
        usPerTick = 1e6 / (double(fps) * perFrame);
    } else {
        usPerTick = double(tempo) / division;
    }
    double timeUs = 0;
    uint64_t lastTick = 0;
    out.reserve(events.size());
    for (const TickEvent& e : events) {
        // The ticks since the last event are charged at the tempo in force before this one, so a
        // tempo change affects only what follows it. The sum stays unrounded, which keeps rounding
        // errors from adding up.
        timeUs += double(e.tick - lastTick) * usPerTick;
        lastTick = e.tick;
        if (e.message == 0) {
            if (!smpte) usPerTick = double(e.tempo) / division;
            continue;
        }
        out.push_back({uint64_t(timeUs + 0.5), e.message});
    }
    return true;
}

} // namespace sirelle
