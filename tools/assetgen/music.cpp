// The music composer: the title theme and the game theme, written as data.
//
// A melody is a string of notes ("F#5:3" is F#5 held for three units, "r:2"
// a rest, '|' a bar line that is checked), a progression a string of chord
// symbols with their lengths. Small arrangers turn a progression into staves:
// voice-led pads, arpeggios, bass lines, offbeat chord hits, and drum grooves
// written as step tables. Velocities get a little life from a private,
// fixed-seed generator, so every run writes the same bytes.
#include "music.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace assetgen {
namespace {

using Tick = std::uint32_t;
// Ticks per quarter note, also written into the file header. 480 divides evenly into the units the
// tunes use: an eighth is 240 ticks, a sixteenth 120, a dotted quarter 720, so the bar checks work
// in whole numbers.
constexpr Tick kTicksPerQuarter = 480;
// Channels count from 0 here, so 9 is the one General MIDI calls channel 10 and reserves for
// percussion. There a note's pitch selects a drum, not a height.
constexpr int kDrumChannel = 9;

// General MIDI programs (0-based) and drum keys used below.
namespace gm {
// Program numbers as the file stores them, one less than in the usual General MIDI list, which
// counts from 1: the flute listed as 74 is 73 here.
constexpr int kPiano = 0, kCelesta = 8, kVibraphone = 11, kMarimba = 12, kXylophone = 13,
              kPickedBass = 34, kStrings = 48, kPizzicato = 45, kTimpani = 47, kChoirAahs = 52,
              kTrumpet = 56, kFrenchHorn = 60, kOboe = 68, kCleanGuitar = 27, kFingerBass = 33,
              kFretlessBass = 35, kCello = 42, kHarp = 46, kSlowStrings = 49, kBrassSection = 61,
              kClarinet = 71, kFlute = 73, kWarmPad = 89, kSteelDrums = 114;
// Key numbers, not programs: they go into Stave::Add as the pitch of a note on the drum channel.
constexpr int kKick = 36, kSideStick = 37, kSnare = 38, kLowFloorTom = 41, kClosedHat = 42,
              kLowTom = 45, kLowMidTom = 47, kHighMidTom = 48, kCrash = 49, kHighTom = 50,
              kRide = 51, kTambourine = 54, kCrash2 = 57, kMuteHiConga = 62, kLowConga = 64,
              kOpenTriangle = 81, kShaker = 82;
} // namespace gm

// Reports a mistake in the music data by throwing. [[noreturn]] tells the compiler that control
// does not come back, so callers need no value to return after it.
[[noreturn]] void Fail(const std::string& what) {
    throw std::logic_error("music: " + what);
}

// xorshift32: small, fast and the same everywhere.
class Dice {
  public:
    // A zero state would stay zero through shifts and exclusive-ors, so a zero seed is replaced by
    // a fixed non-zero one.
    explicit Dice(std::uint32_t seed) : state_(seed != 0 ? seed : 0x2545F491u) {}
    // Each of the three steps can be undone, so a non-zero state cannot turn into zero on the way.
    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // A whole number in -amount..amount.
    int Around(int amount) {
        // Returns before drawing a number, so a note without jitter leaves the sequence where it
        // was and later notes keep their values.
        if (amount <= 0) return 0;
        // There are 2 · amount + 1 outcomes: for 3 the remainder is 0..6 and the result -3..3. The
        // remainder is taken unsigned and converted before the subtraction, which can then go
        // below zero.
        return int(Next() % std::uint32_t(2 * amount + 1)) - amount;
    }

  private:
    std::uint32_t state_;
};

// --- Notes, staves and the song ------------------------------------------------------

struct Note {
    // Counted in ticks from the start of the song, also in the later movements, which add their
    // origin.
    Tick start = 0;
    Tick length = 0;
    int pitch = 0;
    int velocity = 0;
};

// A change on the stave's channel that is not a note. Controls and program changes share one list,
// so their order at one tick is the order in which they were added.
struct Control {
    Tick at = 0;
    int number = 0; // controller number, or -1 for a program change
    int value = 0;
};

// Controller values in the MIDI range 0..127. Call sites fill this by position as volume, pan,
// reverb, chorus; a pan of 64 is the middle.
struct Mix {
    int volume = 100; // CC7
    int pan = 64;     // CC10
    int reverb = 40;  // CC91
    int chorus = 0;   // CC93
};

// One instrument's part, and one track in the file. It collects notes and controls in whatever
// order the arrangers add them; sorting and the removal of overlaps wait until WriteMidi. Its own
// dice keeps a stave's velocities independent of how many notes the others have.
struct Stave {
    Stave(std::string n, int ch, std::uint32_t seed)
        : name(std::move(n)), channel(ch), dice(seed) {}

    // A note; the velocity gets +-jitter and is kept within 1..127.
    void Add(Tick start, Tick length, int pitch, int velocity, int jitter = 0) {
        // The pitch is checked even for a note of no length, so a bad transposition shows up at
        // once. The return on length 0 adds nothing, so a caller that wants the index of its new
        // note has to pass a positive length.
        if (pitch < 0 || pitch > 127) Fail("note out of range in " + name);
        if (length == 0) return;
        // The lower limit is 1 because a note-on of velocity 0 ends a note in MIDI.
        const int v = std::clamp(velocity + dice.Around(jitter), 1, 127);
        notes.push_back(Note{start, length, pitch, v});
    }
    void Set(Tick at, int number, int value) {
        // The value is clamped, so a program number also stays within 0..127. The controller
        // number is stored as given, which lets -1 through as the mark for a program change.
        controls.push_back(Control{at, number, std::clamp(value, 0, 127)});
    }
    // Expression (CC11) moving from one value to another, a step at a time.
    void Swell(Tick from, Tick to, int start, int end, Tick step) {
        // With a step of 0 the loop below would not end. An empty or reversed range returns before
        // the closing Set, so it writes nothing at all.
        if (to <= from || step == 0) return;
        const Tick span = to - from;
        // Straight-line steps in whole numbers: from 70 to 127 over 960 ticks with a step of 240
        // gives 70, 84, 98 and 112, the fractions dropped.
        for (Tick t = from; t < to; t += step)
            Set(t, 11, start + (end - start) * int(t - from) / int(span));
        // The loop stops short of `to`, so the target is set here exactly, also when the step does
        // not divide the range.
        Set(to, 11, end);
    }

    std::string name;
    int channel;
    Dice dice;
    std::vector<Note> notes;
    std::vector<Control> controls;
};

// The whole piece before it becomes bytes. Movements append their staves, tempos, keys and markers
// to it, and WriteMidi reads it once at the end.
struct Song {
    std::string title;
    int numerator = 4;
    int denominatorPower = 2; // 2 for quarters, 3 for eighths
    // MIDI clocks between metronome clicks, 24 to a quarter note: the default clicks on quarters,
    // 36 on dotted quarters.
    int clocksPerClick = 24;
    struct Signature {
        Tick at;
        int numerator, denominatorPower, clocksPerClick;
    };
    std::vector<Signature> signatures;                  // changes after the opening one
    std::vector<std::pair<Tick, std::uint32_t>> tempos; // microseconds per quarter
    std::vector<std::pair<Tick, std::string>> markers;
    std::vector<std::pair<Tick, std::pair<int, bool>>> keys; // sharps (negative: flats), minor
    std::deque<Stave> staves; // a deque keeps references to earlier staves valid
    // Where the tracks stop. WriteMidi drops notes that start at or after it and shortens those
    // that run past it, so with 0 left here the song would have no notes. It has to be set before
    // writing.
    Tick end = 0;

    // A stave whose instrument and mix are set at `at`: a later movement may
    // take over a channel an earlier one has finished with.
    Stave& AddStave(const std::string& name, int channel, int program, const Mix& mix,
                    Tick at = 0) {
        // The seed comes from the stave's place in the list and its channel. Inserting a stave
        // therefore changes the small velocity differences of the staves after it, and with them
        // the bytes of the file.
        const std::uint32_t seed =
            0x51E11Eu * std::uint32_t(staves.size() + 3) + std::uint32_t(channel);
        Stave& p = staves.emplace_back(name, channel, seed);
        // These six share one tick and keep the order in which they are added, so the instrument
        // is chosen first.
        p.Set(at, -1, program);
        p.Set(at, 7, mix.volume);
        p.Set(at, 10, mix.pan);
        // Expression back to full. A channel can arrive here with the value an earlier movement's
        // Swell left: Kelp Hollow fades its strings on channel 5 down to 30, and Current Race puts
        // its timpani on the same channel.
        p.Set(at, 11, 127);
        p.Set(at, 91, mix.reverb);
        p.Set(at, 93, mix.chorus);
        return p;
    }
    // A change after the start; the opening signature lives in the three fields at the top.
    // `denPower` is a power of two, so 6 and 3 mean 6/8.
    void Time(Tick at, int num, int denPower, int clocks) {
        signatures.push_back(Signature{at, num, denPower, clocks});
    }
    void Tempo(Tick at, int quarterBpm) {
        // MIDI wants the length of a quarter in microseconds: 96 a minute gives 60000000 / 96 =
        // 625000. Fractions are dropped, so 112 gives 535714.
        tempos.emplace_back(at, std::uint32_t(60000000 / quarterBpm));
    }
    void Key(Tick at, int sharps, bool minor) { keys.push_back({at, {sharps, minor}}); }
    void Mark(Tick at, const std::string& text) { markers.emplace_back(at, text); }
};

// --- Standard MIDI File writing -----------------------------------------------------

void PutVarLen(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Seven bits go into a byte, so 32 bits need up to five.
    std::uint8_t bytes[5];
    int n = 0;
    // Groups of seven bits are collected from the low end and written out in reverse. The last
    // byte written has its top bit clear, which ends the number: 720 becomes 0x85 0x50, that is 5
    // · 128 + 80.
    bytes[n++] = std::uint8_t(value & 0x7F);
    while ((value >>= 7) != 0) bytes[n++] = std::uint8_t(0x80 | (value & 0x7F));
    while (n > 0) out.push_back(bytes[--n]);
}

// Highest byte first, as MIDI files store their numbers: 480 in two bytes is 01 E0. Bits above the
// given size are cut off.
void PutBig(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(std::uint8_t((value >> (8 * i)) & 0xFF));
}

// One message waiting to be sorted into a track. The time is absolute here; Chunk turns it into
// the distance from the previous event.
struct Event {
    Tick at = 0;
    int order = 0; // at one tick: note-offs, then meta events, controls, note-ons
    // Order of arrival, the last tie-breaker: two controls on one tick stay in the order in which
    // they were added, so the later one wins.
    std::size_t seq = 0;
    std::vector<std::uint8_t> bytes; // a channel message, or FF type length data
};

// Collects the events of one track and turns them into a chunk at the end. Chunk sorts the list
// itself, so callers need not add by time, but they do pick `order` for channel messages, which
// decides what happens first within a tick.
class TrackWriter {
  public:
    void Meta(Tick at, std::uint8_t type, const std::vector<std::uint8_t>& data) {
        // A meta event is FF, a type byte, the length of the data as a variable-length number,
        // then the data.
        std::vector<std::uint8_t> b{0xFF, type};
        PutVarLen(b, std::uint32_t(data.size()));
        b.insert(b.end(), data.begin(), data.end());
        Push(at, 1, std::move(b));
    }
    void Text(Tick at, std::uint8_t type, const std::string& text) {
        Meta(at, type, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    void Channel(Tick at, int order, std::vector<std::uint8_t> bytes) {
        Push(at, order, std::move(bytes));
    }

    // The MTrk chunk, ending at `end` (or at the last event, if later).
    std::vector<std::uint8_t> Chunk(Tick end) {
        // std::sort does not promise to keep equal elements in place, so `seq` completes the order
        // and keeps the output the same from run to run.
        std::sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
            if (a.at != b.at) return a.at < b.at;
            if (a.order != b.order) return a.order < b.order;
            return a.seq < b.seq;
        });
        std::vector<std::uint8_t> body;
        Tick now = 0;
        std::uint8_t running = 0;
        for (const Event& e : events_) {
            // The time since the previous event. Because the list is sorted by time, this unsigned
            // subtraction cannot wrap.
            PutVarLen(body, e.at - now);
            now = e.at;
            const std::uint8_t status = e.bytes[0];
            if (status == 0xFF) {
                running = 0; // a meta event ends running status
                body.insert(body.end(), e.bytes.begin(), e.bytes.end());
            } else {
                // Running status: a message with the same status byte as the one before leaves it
                // out. Two notes on channel 0, 90 4A 50 and 90 4E 50, become 90 4A 50 and, after
                // the time, just 4E 50.
                const bool same = status == running;
                running = status;
                body.insert(body.end(), e.bytes.begin() + (same ? 1 : 0), e.bytes.end());
            }
        }
        // The closing event waits until `end`. Taking the larger of the two keeps the unsigned
        // subtraction from wrapping when the last event lies beyond it.
        PutVarLen(body, std::max(end, now) - now);
        // End of track, which the format requires as the last event.
        body.insert(body.end(), {0xFF, 0x2F, 0x00});

        std::vector<std::uint8_t> chunk{'M', 'T', 'r', 'k'};
        // The length counts the events alone, not the eight bytes of tag and length in front of
        // them, so the body has to be finished first.
        PutBig(chunk, std::uint32_t(body.size()), 4);
        chunk.insert(chunk.end(), body.begin(), body.end());
        return chunk;
    }

  private:
    void Push(Tick at, int order, std::vector<std::uint8_t> bytes) {
        // The list's size before the push serves as the arrival number: 0, 1, 2 and so on.
        events_.push_back(Event{at, order, events_.size(), std::move(bytes)});
    }
    std::vector<Event> events_;
};

// Notes of one pitch must not overlap on a channel: a note sounding when the
// same pitch starts again is cut short there; two starting together merge.
std::vector<Note> Untangle(std::vector<Note> notes, Tick end) {
    // Sorting by pitch first brings notes that could collide next to each other. Of those with one
    // start the longest comes first and is the one that survives a merge.
    std::sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) {
        if (a.pitch != b.pitch) return a.pitch < b.pitch;
        if (a.start != b.start) return a.start < b.start;
        return a.length > b.length;
    });
    std::vector<Note> out;
    for (const Note& n : notes) {
        // Skipping these first also keeps `end - note.start` below from wrapping.
        if (n.start >= end) continue;
        Note note = n;
        note.length = std::min<Tick>(note.length, end - note.start);
        if (!out.empty() && out.back().pitch == note.pitch) {
            Note& last = out.back();
            // The note already stored is at least as long, so it stays and takes the louder of the
            // two velocities.
            if (last.start == note.start) {
                last.velocity = std::max(last.velocity, note.velocity);
                continue;
            }
            // Without the cut, the first note's end would fall inside the second and silence it
            // early. A note at 0 lasting 480 ticks that meets the same pitch at 240 is shortened
            // to 240. The starts differ here, so the length stays above zero.
            if (last.start + last.length > note.start) last.length = note.start - last.start;
        }
        out.push_back(note);
    }
    return out;
}

// Writes the header, then the conductor track, then the staves in the order they were added.
// `song` is complete by then: nothing is added to it here.
std::vector<std::uint8_t> WriteMidi(const Song& song) {
    std::vector<std::uint8_t> file{'M', 'T', 'h', 'd'};
    // The header's own data is six bytes: format, number of tracks and ticks per quarter, two
    // bytes each.
    PutBig(file, 6, 4);
    PutBig(file, 1, 2); // format 1: a conductor track, then one track per stave
    PutBig(file, std::uint32_t(song.staves.size() + 1), 2);
    PutBig(file, kTicksPerQuarter, 2);

    // Tempo, time signature, key and markers go into the first track, where a format 1 player
    // looks for what applies to the whole song.
    TrackWriter conductor;
    conductor.Text(0, 0x03, song.title);
    // The closing 8 is the number of thirty-second notes in a quarter, the usual value.
    conductor.Meta(0, 0x58,
                   {std::uint8_t(song.numerator), std::uint8_t(song.denominatorPower),
                    std::uint8_t(song.clocksPerClick), 8});
    for (const Song::Signature& sig : song.signatures)
        conductor.Meta(sig.at, 0x58,
                       {std::uint8_t(sig.numerator), std::uint8_t(sig.denominatorPower),
                        std::uint8_t(sig.clocksPerClick), 8});
    // Flats are negative and travel as a signed byte: three flats, -3, is written as FD. The
    // second byte is 1 for minor.
    for (const auto& [at, key] : song.keys)
        conductor.Meta(at, 0x59,
                       {std::uint8_t(std::int8_t(key.first)), std::uint8_t(key.second ? 1 : 0)});
    // A tempo takes three bytes, highest first: 625000 becomes 09 89 68. The value has to fit 24
    // bits, which holds for tempos from 4 quarters a minute up.
    for (const auto& [at, micros] : song.tempos)
        conductor.Meta(
            at, 0x51,
            {std::uint8_t(micros >> 16), std::uint8_t(micros >> 8), std::uint8_t(micros)});
    for (const auto& [at, text] : song.markers) conductor.Text(at, 0x06, text);
    const std::vector<std::uint8_t> head = conductor.Chunk(song.end);
    file.insert(file.end(), head.begin(), head.end());

    for (const Stave& stave : song.staves) {
        TrackWriter track;
        // The channel shares its byte with the message kind, so just its low four bits may pass.
        const std::uint8_t ch = std::uint8_t(stave.channel & 0x0F);
        track.Text(0, 0x03, stave.name);
        // Controls get order 2 and note-ons 3, so an instrument change at a tick is in force
        // before the notes that start there.
        for (const Control& c : stave.controls) {
            if (c.number < 0)
                track.Channel(c.at, 2, {std::uint8_t(0xC0 | ch), std::uint8_t(c.value)});
            else
                track.Channel(
                    c.at, 2,
                    {std::uint8_t(0xB0 | ch), std::uint8_t(c.number), std::uint8_t(c.value)});
        }
        // Overlaps are resolved per stave. Staves that share a channel are not compared with each
        // other, so keeping them apart is up to the movements.
        for (const Note& n : Untangle(stave.notes, song.end)) {
            const std::uint8_t on = std::uint8_t(0x90 | ch);
            // The start has order 3 and the ending order 0, so when a pitch is repeated without a
            // gap the old note ends first and the new one is not cut off.
            track.Channel(n.start, 3, {on, std::uint8_t(n.pitch), std::uint8_t(n.velocity)});
            // A note-on of velocity 0 ends the note, and keeps running status going.
            track.Channel(n.start + n.length, 0, {on, std::uint8_t(n.pitch), 0});
        }
        const std::vector<std::uint8_t> chunk = track.Chunk(song.end);
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    return file;
}

// --- Pitches, melodies and chords ---------------------------------------------------

std::vector<std::string_view> Words(std::string_view text) {
    // The words are views into `text`, not copies, and hold as long as it does. The space is the
    // one separator; a tab would become part of a word.
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        const std::size_t from = i;
        while (i < text.size() && text[i] != ' ') ++i;
        // Nothing is left when the text ends in spaces, and no empty word is stored.
        if (i > from) words.push_back(text.substr(from, i - from));
    }
    return words;
}

int ParseNumber(std::string_view s) {
    // Plain digits are expected, so a sign or an empty part after a colon is an error and not a
    // zero.
    if (s.empty()) Fail("missing number");
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') Fail("bad number '" + std::string(s) + "'");
        v = v * 10 + (c - '0');
    }
    return v;
}

// A letter with its sharps and flats: semitones above the octave's C (which
// may fall outside 0..11, as for Cb or B#), and how many characters it took.
std::pair<int, std::size_t> Spell(std::string_view s) {
    // Indexed from A, not from C: 'C' - 'A' is 2, where the table has 0.
    static constexpr int kLetters[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (s.empty() || s[0] < 'A' || s[0] > 'G') Fail("bad note '" + std::string(s) + "'");
    int semitones = kLetters[s[0] - 'A'];
    std::size_t i = 1;
    // Signs add up: "Cb" gives -1 and "B#" gives 12, both left unfolded so that ParsePitch can
    // cross into the neighbouring octave. A lower-case b can be read as a flat because note
    // letters have to be capitals.
    for (; i < s.size() && (s[i] == '#' || s[i] == 'b'); ++i) semitones += s[i] == '#' ? 1 : -1;
    return {semitones, i};
}

std::pair<int, std::size_t> ParsePitchClass(std::string_view s) {
    const auto [semitones, used] = Spell(s);
    // In C++ the remainder of a negative number is negative or zero, so 12 is added and the
    // remainder taken again: Cb, -1, becomes 11.
    return {(semitones % 12 + 12) % 12, used};
}

// "C4" is middle C, 60.
int ParsePitch(std::string_view s) {
    const auto [semitones, used] = Spell(s);
    // The octave belongs to the letter, before its signs: F#5 is (5 + 1) · 12 + 6 = 78, and Cb6 is
    // 7 · 12 - 1 = 83, the key of B5.
    const int pitch = (ParseNumber(s.substr(used)) + 1) * 12 + semitones;
    if (pitch < 0 || pitch > 127) Fail("pitch out of range '" + std::string(s) + "'");
    return pitch;
}

// The two lengths the arrangers accent by. In 6/8 they are 1440 and 720 ticks, in 4/4 1920 and
// 480.
struct Meter {
    Tick bar;  // ticks in a bar
    Tick beat; // ticks in a felt beat (a dotted quarter in 6/8)
};

struct LineNote {
    Tick at = 0; // from the start of the line
    Tick length = 0;
    int pitch = 0;
    // The two marks just record what was written; Play turns them into loudness and length.
    bool accent = false;
    bool detached = false;
};

struct Line {
    std::vector<LineNote> notes;
    // Includes rests, also those at the end, so it can reach past the last note.
    Tick length = 0;
};

// "E5:3 r:1 G5:2> | ..." in units; a token without ":n" keeps the last
// length. '>' accents a note, '.' plays it short. Bar lines must fall on bars.
Line ParseLine(std::string_view text, Tick unit, Tick bar) {
    Line line;
    // The length in force until a token names another. It carries over bar lines and rests too.
    Tick units = 1;
    for (std::string_view w : Words(text)) {
        if (w == "|") {
            // Tested at each bar line, so a bar with a wrong sum is caught where it stands and not
            // just at the end of the line.
            if (line.length % bar != 0) Fail("bar line off the bar in '" + std::string(text) + "'");
            continue;
        }
        LineNote n;
        // The marks stand after the length, as in "A5:4>", and have to come off before the colon
        // is looked for, since ParseNumber accepts digits alone.
        while (!w.empty() && (w.back() == '>' || w.back() == '.')) {
            (w.back() == '>' ? n.accent : n.detached) = true;
            w.remove_suffix(1);
        }
        const std::size_t colon = w.find(':');
        if (colon != std::string_view::npos) units = Tick(ParseNumber(w.substr(colon + 1)));
        const std::string_view name = w.substr(0, colon);
        n.at = line.length;
        // With a unit of 240, "E5:3 r:1 G5:2" puts E5 at 0 for 720 ticks and G5 at 960 for 480,
        // and the line is 1440 long, a bar of 6/8.
        n.length = units * unit;
        line.length += n.length;
        // The line has already grown by the rest's length, and a rest does no more than that.
        if (name == "r") continue;
        n.pitch = ParsePitch(name);
        line.notes.push_back(n);
    }
    // The text need not close with a bar line, so the last bar is tested here.
    if (line.length % bar != 0) Fail("line does not fill its bars: '" + std::string(text) + "'");
    return line;
}

// Splits a line at its bar lines, to swap single bars for variations.
std::vector<std::string> Bars(std::string_view text) {
    // One empty bar to begin with; a bar line opens the next. Results count from 0, so bar 4 of a
    // tune is element 3.
    std::vector<std::string> bars(1);
    for (std::string_view w : Words(text)) {
        if (w == "|") {
            bars.emplace_back();
            continue;
        }
        if (!bars.back().empty()) bars.back() += ' ';
        // Tokens are copied as they stand. One without ":n" would take its length from whatever
        // comes before it, so bars meant for swapping have to spell their first length out.
        bars.back() += w;
    }
    return bars;
}

// The reverse of Bars: ParseLine reads the joined text as it would the original and checks the
// swapped bars like the rest.
std::string JoinBars(const std::vector<std::string>& bars) {
    std::string text;
    for (const std::string& b : bars) text += (text.empty() ? "" : " | ") + b;
    return text;
}

// Plays a line: accents on the bar and the beat, a touch louder as it climbs.
void Play(Stave& stave, const Line& line, Tick start, const Meter& meter, int velocity,
          int transpose = 0) {
    for (const LineNote& n : line.notes) {
        int v = velocity;
        // Bar and beat are measured from the start of the line, not of the song, so a line has to
        // be played from the start of a bar for the accents to fall right.
        if (n.at % meter.bar == 0)
            v += 6;
        else if (n.at % meter.beat == 0)
            v += 3;
        if (n.accent) v += 10;
        // Uses the written pitch, before transposing, so a tune played an octave lower keeps the
        // same shape of loud and soft. 74 is neutral: F#5, 78, adds 1, and the limits are -4 and
        // 5.
        v += std::clamp((n.pitch - 74) / 3, -4, 5);
        Tick len = n.length;
        // A detached note sounds for half its time. Others stop a little early, by an eighth of
        // their length but no more than 40 ticks, so repeated notes separate: 240 becomes 210, 720
        // becomes 680.
        if (n.detached)
            len /= 2;
        else
            len -= std::min<Tick>(len / 8, 40);
        stave.Add(start + n.at, len, n.pitch + transpose, v, 3);
    }
}

// A chord without a fixed height: pitch classes 0..11, from which the arrangers pick actual notes
// in their own ranges.
struct Chord {
    int root = 0;
    int bass = 0;               // pitch class of the bass note
    std::vector<int> intervals; // above the root, 0 first

    // Compares pitch classes, so the octave does not matter; the folding makes negative pitches
    // work too.
    bool HasTone(int pitch) const {
        for (int iv : intervals)
            if ((root + iv) % 12 == ((pitch % 12) + 12) % 12) return true;
        return false;
    }
    // Counts the bass of a slash chord as well, which the intervals may not contain: in Cm/Bb the
    // note Bb sounds but is not a chord tone.
    bool Sounds(int pitch) const { return HasTone(pitch) || ((pitch % 12) + 12) % 12 == bass; }
    // The interval of the chord's third (or what stands in for it).
    int Third() const {
        // The order is the preference. 2 comes last, so a chord with an added ninth, 0 2 4 7,
        // yields 4 and not 2, while a sus4 chord yields 5.
        for (int iv : {4, 3, 5, 2})
            if (std::find(intervals.begin(), intervals.end(), iv) != intervals.end()) return iv;
        return 7;
    }
    int Fifth() const {
        // A perfect fifth if there is one, otherwise the diminished one of "dim" and "m7b5". The
        // table in ParseChord gives each chord a 7 or a 6, so the later cases do not arise from
        // it.
        for (int iv : {7, 6, 8})
            if (std::find(intervals.begin(), intervals.end(), iv) != intervals.end()) return iv;
        return 7;
    }
};

// Reads a root, a quality and, after a slash, a bass note. The transposition moves root and bass
// together, so one progression text serves several keys.
Chord ParseChord(std::string_view symbol, int transpose) {
    struct Quality {
        std::string_view suffix;
        std::vector<int> intervals;
    };
    // Suffixes are compared whole, so the order of the rows does not matter and "m7b5" is not
    // taken for "m7". A new quality needs its third and fifth in the list, as Third and Fifth
    // search for them there.
    static const std::vector<Quality> kQualities = {
        {"", {0, 4, 7}},
        {"m", {0, 3, 7}},
        {"7", {0, 4, 7, 10}},
        {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}},
        {"6", {0, 4, 7, 9}},
        {"m6", {0, 3, 7, 9}},
        {"sus4", {0, 5, 7}},
        {"sus2", {0, 2, 7}},
        {"7sus4", {0, 5, 7, 10}},
        {"add9", {0, 2, 4, 7}},
        {"m9", {0, 2, 3, 7, 10}},
        {"maj9", {0, 2, 4, 7, 11}},
        {"dim", {0, 3, 6}},
        {"m7b5", {0, 3, 6, 10}},
    };
    const std::size_t slash = symbol.find('/');
    // Without a slash, `slash` is npos and the whole symbol is taken.
    const std::string_view head = symbol.substr(0, slash);
    const auto [root, used] = ParsePitchClass(head);
    // The root takes its sharps and flats with it, so "Bb7" leaves "7" and not "b7".
    const std::string_view suffix = head.substr(used);
    Chord c;
    // Adding 120 keeps the sum from going negative for transpositions down to -120: Bb, 10, raised
    // by 3 gives 133, which folds to 1.
    c.root = (root + transpose + 120) % 12;
    c.bass = c.root;
    bool known = false;
    for (const Quality& q : kQualities) {
        if (q.suffix == suffix) {
            c.intervals = q.intervals;
            known = true;
        }
    }
    if (!known) Fail("unknown chord '" + std::string(symbol) + "'");
    if (slash != std::string_view::npos) {
        const std::string_view bassName = symbol.substr(slash + 1);
        const auto [bass, bassUsed] = ParsePitchClass(bassName);
        // Nothing may follow the bass name, so a quality written after the slash is an error.
        if (bassUsed != bassName.size()) Fail("bad bass in '" + std::string(symbol) + "'");
        c.bass = (bass + transpose + 120) % 12;
    }
    return c;
}

// A chord with its place in the song. End is the first tick after it, so neighbours share that
// number without overlapping.
struct Span {
    Tick start = 0;
    Tick length = 0;
    Chord chord;
    Tick End() const { return start + length; }
};

using Chart = std::vector<Span>;

// "Dmaj7:6 | Gmaj7:3 A7:3" in units, appended to a chart from `start`.
// Returns where the progression ends.
Tick AddChords(Chart& chart, Tick start, Tick unit, Tick bar, std::string_view text,
               int transpose = 0) {
    Tick at = start;
    for (std::string_view w : Words(text)) {
        if (w == "|") {
            // Measured from `start` and not from 0, so a movement may begin at a tick that is not
            // a multiple of its bar.
            if ((at - start) % bar != 0)
                Fail("bar line off the bar in '" + std::string(text) + "'");
            continue;
        }
        const std::size_t colon = w.find(':');
        // Unlike a note, a chord has to name its length.
        if (colon == std::string_view::npos) Fail("chord without length '" + std::string(w) + "'");
        const Tick length = Tick(ParseNumber(w.substr(colon + 1))) * unit;
        // Spans are appended without sorting, and SpanAt does a binary search on them, so sections
        // have to be added from first to last.
        chart.push_back(Span{at, length, ParseChord(w.substr(0, colon), transpose)});
        at += length;
    }
    // Tests that the bars are full, not how many there are. The composers set the section starts
    // by hand, so a progression a bar too short would leave a chord sounding on into the gap.
    if ((at - start) % bar != 0) Fail("progression does not fill its bars");
    return at;
}

const Span& SpanAt(const Chart& chart, Tick t) {
    if (chart.empty()) Fail("empty chart");
    auto it = std::upper_bound(chart.begin(), chart.end(), t,
                               [](Tick v, const Span& s) { return v < s.start; });
    // upper_bound finds the first chord that starts after t, so the one before it is sounding.
    // Before the first chord the first is returned and past the end the last, which gives a bass
    // step at the end of a chart something to aim at.
    return it == chart.begin() ? chart.front() : *std::prev(it);
}

const Chord& ChordAt(const Chart& chart, Tick t) {
    return SpanAt(chart, t).chord;
}

// A key, for stepwise approach notes: which pitch classes are in the scale.
struct Scale {
    int tonic = 0;
    bool minor = false;
    // Octave and sign are folded away: with tonic 2 and major, C#, 61, is (61 - 2) % 12 = 11 and
    // belongs to the scale.
    bool Has(int pitch) const {
        static constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
        // The natural minor, without a raised seventh.
        static constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
        const int pc = ((pitch - tonic) % 12 + 12) % 12;
        for (int s : minor ? kMinor : kMajor)
            if (s == pc) return true;
        return false;
    }
};

// --- Arrangers ----------------------------------------------------------------------

// The voicing of a chord nearest the previous one: `count` notes within
// lo..hi that keep the third and the colour tones, double the root or fifth
// rather than the rest, avoid seconds packed together and muddy low thirds,
// and move the voices as little as they can.
std::vector<int> Voice(const Chord& chord, const std::vector<int>& previous, std::size_t count,
                       int lo, int hi) {
    // Chord tones of the range, lowest first. HasTone ignores the bass of a slash chord, so a bass
    // foreign to the chord does not get in.
    std::vector<int> pool;
    for (int p = lo; p <= hi; ++p)
        if (chord.HasTone(p)) pool.push_back(p);
    // With too few tones no choice of `count` notes exists and the result would be empty, yet
    // callers read its elements by index.
    if (pool.size() < count) Fail("range too small to voice a chord");

    // Adds up faults, so the lowest score wins. The notes arrive in rising order, which the gap
    // rules below depend on.
    auto score = [&](const std::vector<int>& v) {
        int s = 0;
        for (int iv : chord.intervals) {
            const int pc = (chord.root + iv) % 12;
            bool present = false;
            for (int p : v) present = present || p % 12 == pc;
            // A missing root costs 8 and a missing fifth 4, the third or a colour tone 100. When
            // three voices have to share a four-note chord, the fifth is the cheapest to leave
            // out.
            if (!present) s += iv == 0 ? 8 : iv == chord.Fifth() ? 4 : 100;
        }
        for (std::size_t i = 0; i < v.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                // Looks at pairs of voices on one pitch class. A doubled root costs 3, a doubled
                // fifth 5, another tone 14. Three voices on one pitch class make three pairs and
                // pay three times.
                if (v[i] % 12 != v[j] % 12) continue;
                const int iv = ((v[i] - chord.root) % 12 + 12) % 12;
                s += iv == 0 ? 3 : iv == chord.Fifth() ? 5 : 14;
            }
        }
        for (std::size_t i = 1; i < v.size(); ++i) {
            const int gap = v[i] - v[i - 1];
            // A semitone between neighbours costs 20, a whole tone 3; wider gaps are free here.
            if (gap == 1)
                s += 20;
            else if (gap == 2)
                s += 3;
            // When the lower note is under 53, a gap of less than five semitones costs 8 more,
            // which pushes low voices apart: 50 and 54 pay, 50 and 57 do not.
            if (v[i - 1] < 53 && gap < 5) s += 8;
        }
        // Voices are matched by position, lowest to lowest, and a semitone of movement costs 1.
        // Without a previous voicing of the same size the notes are drawn to the middle instead:
        // for 50..71 the outer two should add up to 121.
        if (previous.size() == v.size()) {
            for (std::size_t i = 0; i < v.size(); ++i) s += std::abs(v[i] - previous[i]);
        } else {
            s += std::abs((v.front() + v.back()) - (lo + hi));
        }
        return s;
    };

    std::vector<int> best, current;
    int bestScore = INT_MAX;
    // Tries the combinations of `count` notes from the pool, each in rising order. The number
    // grows quickly with the range; those in use span less than two octaves and ask for three or
    // four notes.
    std::function<void(std::size_t)> choose = [&](std::size_t from) {
        if (current.size() == count) {
            const int s = score(current);
            // Strictly less, so of equal scores the one found first stays, and the same input
            // gives the same voicing.
            if (s < bestScore) {
                bestScore = s;
                best = current;
            }
            return;
        }
        // Stops where too few notes are left to complete a choice. A note is put on, the rest are
        // chosen from those above it, and the note is taken off again.
        for (std::size_t i = from; i + (count - current.size()) <= pool.size(); ++i) {
            current.push_back(pool[i]);
            choose(i + 1);
            current.pop_back();
        }
    };
    choose(0);
    return best;
}

// The bass note of a chord from `lo` up, then its tones upward from a fifth
// above: an open spread for harp and the like.
std::vector<int> Spread(const Chord& chord, int lo, std::size_t count) {
    // The lowest note at or above `lo` on the bass's pitch class. For Dmaj7 from 43 that is 50,
    // and the chord tones from 57 up follow: 50, 57, 61, 62, 66, 69, 73 for a count of 7.
    std::vector<int> tones{lo + ((chord.bass - lo) % 12 + 12) % 12};
    for (int p = tones[0] + 7; tones.size() < count && p <= 127; ++p)
        if (chord.HasTone(p)) tones.push_back(p);
    // Can hold fewer than `count` notes when 127 is reached first, but has at least the bass.
    return tones;
}

// The spans of a chart that touch from..to, clipped to it.
Chart Window(const Chart& chart, Tick from, Tick to) {
    Chart out;
    for (const Span& s : chart) {
        // A chord that starts before `from` begins at it, one that runs past `to` ends there, and
        // one outside leaves a >= b and is dropped. So the spans handed on have a positive length.
        const Tick a = std::max(s.start, from), b = std::min(s.End(), to);
        if (a < b) out.push_back(Span{a, b - a, s.chord});
    }
    return out;
}

// Sustained chords, voice-led; tones common to two chords are held over.
void Pad(Stave& stave, const Chart& chart, Tick from, Tick to, std::size_t count, int lo, int hi,
         int velocity, std::vector<int>* carry = nullptr) {
    // `carry` links sections: its voicing is the starting point here, and the last one goes back
    // into it. Just the pitches cross over, so at a section's start the notes are struck anew even
    // where they stay the same.
    std::vector<int> previous = carry ? *carry : std::vector<int>{};
    std::vector<std::size_t> sounding; // indices into stave.notes of the last chord
    for (const Span& s : Window(chart, from, to)) {
        const std::vector<int> voicing = Voice(s.chord, previous, count, lo, hi);
        // Indices and not pointers, since Add can make the vector of notes move.
        std::vector<std::size_t> now;
        for (int p : voicing) {
            bool held = false;
            for (std::size_t i : sounding) {
                Note& n = stave.notes[i];
                // A common tone is lengthened instead of struck again, provided it ends exactly
                // where this chord begins.
                if (n.pitch == p && n.start + n.length == s.start) {
                    n.length += s.length;
                    now.push_back(i);
                    held = true;
                    break;
                }
            }
            if (!held) {
                stave.Add(s.start, s.length, p, velocity, 3);
                // The new note is the last one: Window gives positive lengths, so Add has not
                // skipped it.
                now.push_back(stave.notes.size() - 1);
            }
        }
        sounding = now;
        previous = voicing;
    }
    if (carry) *carry = previous;
}

using ToneSource = std::function<std::vector<int>(const Chord&)>;

// One pattern character per step from `from`: a digit picks a tone of the
// chord sounding at that step (counted from the bottom), '.' rests. Notes
// ring for `ring` ticks but are damped when the chord changes.
void Arpeggiate(Stave& stave, const Chart& chart, Tick from, Tick to, const Meter& meter, Tick step,
                std::string_view pattern, const ToneSource& tones, Tick ring, int velocity) {
    std::vector<int> current;
    const Chord* last = nullptr;
    std::size_t k = 0;
    for (Tick t = from; t < to; t += step, ++k) {
        // Steps are counted from `from` and the pattern wraps round by itself. It lines up with
        // the bars when its length fits them, as eight eighths or sixteen sixteenths do in 4/4.
        const char c = pattern[k % pattern.size()];
        const Span& span = SpanAt(chart, t);
        const Chord& chord = span.chord;
        // Compares addresses, so a new span counts as a new chord even if it is spelt like the
        // last. `tones` then runs once per span and not once per note, which matters to sources
        // that remember their last voicing. A rest on the change does not hold it back, as rests
        // are skipped further down.
        if (&chord != last) {
            current = tones(chord);
            last = &chord;
        }
        if (c == '.') continue;
        if (c < '0' || c > '9') Fail("bad arpeggio pattern");
        // A digit above the highest tone takes the highest. The source has to return at least one
        // tone.
        const std::size_t index = std::min<std::size_t>(std::size_t(c - '0'), current.size() - 1);
        int v = velocity;
        if ((t - from) % meter.bar == 0)
            v += 6;
        else if ((t - from) % meter.beat == 0)
            v += 3;
        // A note may ring until its chord ends, but has at least its own step and does not pass
        // `to`. In the title `ring` is 720: in a bar of one chord the first eighth gets 720 ticks,
        // and the last, at 1200 of 1440, gets 240.
        const Tick stop = std::min(to, std::max(span.End(), t + step));
        stave.Add(t, std::min(ring, stop - t), current[index], v, 4);
    }
}

// A bass line from a one-bar pattern in units, repeated: R the chord's bass,
// O its octave, 5 the fifth and 3 the third above it, A a scale step leading
// into the next chord (or the fifth if the chord stays), r a rest.
void BassLine(Stave& stave, const Chart& chart, Tick from, Tick to, const Meter& meter, Tick unit,
              std::string_view pattern, int lo, int velocity, const Scale& scale) {
    struct Step {
        char degree;
        Tick at, length;
    };
    std::vector<Step> steps;
    Tick at = 0;
    for (std::string_view w : Words(pattern)) {
        const std::size_t colon = w.find(':');
        // The degree is a single character, so the colon has to be the second.
        if (colon != 1) Fail("bad bass step '" + std::string(w) + "'");
        const Tick length = Tick(ParseNumber(w.substr(2))) * unit;
        steps.push_back(Step{w[0], at, length});
        at += length;
    }
    if (at != meter.bar) Fail("bass pattern is not one bar");

    // Places the bass in the octave from `lo` to lo + 11. From 31, a D lands on 38.
    auto bassOf = [lo](const Chord& c) { return lo + ((c.bass - lo) % 12 + 12) % 12; };
    // The first match strictly above the bass, 1 to 12 semitones up. `pc` has to be within 0..11,
    // or the loop would not find it.
    auto above = [](int bass, int pc) {
        int p = bass + 1;
        while (p % 12 != pc) ++p;
        return p;
    };
    for (Tick bar = from; bar < to; bar += meter.bar) {
        for (const Step& s : steps) {
            const Tick t = bar + s.at;
            // A step is judged by where it starts, so one that begins before `to` keeps its full
            // length.
            if (t >= to || s.degree == 'r') continue;
            const Chord& c = ChordAt(chart, t);
            const int bass = bassOf(c);
            int pitch = bass;
            switch (s.degree) {
            case 'R':
                break;
            case 'O':
                pitch = bass + 12;
                break;
            case '5':
                // The fifth is that of the chord's root, set above whatever the bass plays: in G/B
                // the bass is B and the fifth is the D above it.
                pitch = above(bass, (c.root + c.Fifth()) % 12);
                break;
            case '3':
                pitch = above(bass, (c.root + c.Third()) % 12);
                break;
            case 'A': {
                // Looks at the chord in force when this step ends, so the letter A belongs on the
                // last step before a change.
                const Chord& next = ChordAt(chart, t + s.length);
                const int target = bassOf(next);
                if (next.bass == c.bass) {
                    pitch = above(bass, (c.root + c.Fifth()) % 12);
                } else {
                    // Approaches the target from the semitone below if the scale has it, otherwise
                    // from a whole tone below. In D major, D on 38 is reached from 37. If that
                    // falls under `lo`, the step comes from above: G on 31 would need 30, so 33 is
                    // played, as 32 is not in the scale.
                    pitch = scale.Has(target - 1) ? target - 1 : target - 2;
                    if (pitch < lo) pitch = scale.Has(target + 1) ? target + 1 : target + 2;
                }
                break;
            }
            default:
                Fail("bad bass degree");
            }
            int v = velocity;
            if (s.at == 0)
                v += 6;
            else if (s.at % meter.beat == 0)
                v += 2;
            // A small gap before the next note: a sixth of the length, at most 50 ticks, so 480
            // becomes 430.
            stave.Add(t, s.length - std::min<Tick>(s.length / 6, 50), pitch, v, 4);
        }
    }
}

// Chord hits from a one-bar rhythm in units ("r:2 x:2 X:2 ..."): x plays
// the voiced chord, X plays it accented; each hit lasts `hold` ticks.
void Comp(Stave& stave, const Chart& chart, Tick from, Tick to, const Meter& meter, Tick unit,
          std::string_view rhythm, std::size_t count, int lo, int hi, int velocity, Tick hold) {
    std::vector<std::pair<char, Tick>> hits;
    Tick at = 0;
    for (std::string_view w : Words(rhythm)) {
        if (w.size() < 3 || w[1] != ':') Fail("bad rhythm step");
        // The hit remembers where it starts. Its written length just moves the next one along,
        // since `hold` sets how long it sounds.
        hits.emplace_back(w[0], at);
        at += Tick(ParseNumber(w.substr(2))) * unit;
    }
    if (at != meter.bar) Fail("chord rhythm is not one bar");
    // Kept from bar to bar, so the hits lead on from one another. It starts empty on each call,
    // and a new section begins again from the middle of its range.
    std::vector<int> previous;
    for (Tick bar = from; bar < to; bar += meter.bar) {
        for (const auto& [kind, offset] : hits) {
            const Tick t = bar + offset;
            if (t >= to || kind == 'r') continue;
            const std::vector<int> v = Voice(ChordAt(chart, t), previous, count, lo, hi);
            previous = v;
            for (int p : v)
                stave.Add(t, std::min(hold, to - t), p, velocity + (kind == 'X' ? 12 : 0), 4);
        }
    }
}

// A drum groove: rows of steps across one bar ('X' accent, 'x' normal,
// 'o' soft, 'g' ghost, '.' nothing), played for `bars` bars while the
// velocity moves from `v0` to `v1`.
struct DrumRow {
    int key;
    // A view, so the text has to outlive the row; the callers use string literals.
    std::string_view steps;
};

void Groove(Stave& stave, Tick from, int bars, const Meter& meter,
            std::initializer_list<DrumRow> rows, int v0, int v1) {
    const Tick total = Tick(bars) * meter.bar;
    for (int b = 0; b < bars; ++b) {
        const Tick bar = from + Tick(b) * meter.bar;
        for (const DrumRow& row : rows) {
            // The row's own length sets its grid: 16 characters in a 4/4 bar are 120 ticks apart,
            // 6 in a 6/8 bar 240. Rows of one groove may differ. The length must not be 0 and
            // should divide the bar evenly, or the row ends early.
            const Tick step = meter.bar / Tick(row.steps.size());
            for (std::size_t i = 0; i < row.steps.size(); ++i) {
                const char c = row.steps[i];
                if (c == '.') continue;
                const Tick t = bar + Tick(i) * step;
                // The base velocity by position within the groove, in whole numbers. From 40 to 44
                // over 16 bars it rises by 1 every four bars and ends on 43, since no step falls
                // on the very end.
                int v = v0 + (v1 - v0) * int(t - from) / int(total);
                switch (c) {
                case 'X':
                    v += 18;
                    break;
                case 'x':
                    break;
                case 'o':
                    v -= 16;
                    break;
                case 'g':
                    v -= 30;
                    break;
                default:
                    Fail("bad drum step");
                }
                stave.Add(t, std::min<Tick>(step, 120), row.key, v, 4);
            }
        }
    }
}

// A second voice under a melody: the chord tone a third or fourth below, or
// failing that a scale third that does not rub against the chord.
Line HarmonyBelow(const Line& melody, const Chart& chart, Tick start, const Scale& scale,
                  int transpose) {
    Line out;
    out.length = melody.length;
    for (const LineNote& n : melody.notes) {
        // The pitch as it will sound. The chart holds sounding chords too, so the search has to
        // work at that height.
        const int top = n.pitch + transpose;
        const Chord& c = ChordAt(chart, start + n.at);
        auto rubs = [&c](int p) { return c.Sounds(p - 1) || c.Sounds(p + 1); };
        int below = -1;
        // Looks three, four, then five semitones down and takes the first chord note: below B5,
        // 83, over G major, 80 fails and G5, 79, is taken.
        for (int p = top - 3; p >= top - 5 && below < 0; --p)
            if (c.Sounds(p)) below = p;
        for (int p = top - 3; p >= top - 4 && below < 0; --p)
            if (scale.Has(p) && !rubs(p)) below = p;
        if (below < 0) {
            // Last resort: on down until a chord note turns up, which happens within an octave
            // because a chord has at least its root.
            below = top - 3;
            while (!c.Sounds(below)) --below;
        }
        LineNote h = n;
        // Back to written pitch, since Play adds the transposition again. Start, length and marks
        // come from the melody note, so the two voices move together.
        h.pitch = below - transpose;
        out.notes.push_back(h);
    }
    return out;
}

// --- The title theme ----------------------------------------------------------------
//
// "Moonlit Lagoon": 6/8, D major, a dotted quarter at 64. Intro (4 bars),
// A (16, flute), A (16, cello with flute answers), B (16, B minor, clarinet
// then flute), C (16, G major, clarinet then flute over harp), a link (4,
// the intro's bells again), A (16, flute over cello, a higher close), coda
// (8, slowing) and a last chord left to ring.

constexpr std::string_view kTitleIntroChords = "Dmaj7:6 | Gmaj7:6 | Dmaj7:6 | Asus4:3 A:3";

// Lengths are in eighths, six to a bar. The sixteen bars match the section starts in
// ComposeTitleTheme, so a change of length here has to be made there too. Three rounds use this
// text.
constexpr std::string_view kTitleVerseChords = "Dmaj7:6 | Gmaj7:6 | Dmaj7:6 | Asus4:3 A:3 | "
                                               "Bm7:6 | G:6 | Em7:6 | A7:6 | "
                                               "Dmaj7:6 | Gmaj7:6 | F#m7:6 | Bm7:6 | "
                                               "Em7:6 | Gm6:6 | D/A:3 A7:3 | D:6";

constexpr std::string_view kTitleBridgeChords = "Bm:6 | Bm/A:6 | G:6 | F#sus4:3 F#:3 | "
                                                "Bm:6 | Em7:6 | A:6 | Dmaj7:6 | "
                                                "Gmaj7:6 | F#m7:6 | Em7:6 | Bm7:6 | "
                                                "G:6 | Em7:6 | Asus4:6 | A7:6";

constexpr std::string_view kTitleEpisodeChords = "Gmaj7:6 | Em7:6 | Am7:6 | D7:6 | "
                                                 "Bm7:6 | Em7:6 | Am7:6 | Dsus4:3 D:3 | "
                                                 "Gmaj7:6 | E7:6 | Am7:6 | Cm6:6 | "
                                                 "Gmaj7:6 | Em7:6 | A7:6 | Asus4:3 A7:3";

// Eight bars, the first half of the episode; the line after it supplies the second half and is
// played from eight bars further on.
constexpr std::string_view kTitleEpisodeLow =
    "B4:3 D5:1 F#5:2 | G5:4 E5:2 | C5:3 E5:1 A5:2 | F#5:5 r:1 | "
    "D5:3 F#5:1 A5:2 | B5:4 G5:2 | A5:2 G5:1 E5:2 C5:1 | D5:3 F#5:3";

constexpr std::string_view kTitleEpisodeHigh =
    "G5:3 B5:1 D6:2 | G#5:4 B5:2 | C6:3 B5:1 A5:2 | A5:3 G5:1 Eb5:2 | "
    "F#5:3 G5:1 B5:2 | D6:4 B5:2 | C#6:2 B5:1 A5:2 G5:1 | D5:3 C#5:3";

// Harp answers in the episode's held bars.
constexpr std::string_view kTitleEpisodeBells =
    "r:6 | r:6 | r:6 | r:1 A5:1 C6:1 D6:3 | r:6 | r:6 | r:6 | r:6 | "
    "r:6 | r:6 | r:6 | r:3 C6:1 Eb6:1 G6:1 | r:6 | r:6 | r:6 | r:3 E6:1 C#6:1 A5:1";

// Seven bars of chords and then one D held for three. The section starts at bar 88, so the D
// begins at bar 95, where the closing chord is rolled.
constexpr std::string_view kTitleCodaChords =
    "Gmaj7:6 | Gm6:6 | Dmaj7:6 | Dmaj7:6 | Gmaj7:6 | Gm6:6 | Dadd9:6 | D:18";

constexpr std::string_view kTitleTune =
    "F#5:3 E5:1 F#5:1 A5:1 | B5:4 A5:1 G5:1 | F#5:3 A5:2 F#5:1 | E5:5 r:1 | "
    "D5:1 F#5:1 B5:1 A5:2 F#5:1 | G5:3 E5:2 D5:1 | E5:2 G5:1 B5:2 A5:1 | A5:3 G5:2 E5:1 | "
    "F#5:3 E5:1 F#5:1 A5:1 | D6:4 B5:1 A5:1 | A5:3 C#6:2 A5:1 | B5:4 A5:1 F#5:1 | "
    "G5:2 A5:1 B5:3 | Bb5:4 A5:1 G5:1 | F#5:3 E5:3 | D5:6";

// The last time round the tune climbs to the upper D.
constexpr std::string_view kTitleTuneClose = "F#5:2 A5:1 E6:2 C#6:1 | D6:6";

// Little figures in the bars where the tune holds still.
constexpr std::string_view kTitleAnswers =
    "r:6 | r:6 | r:6 | r:1 E6:1 D6:1 C#6:3 | r:6 | r:6 | r:6 | r:3 E6:1 C#6:1 A5:1 | "
    "r:6 | r:6 | r:6 | r:4 D6:1 F#6:1 | r:6 | r:6 | r:6 | r:3 A5:1 D6:1 F#6:1";

// Played twice: at the opening and, an octave lower, at the link.
constexpr std::string_view kTitleIntroBells =
    "F#6:3 E6:1 F#6:1 A6:1 | B6:6 | r:6 | r:3 E6:1 D6:1 C#6:1";

constexpr std::string_view kTitleBridgeLow =
    "B4:2 C#5:1 D5:3 | F#5:2 E5:1 D5:3 | B4:2 D5:1 G5:3 | F#5:2 E5:1 C#5:3 | "
    "B4:1 D5:1 F#5:1 B5:3 | G5:2 F#5:1 E5:3 | C#5:2 D5:1 E5:3 | F#5:5 r:1";

constexpr std::string_view kTitleBridgeHigh =
    "B5:4 A5:1 G5:1 | A5:3 E5:3 | G5:2 F#5:1 E5:2 D5:1 | D5:3 F#5:3 | "
    "G5:2 A5:1 B5:3 | D6:3 B5:2 G5:1 | E5:3 D5:3 | C#5:3 E5:2 G5:1";

// The final D5 falls on the bar where the last chord is rolled.
constexpr std::string_view kTitleCodaTune =
    "D6:3 B5:3 | Bb5:3 G5:3 | A5:6 | r:6 | D6:3 B5:2 A5:1 | Bb5:4 A5:1 G5:1 | F#5:3 E5:3 | D5:6";

constexpr std::string_view kTitleCodaBells =
    "r:6 | r:6 | r:6 | r:3 A6:1 F#6:1 C#6:1 | r:6 | r:6 | r:6 | r:3 D6:1 F#6:1 A6:1";

} // namespace

// Sets out the sections, fills a chart with the chords, adds the staves and then lets the
// arrangers write their passages. The chart has to be complete first, as they look chords up in it
// by tick, and voicings carried between sections depend on the order of the calls.
std::vector<std::uint8_t> ComposeTitleTheme() {
    const Meter m{6 * kTicksPerQuarter / 2, 3 * kTicksPerQuarter / 2}; // 6/8, felt in two
    const Tick u = kTicksPerQuarter / 2;                               // an eighth
    auto bar = [&](int n) { return Tick(n) * m.bar; };
    // Section starts counted in bars. The gaps have to equal the lengths of the texts played
    // there: A2 runs from 20 to 36, the sixteen bars of the verse. `hush`, a bar before the end,
    // is where the held notes let go.
    const Tick intro = 0, a1 = bar(4), a2 = bar(20), b = bar(36), c = bar(52), link = bar(68),
               a3 = bar(72), coda = bar(88), last = bar(95), hush = bar(97), end = bar(98);

    Song song;
    song.title = "Moonlit Lagoon";
    song.numerator = 6;
    song.denominatorPower = 3;
    // 36 MIDI clocks are a dotted quarter, so the metronome clicks twice a bar.
    song.clocksPerClick = 36;
    song.end = end;
    song.Key(0, 2, false);
    song.Key(b, 2, true);
    song.Key(c, 1, false);
    song.Key(link, 2, false);
    // Tempo counts quarters: 96 of them take as long as 64 dotted quarters, the beat that is felt.
    song.Tempo(0, 96);
    // Slowing through the second half of the coda.
    const int kRitardando[] = {90, 84, 78, 72};
    // Bars 92 to 95, one slower value per bar.
    for (int i = 0; i < 4; ++i) song.Tempo(bar(92 + i), kRitardando[i]);
    song.Mark(intro, "Intro");
    song.Mark(a1, "A");
    song.Mark(a2, "A2");
    song.Mark(b, "B");
    song.Mark(c, "C");
    song.Mark(link, "Link");
    song.Mark(a3, "A3");
    song.Mark(coda, "Coda");

    Chart chart;
    AddChords(chart, intro, u, m.bar, kTitleIntroChords);
    AddChords(chart, a1, u, m.bar, kTitleVerseChords);
    AddChords(chart, a2, u, m.bar, kTitleVerseChords);
    AddChords(chart, b, u, m.bar, kTitleBridgeChords);
    AddChords(chart, c, u, m.bar, kTitleEpisodeChords);
    AddChords(chart, link, u, m.bar, kTitleIntroChords);
    AddChords(chart, a3, u, m.bar, kTitleVerseChords);
    AddChords(chart, coda, u, m.bar, kTitleCodaChords);

    Stave& flute = song.AddStave("Flute", 0, gm::kFlute, {103, 70, 70, 0});
    Stave& clarinet = song.AddStave("Clarinet", 1, gm::kClarinet, {108, 56, 70, 0});
    Stave& cello = song.AddStave("Cello", 7, gm::kCello, {116, 80, 70, 0});
    Stave& celesta = song.AddStave("Celesta", 2, gm::kCelesta, {120, 96, 90, 0});
    Stave& harp = song.AddStave("Harp", 3, gm::kHarp, {93, 36, 80, 0});
    Stave& pad = song.AddStave("Warm Pad", 4, gm::kWarmPad, {57, 64, 90, 60});
    Stave& strings = song.AddStave("Strings", 5, gm::kSlowStrings, {81, 92, 80, 30});
    Stave& bass = song.AddStave("Fretless Bass", 6, gm::kFretlessBass, {105, 60, 50, 0});
    Stave& drums = song.AddStave("Percussion", kDrumChannel, 0, {120, 64, 70, 0});

    const Line tune = ParseLine(kTitleTune, u, m.bar);
    std::vector<std::string> closing = Bars(kTitleTune);
    const std::vector<std::string> close = Bars(kTitleTuneClose);
    // Elements 14 and 15 are the tune's last two bars; the replacement text holds exactly two.
    closing[14] = close[0];
    closing[15] = close[1];
    const Line tuneLast = ParseLine(JoinBars(closing), u, m.bar);
    const Line answers = ParseLine(kTitleAnswers, u, m.bar);

    // Melody.
    Play(celesta, ParseLine(kTitleIntroBells, u, m.bar), intro, m, 56);
    Play(flute, tune, a1, m, 72);
    Play(celesta, answers, a1, m, 60);
    Play(cello, tune, a2, m, 74, -12);
    Play(flute, answers, a2, m, 62, -12);
    Play(clarinet, ParseLine(kTitleBridgeLow, u, m.bar), b, m, 74);
    // In this function `bar` counts from tick 0, so bar(8) can also serve as a plain length of
    // eight bars.
    Play(flute, ParseLine(kTitleBridgeHigh, u, m.bar), b + bar(8), m, 74);
    Play(clarinet, ParseLine(kTitleEpisodeLow, u, m.bar), c, m, 72);
    Play(flute, ParseLine(kTitleEpisodeHigh, u, m.bar), c + bar(8), m, 76);
    Play(celesta, ParseLine(kTitleEpisodeBells, u, m.bar), c, m, 54);
    Play(celesta, ParseLine(kTitleIntroBells, u, m.bar), link, m, 52, -12);
    Play(flute, tuneLast, a3, m, 80);
    Play(cello, tuneLast, a3, m, 64, -12);
    Play(celesta, answers, a3, m, 62);
    Play(flute, ParseLine(kTitleCodaTune, u, m.bar), coda, m, 64);
    Play(celesta, ParseLine(kTitleCodaBells, u, m.bar), coda, m, 52);

    // Harmony: a warm pad throughout, strings filling in from the B section.
    std::vector<int> padVoices;
    // One voicing list runs through these calls, so the pad moves smoothly from section to section
    // while the loudness changes. They have to stay in time order for that.
    Pad(pad, chart, intro, a1, 4, 50, 71, 44, &padVoices);
    Pad(pad, chart, a1, a2, 4, 50, 71, 50, &padVoices);
    Pad(pad, chart, a2, b, 4, 50, 71, 54, &padVoices);
    Pad(pad, chart, b, c, 4, 50, 71, 56, &padVoices);
    Pad(pad, chart, c, link, 4, 50, 71, 52, &padVoices);
    Pad(pad, chart, link, a3, 4, 50, 71, 46, &padVoices);
    Pad(pad, chart, a3, coda, 4, 50, 71, 58, &padVoices);
    // Stops at `hush`, which cuts the three-bar D chord after its second bar.
    Pad(pad, chart, coda, hush, 4, 50, 71, 50, &padVoices);
    pad.Swell(intro, bar(2), 70, 127, u);
    pad.Swell(last, hush, 127, 24, u);
    std::vector<int> stringVoices;
    // The strings rest from the link to the coda, bars 68 to 88, and pick up there from the
    // voicing they left.
    Pad(strings, chart, b, link, 3, 55, 69, 56, &stringVoices);
    Pad(strings, chart, coda, hush, 3, 55, 69, 48, &stringVoices);
    strings.Swell(b, b + bar(2), 80, 127, u);
    strings.Swell(last, hush, 127, 24, u);

    // Harp arpeggios, open and ringing, a new shape in each section.
    const ToneSource harpTones = [](const Chord& c) { return Spread(c, 43, 7); };
    // Six digits fill a bar of eighths. A note may ring for three of them, so up to three overlap
    // within a chord.
    Arpeggiate(harp, chart, intro, a1, m, u, "013454", harpTones, 3 * u, 46);
    Arpeggiate(harp, chart, a1, a2, m, u, "013454", harpTones, 3 * u, 50);
    Arpeggiate(harp, chart, a2, b, m, u, "013543", harpTones, 3 * u, 52);
    Arpeggiate(harp, chart, b, c, m, u, "012345", harpTones, 3 * u, 50);
    Arpeggiate(harp, chart, c, link, m, u, "024531", harpTones, 3 * u, 52);
    Arpeggiate(harp, chart, link, a3, m, u, "013454", harpTones, 3 * u, 44);
    Arpeggiate(harp, chart, a3, coda, m, u, "013454", harpTones, 3 * u, 54);
    Arpeggiate(harp, chart, coda, last, m, u, "013454", harpTones, 3 * u, 46);
    // The last chord rolled upward and left to ring; everything has let go a
    // bar before the end, so the reverb tail is heard before the piece stops.
    const std::vector<int> roll = Spread(ChordAt(chart, last), 38, 8);
    // Eight notes, 60 ticks apart, each a little softer. The delay is taken off the length, so
    // they start in turn and stop together at `hush`.
    for (std::size_t i = 0; i < roll.size(); ++i)
        harp.Add(last + Tick(i) * 60, hush - last - Tick(i) * 60, roll[i], 52 - int(i), 2);

    // Bass: long notes, moving more as the piece grows.
    const Scale dMajor{2, false};
    BassLine(bass, chart, intro, a1, m, u, "R:6", 31, 56, dMajor);
    BassLine(bass, chart, a1, a2, m, u, "R:6", 31, 62, dMajor);
    BassLine(bass, chart, a2, b, m, u, "R:4 5:2", 31, 66, dMajor);
    BassLine(bass, chart, b, c, m, u, "R:3 5:2 O:1", 31, 66, dMajor);
    BassLine(bass, chart, c, link, m, u, "R:3 3:2 5:1", 31, 64, Scale{7, false});
    BassLine(bass, chart, link, a3, m, u, "R:6", 31, 58, dMajor);
    BassLine(bass, chart, a3, coda, m, u, "R:4 5:2", 31, 70, dMajor);
    BassLine(bass, chart, coda, last, m, u, "R:6", 31, 58, dMajor);
    // 38 is the D that BassLine would choose from 31, held here under the rolled chord.
    bass.Add(last, hush - last, 38, 56);
    bass.Swell(last, hush, 127, 50, u);

    // Gentle percussion: a triangle at the phrase starts, then a shaker and
    // a soft heartbeat.
    for (Tick t = a1; t < coda; t += bar(4))
        drums.Add(t, u, gm::kOpenTriangle, t == a1 ? 44 : 34, 3);
    // The loop stops before the coda, so the stroke there is added by hand.
    drums.Add(coda, u, gm::kOpenTriangle, 40);
    drums.Add(last, u, gm::kOpenTriangle, 36);
    Groove(drums, a2, 16, m, {{gm::kShaker, "xooxoo"}, {gm::kKick, "x....."}}, 40, 44);
    Groove(drums, b, 16, m,
           {{gm::kShaker, "xooxoo"}, {gm::kKick, "x....."}, {gm::kSideStick, "...o.."}}, 42, 46);
    Groove(drums, c, 16, m, {{gm::kShaker, "x.ox.o"}, {gm::kLowConga, "x..o.."}}, 40, 44);
    Groove(drums, a3, 16, m,
           {{gm::kShaker, "xooxoo"},
            {gm::kKick, "x..o.."},
            {gm::kSideStick, "...x.."},
            {gm::kLowConga, ".....g"}},
           46, 50);
    // The first four bars of the coda, growing softer because v1 is below v0. The shaker is gone
    // by the time the tempo starts to fall at bar 92.
    Groove(drums, coda, 4, m, {{gm::kShaker, "xooxoo"}}, 42, 32);

    return WriteMidi(song);
}

namespace {

// --- The game theme -----------------------------------------------------------------
//
// "Coral Chase": 4/4, G major, 132 to the quarter. Intro (4 bars), A (16,
// steel drums), B (16, flute), A' (16, steel drums with a flute third below
// in its second half), bridge (12, E minor, half time then building), A''
// (16, up a tone in A major, both leads) and an ending (4).

constexpr std::string_view kGameIntroChords = "G:16 | Em7:16 | Cmaj7:16 | D:16";

// Lengths are in sixteenths, sixteen to a bar. Two movements share this text: it is played as
// written and 2, 3 and 5 semitones higher, so an edit is heard in each of those places.
constexpr std::string_view kGameVerseChords = "G:16 | Bm:16 | C:16 | D:16 | "
                                              "G:16 | Bm:16 | C:16 | Am7:8 D:8 | "
                                              "Em:16 | Bm:16 | C:16 | G/B:16 | "
                                              "Am7:16 | D:16 | G:16 | G:8 D7:8";

// Shared with Homecoming, which plays it 3 semitones up.
constexpr std::string_view kGameChorusChords = "Cmaj7:16 | D:16 | Bm7:16 | Em7:16 | "
                                               "C:16 | D:16 | G/B:16 | E7:16 | "
                                               "Am7:16 | Bm7:16 | Cmaj7:16 | D:16 | "
                                               "Eb:16 | F:16 | G:16 | D7:16";

// Twelve bars: eight for the quiet part and four for the build. The closing E7 is the dominant of
// the A major that follows.
constexpr std::string_view kGameBridgeChords = "Em:16 | Cmaj7:16 | Am7:16 | B7:16 | "
                                               "Em:16 | Cmaj7:16 | Am7:16 | D:16 | "
                                               "C:16 | D:16 | Esus4:16 | E7:16";

// Written at the pitch where it sounds, unlike the round before it, which is raised by
// transposition.
constexpr std::string_view kGameEndingChords = "F:16 | G:16 | A:16 | A:16";

// The steel drums play it in the first movement, horn and steel drums in the last. Single bars are
// swapped in it by number (elements 3, 11 and 15), so its bar lines must keep their places.
constexpr std::string_view kGameTune = "D5:3 B4:3 D5:2 G5:6 E5:2 | D5:3 F#5:3 D5:2 B4:6 r:2 | "
                                       "E5:3 C5:3 E5:2 G5:6 A5:2 | F#5:6 E5:2 D5:4 r:4 | "
                                       "D5:3 B4:3 D5:2 G5:6 E5:2 | D5:3 F#5:3 A5:2 B5:6 A5:2 | "
                                       "G5:3 E5:3 C5:2 E5:4 G5:2 E5:2 | E5:3 D5:1 C5:4 D5:6 r:2 | "
                                       "B5:6 A5:2 G5:4 E5:4 | F#5:6 E5:2 D5:4 B4:4 | "
                                       "C5:2 E5:2 G5:2 C6:6 G5:2 A5:2 | B5:6 A5:2 G5:6 r:2 | "
                                       "A5:3 G5:3 E5:2 C5:4 E5:4 | F#5:3 D5:3 F#5:2 A5:8 | "
                                       "G5:6 B4:2 D5:4 G5:4 | G5:6 r:2 F#5:2 E5:2 D5:2 C5:2";

// Bars 4 and 12 the second time: a pickup instead of a rest.
constexpr std::string_view kGameTuneBar4 = "F#5:6 E5:2 D5:4 A4:2 B4:2";
constexpr std::string_view kGameTuneBar12 = "B5:6 A5:2 G5:4 B5:4";

constexpr std::string_view kGameChorusTune =
    "G5:6 E5:2 G5:4 B5:4 | A5:12 F#5:4 | F#5:6 D5:2 F#5:4 A5:4 | G5:12 r:4 | "
    "G5:6 E5:2 G5:4 C6:4 | A5:6 F#5:2 D5:4 A5:4 | B5:6 A5:2 G5:4 D5:4 | G#5:8 B5:4 D6:4 | "
    "C6:6 B5:2 A5:4 E5:4 | D6:6 C6:2 B5:4 A5:4 | G5:6 A5:2 B5:4 G5:4 | A5:12 r:4 | "
    "G5:6 Bb5:2 G5:4 Eb5:4 | A5:6 C6:2 A5:4 F5:4 | B5:6 D6:2 B5:4 G5:4 | A5:6 G5:2 F#5:4 r:4";

constexpr std::string_view kGameBridgeTune =
    "B4:4 E5:4 G5:6 F#5:2 | E5:12 G5:4 | C5:4 E5:4 A5:6 G5:2 | F#5:12 r:4 | "
    "B4:4 E5:4 G5:6 A5:2 | B5:8 G5:4 E5:4 | C6:6 B5:2 A5:4 E5:4 | F#5:8 A5:8 | "
    "G5:6 E5:2 C5:4 E5:4 | A5:6 F#5:2 D5:4 F#5:4 | B5:6 A5:2 E5:4 A5:4 | G#5:8 r:8";

// In A major, where it is played.
constexpr std::string_view kGameEndingTune =
    "A5:6 C6:2 A5:4 F5:4 | B5:6 D6:2 B5:4 G5:4 | C#6:16 | A5:4> r:12";

// Drum grooves, sixteen steps to the bar.
constexpr DrumRow kKickA{gm::kKick, "X.....x.X......."};
// Accents on steps 4 and 12, counted from 0: the second and fourth quarter.
constexpr DrumRow kSnareBackbeat{gm::kSnare, "....X.......X..."};
constexpr DrumRow kHatEighths{gm::kClosedHat, "x.o.x.o.x.o.x.o."};
constexpr DrumRow kCongaHi{gm::kMuteHiConga, "..o..o....o..o.."};
constexpr DrumRow kCongaLow{gm::kLowConga, "......x.......x."};
constexpr DrumRow kShaker16{gm::kShaker, "xoxoxoxoxoxoxoxo"};

// The first movement of the game suite, from the start of the song; returns
// where it ends.
Tick CoralChase(Song& song) {
    const Meter m{4 * kTicksPerQuarter, kTicksPerQuarter};
    const Tick u = kTicksPerQuarter / 4; // a sixteenth
    auto bar = [&](int n) { return Tick(n) * m.bar; };
    // `build` splits the twelve-bar bridge into eight and four. `hit` is the last chord, and the
    // two bars from there to `end` leave it room to ring before the next movement.
    const Tick intro = 0, a1 = bar(4), b = bar(20), a2 = bar(36), bridge = bar(52), build = bar(60),
               a3 = bar(64), ending = bar(80), hit = bar(83), end = bar(85);

    song.Key(0, 1, false);
    song.Key(bridge, 1, true);
    song.Key(a3, 3, false);
    song.Tempo(0, 132);
    song.Mark(intro, "I Coral Chase");
    song.Mark(a1, "A");
    song.Mark(b, "B");
    song.Mark(a2, "A'");
    song.Mark(bridge, "Bridge");
    song.Mark(a3, "A''");
    song.Mark(ending, "Ending");

    Chart chart;
    AddChords(chart, intro, u, m.bar, kGameIntroChords);
    AddChords(chart, a1, u, m.bar, kGameVerseChords);
    AddChords(chart, b, u, m.bar, kGameChorusChords);
    AddChords(chart, a2, u, m.bar, kGameVerseChords);
    AddChords(chart, bridge, u, m.bar, kGameBridgeChords);
    // Up a whole tone. The chart then holds the chords as they sound, so the tune has to be raised
    // by the same 2 when it is played.
    AddChords(chart, a3, u, m.bar, kGameVerseChords, 2);
    AddChords(chart, ending, u, m.bar, kGameEndingChords);

    Stave& steel = song.AddStave("Steel Drums", 0, gm::kSteelDrums, {80, 60, 50, 0});
    Stave& flute = song.AddStave("Flute", 1, gm::kFlute, {86, 74, 60, 0});
    Stave& marimba = song.AddStave("Marimba", 2, gm::kMarimba, {88, 40, 40, 0});
    Stave& guitar = song.AddStave("Clean Guitar", 3, gm::kCleanGuitar, {71, 92, 40, 40});
    Stave& strings = song.AddStave("Strings", 4, gm::kSlowStrings, {66, 84, 70, 20});
    Stave& brass = song.AddStave("Brass", 5, gm::kBrassSection, {77, 50, 50, 0});
    Stave& bass = song.AddStave("Bass", 6, gm::kFingerBass, {74, 64, 10, 0});
    Stave& drums = song.AddStave("Drums", kDrumChannel, 0, {80, 64, 30, 0});

    const Scale gMajor{7, false}, eMinor{4, true}, aMajor{9, false};

    // Melody.
    const Line tune = ParseLine(kGameTune, u, m.bar);
    std::vector<std::string> again = Bars(kGameTune);
    // Elements count from 0, so 3 and 11 are bars 4 and 12.
    again[3] = kGameTuneBar4;
    again[11] = kGameTuneBar12;
    const Line tuneAgain = ParseLine(JoinBars(again), u, m.bar);
    Play(steel, tune, a1, m, 84);
    Play(flute, ParseLine(kGameChorusTune, u, m.bar), b, m, 88);
    Play(steel, tuneAgain, a2, m, 88);
    Line second;
    second.length = tuneAgain.length;
    // Keeps the notes from bar 8 on at their original places in the line. Played from a2, the
    // harmony therefore enters halfway through, in step with the tune.
    for (const LineNote& n : tuneAgain.notes)
        if (n.at >= bar(8)) second.notes.push_back(n);
    Play(flute, HarmonyBelow(second, chart, a2, gMajor, 0), a2, m, 70);
    Play(flute, ParseLine(kGameBridgeTune, u, m.bar), bridge, m, 84);
    Play(steel, tuneAgain, a3, m, 92, 2);
    // The 2 appears twice: HarmonyBelow uses it to compare with the transposed chart, and Play to
    // raise the result, which comes back at written pitch.
    Play(flute, HarmonyBelow(tuneAgain, chart, a3, aMajor, 2), a3, m, 74, 2);
    const Line endingTune = ParseLine(kGameEndingTune, u, m.bar);
    Play(steel, endingTune, ending, m, 94);
    Play(flute, HarmonyBelow(endingTune, chart, ending, aMajor, 0), ending, m, 76);

    // Marimba: rolling eighths, sixteenths in the B section, quarters in the bridge.
    std::vector<int> marimbaVoices;
    // Carries its last voicing from one call to the next through the captured vector, so the
    // marimba's chords lead on, also across sections. The vector has to outlive the function
    // object.
    const ToneSource marimbaTones = [&marimbaVoices](const Chord& c) {
        marimbaVoices = Voice(c, marimbaVoices, 4, 50, 69);
        std::vector<int> t = marimbaVoices;
        // A fifth tone, the second voice an octave up, reached by the digit 4 in the patterns.
        t.push_back(marimbaVoices[1] + 12);
        return t;
    };
    Arpeggiate(marimba, chart, intro, a1, m, 2 * u, "02130213", marimbaTones, 2 * u, 62);
    Arpeggiate(marimba, chart, a1, b, m, 2 * u, "02130213", marimbaTones, 2 * u, 60);
    // Sixteen digits with a step of one sixteenth; the eight digits above with a step of two fill
    // the same bar.
    Arpeggiate(marimba, chart, b, a2, m, u, "0123423101234231", marimbaTones, u, 52);
    Arpeggiate(marimba, chart, a2, bridge, m, 2 * u, "02130243", marimbaTones, 2 * u, 62);
    Arpeggiate(marimba, chart, bridge, build, m, 4 * u, "0213", marimbaTones, 4 * u, 50);
    Arpeggiate(marimba, chart, build, a3, m, 2 * u, "02130243", marimbaTones, 2 * u, 56);
    Arpeggiate(marimba, chart, a3, hit, m, 2 * u, "02130243", marimbaTones, 2 * u, 64);
    // A, E and A, without a third; the strings and the brass supply the C#.
    marimba.Add(hit, 4 * u, 57, 76);
    marimba.Add(hit, 4 * u, 64, 76);
    marimba.Add(hit, 4 * u, 69, 76);

    // Guitar on the offbeats, a lighter touch in the B section; out in the bridge.
    constexpr std::string_view kOffbeats = "r:2 x:2 r:2 x:2 r:2 x:2 r:2 x:2";
    // Enters halfway through the intro. A hold of 100 ticks is shorter than a sixteenth, which
    // makes the chords clipped.
    Comp(guitar, chart, bar(2), b, m, u, kOffbeats, 3, 55, 67, 56, 100);
    Comp(guitar, chart, b, a2, m, u, "r:2 x:2 r:4 r:2 x:2 r:4", 3, 55, 67, 52, 100);
    Comp(guitar, chart, a2, bridge, m, u, kOffbeats, 3, 55, 67, 58, 100);
    Comp(guitar, chart, build, a3, m, u, kOffbeats, 3, 55, 67, 50, 100);
    Comp(guitar, chart, a3, hit, m, u, kOffbeats, 3, 55, 67, 60, 100);

    // Strings: soft in the intro, warm under the B section and the bridge,
    // and filling out the last round.
    std::vector<int> stringVoices;
    Pad(strings, chart, intro, a1, 4, 52, 71, 44, &stringVoices);
    strings.Swell(intro, bar(4), 60, 127, u * 4);
    Pad(strings, chart, b, a2, 4, 55, 74, 56, &stringVoices);
    Pad(strings, chart, bridge, a3, 4, 52, 72, 60, &stringVoices);
    strings.Swell(build, a3, 90, 127, u * 4);
    // The swell above ends on 127 at this very tick. This value is added later and so comes after
    // it in the track, leaving the strings at 110 for the last round.
    strings.Set(a3, 11, 110);
    Pad(strings, chart, a3, hit, 4, 52, 71, 50, &stringVoices);
    strings.Add(hit, bar(1), 57, 70);
    strings.Add(hit, bar(1), 61, 70);
    strings.Add(hit, bar(1), 64, 70);

    // Brass: stabs on the climb at the end of the B section, a swell into
    // the last round, and the close.
    Comp(brass, chart, b + bar(12), b + bar(15), m, u, "X:3 r:3 x:2 r:8", 3, 58, 72, 72, 300);
    // The last two bars of the build. No voicing is carried in, so the first chord is placed by
    // the middle of the range.
    Pad(brass, chart, build + bar(2), a3, 3, 56, 71, 64);
    brass.Swell(build + bar(2), a3, 70, 127, u * 2);
    brass.Set(a3, 11, 127);
    Comp(brass, chart, a3, a3 + bar(1), m, u, "X:4 r:12", 3, 58, 72, 74, 400);
    Comp(brass, chart, ending, hit, m, u, "X:3 r:3 x:2 r:8", 3, 58, 72, 76, 300);
    // A, C#, E and A: the A major chord that ends the movement.
    for (int p : {57, 61, 64, 69}) brass.Add(hit, 4 * u, p, 80);

    // Bass.
    constexpr std::string_view kBassDrive = "R:3 R:3 5:2 O:4 5:2 A:2";
    // The bass waits for two bars, as the guitar does. With 28 as the limit, the lowest G is 31.
    BassLine(bass, chart, bar(2), a1, m, u, kBassDrive, 28, 84, gMajor);
    BassLine(bass, chart, a1, b, m, u, kBassDrive, 28, 88, gMajor);
    BassLine(bass, chart, b, a2, m, u, "R:6 R:2 5:4 O:2 A:2", 28, 86, gMajor);
    BassLine(bass, chart, a2, bridge, m, u, kBassDrive, 28, 90, gMajor);
    BassLine(bass, chart, bridge, build, m, u, "R:10 R:2 5:4", 28, 82, eMinor);
    // Uses the scale of the key to come: the A at the end of the last bar leads to the note A on
    // 33, and A major gives the semitone below, 32, where E minor would give 31.
    BassLine(bass, chart, build, a3, m, u, "R:2 R:2 O:2 R:2 R:2 R:2 O:2 A:2", 28, 86, aMajor);
    BassLine(bass, chart, a3, hit, m, u, kBassDrive, 28, 92, aMajor);
    bass.Add(hit, 4 * u, 33, 100);

    // Drums.
    const int kCrashes[] = {4, 12, 20, 28, 36, 44, 52, 60, 64, 72, 80, 82};
    // The numbers are bars from the start. Two are louder: the start of the last round, 64, and
    // the roll before the final chord, 82.
    for (int at : kCrashes) drums.Add(bar(at), u, gm::kCrash, at == 64 || at == 82 ? 92 : 82, 3);
    Groove(drums, intro, 2, m, {{gm::kClosedHat, "x.o.x.o.x.o.x.o."}, kShaker16}, 54, 70);
    Groove(drums, bar(2), 1, m, {kKickA, kSnareBackbeat, kHatEighths, kCongaHi}, 78, 80);
    // Closes several sections. The second half runs down from the high tom through three lower
    // ones to a snare accent on the final step.
    const std::initializer_list<DrumRow> kFill = {
        {gm::kKick, "X.....x........."},       {gm::kSnare, "....X......x...X"},
        {gm::kClosedHat, "x.o.x.o........."},  {gm::kHighTom, "........x.x....."},
        {gm::kHighMidTom, "............x..."}, {gm::kLowMidTom, ".............x.."},
        {gm::kLowTom, "..............x."},
    };
    Groove(drums, bar(3), 1, m, kFill, 80, 86);
    // Fifteen bars of groove and one of fill make up the sixteen of the section. Groove does not
    // check this, so the count and the fill's start have to change together.
    Groove(drums, a1, 15, m, {kKickA, kSnareBackbeat, kHatEighths, kCongaHi, kCongaLow}, 82, 86);
    Groove(drums, a1 + bar(15), 1, m, kFill, 84, 88);
    Groove(drums, b, 15, m,
           {{gm::kKick, "X.......X.x....."},
            kSnareBackbeat,
            {gm::kRide, "x.x.x.x.x.x.x.x."},
            {gm::kTambourine, "..o...o...o...o."},
            kCongaLow},
           78, 84);
    Groove(drums, b + bar(15), 1, m, kFill, 84, 90);
    Groove(drums, a2, 15, m, {kKickA, kSnareBackbeat, kHatEighths, kCongaHi, kCongaLow, kShaker16},
           84, 88);
    // A thinner bar in place of the fill, with falling velocity, so the drums ease into the
    // bridge.
    Groove(drums, a2 + bar(15), 1, m,
           {{gm::kKick, "X.......X......."},
            {gm::kSnare, "....X.......x.x."},
            {gm::kClosedHat, "x.o.x.o.x.o....."}},
           82, 76);
    // One side stick in the middle of the bar, in place of the backbeat's two strokes, gives the
    // half-time feel.
    Groove(drums, bridge, 8, m,
           {{gm::kKick, "X.........x....."},
            {gm::kSideStick, "........x......."},
            {gm::kClosedHat, "x...x...x...x..."},
            kShaker16},
           66, 72);
    Groove(drums, build, 3, m,
           {{gm::kKick, "X...X...X...X..."}, kSnareBackbeat, kHatEighths, kShaker16}, 72, 86);
    // The snare plays eighths for half a bar, then sixteenths, rising from 70 towards 100 into the
    // last round.
    Groove(drums, build + bar(3), 1, m,
           {{gm::kKick, "X...X...X...X..."}, {gm::kSnare, "x.x.x.x.xxxxxxxx"}}, 70, 100);
    Groove(drums, a3, 15, m, {kKickA, kSnareBackbeat, kHatEighths, kCongaHi, kCongaLow, kShaker16},
           88, 92);
    Groove(drums, a3 + bar(15), 1, m, kFill, 88, 94);
    Groove(drums, ending, 2, m, {kKickA, kSnareBackbeat, kHatEighths, kShaker16}, 90, 94);
    // The snare roll fills the second half of this bar and runs into `hit` at bar 83.
    Groove(drums, bar(82), 1, m,
           {{gm::kKick, "X.......X......."},
            {gm::kSnare, "........xxxxxxxx"},
            {gm::kLowFloorTom, "X..............."}},
           84, 104);
    drums.Add(hit, u, gm::kKick, 100);
    drums.Add(hit, u, gm::kCrash2, 96);
    // The next movement takes this as its origin.
    return end;
}

// --- The game suite's second movement -----------------------------------------------
//
// "Kelp Hollow": 6/8, E-flat major, slow. Intro (4 bars, harp), A (16,
// vibraphone, clarinet answers), B (16, C minor, clarinet then oboe over
// choir), A' (8, oboe, the tune broken off and closed), a held chord.

constexpr std::string_view kHollowIntroChords = "Ebmaj7:6 | Abmaj7:6 | Ebmaj7:6 | Bbsus4:3 Bb7:3";

constexpr std::string_view kHollowVerseChords = "Ebmaj7:6 | Abmaj7:6 | Gm7:6 | Cm7:6 | "
                                                "Fm7:6 | Bb7:6 | Ebmaj7:3 Cm7:3 | Fm7:3 Bb7:3 | "
                                                "Ebmaj7:6 | Abmaj7:6 | Gm7:6 | C7:6 | "
                                                "Fm7:6 | Abm6:6 | Eb/Bb:3 Bb7:3 | Ebmaj7:6";

constexpr std::string_view kHollowMinorChords = "Cm:6 | Cm/Bb:6 | Abmaj7:6 | Gsus4:3 G:3 | "
                                                "Fm7:6 | Bb7:6 | Ebmaj7:6 | Abmaj7:6 | "
                                                "Dm7b5:6 | G7:6 | Cm:6 | Ab:6 | "
                                                "Fm7:6 | Ab/Bb:6 | Bb7:6 | Bbsus4:3 Bb7:3";

// Eight bars from bar 36 of the movement; the eighth is bar 43, where the closing chord is rolled.
constexpr std::string_view kHollowCloseChords = "Ebmaj7:6 | Abmaj7:6 | Gm7:6 | C7:6 | "
                                                "Fm7:6 | Abm6:6 | Ebmaj7:6 | Ebmaj7:6";

constexpr std::string_view kHollowTune =
    "G5:3 F5:1 Eb5:1 D5:1 | Eb5:4 C5:2 | D5:3 Bb4:2 D5:1 | G5:5 r:1 | "
    "Ab5:3 G5:1 F5:1 Eb5:1 | D5:4 F5:2 | Eb5:3 G5:2 C6:1 | Bb5:5 r:1 | "
    "G5:3 Ab5:1 Bb5:1 Eb6:1 | C6:4 Bb5:1 Ab5:1 | Bb5:3 G5:2 F5:1 | E5:5 r:1 | "
    "F5:2 G5:1 Ab5:3 | Ab5:4 F5:2 | G5:3 F5:3 | Eb5:6";

constexpr std::string_view kHollowAnswers =
    "r:6 | r:6 | r:6 | r:3 Bb5:1 C6:1 D6:1 | r:6 | r:6 | r:6 | r:4 D6:1 Eb6:1 | "
    "r:6 | r:6 | r:6 | r:3 G5:1 Bb5:1 C6:1 | r:6 | r:6 | r:6 | r:3 Bb5:1 G5:1 Eb5:1";

constexpr std::string_view kHollowMinorLow =
    "C5:2 D5:1 Eb5:3 | G5:2 F5:1 Eb5:3 | C5:2 Eb5:1 Ab5:3 | G5:2 F5:1 D5:3 | "
    "Ab4:2 C5:1 F5:3 | Ab5:2 G5:1 F5:3 | G5:3 Bb5:3 | C6:4 r:2";

constexpr std::string_view kHollowMinorHigh =
    "C6:2 Bb5:1 Ab5:3 | B5:2 Ab5:1 F5:3 | Eb5:2 G5:1 C6:3 | C6:2 Bb5:1 Ab5:3 | "
    "F5:3 Ab5:2 C6:1 | Bb5:4 Ab5:1 G5:1 | F5:3 D5:3 | Bb4:4 r:2";

// Cb6 in the sixth bar is the third of the Abm6 under it; ParsePitch turns it into 83.
constexpr std::string_view kHollowCloseTune =
    "G5:3 F5:1 Eb5:1 D5:1 | Eb5:4 C5:2 | D5:3 Bb4:2 D5:1 | E5:5 r:1 | "
    "F5:2 G5:1 Ab5:3 | Cb6:4 Ab5:2 | G5:6 | Eb5:6";

// Writes the movement into the shared song, shifted by `origin`, and returns where it ends. The
// chart is its own, while staves, tempos, keys and markers join those of the first movement.
Tick KelpHollow(Song& song, Tick origin) {
    const Meter m{3 * kTicksPerQuarter, 3 * kTicksPerQuarter / 2}; // 6/8, felt in two
    const Tick u = kTicksPerQuarter / 2;                           // an eighth
    // Unlike the first movement's helper, this one adds the origin and gives a place in the song.
    // An offset from another place therefore needs `- origin`: b + bar(8) - origin is eight bars
    // after b.
    auto bar = [&](int n) { return origin + Tick(n) * m.bar; };
    const Tick intro = bar(0), a = bar(4), b = bar(20), close = bar(36), last = bar(43),
               hush = bar(44), end = bar(45);

    // The time signature has to be set here, since the song opened in 4/4.
    song.Time(origin, 6, 3, 36);
    song.Tempo(origin, 78);
    // Bars 41, 42 and 43, at 72, 66 and 60.
    for (int i = 0; i < 3; ++i) song.Tempo(bar(41 + i), 72 - 6 * i);
    song.Key(origin, -3, false);
    song.Key(b, -3, true);
    song.Key(close, -3, false);
    song.Mark(intro, "II Kelp Hollow");
    song.Mark(a, "A");
    song.Mark(b, "B");
    song.Mark(close, "A'");

    Chart chart;
    AddChords(chart, intro, u, m.bar, kHollowIntroChords);
    AddChords(chart, a, u, m.bar, kHollowVerseChords);
    AddChords(chart, b, u, m.bar, kHollowMinorChords);
    AddChords(chart, close, u, m.bar, kHollowCloseChords);

    // The last argument delays the set-up to `origin`, so instrument and mix change on these
    // channels when this movement begins and not at the start of the song.
    Stave& vibes = song.AddStave("Vibraphone", 0, gm::kVibraphone, {98, 76, 80, 0}, origin);
    Stave& clarinet = song.AddStave("Clarinet", 1, gm::kClarinet, {104, 52, 70, 0}, origin);
    Stave& oboe = song.AddStave("Oboe", 2, gm::kOboe, {100, 70, 70, 0}, origin);
    Stave& harp = song.AddStave("Harp", 3, gm::kHarp, {92, 40, 80, 0}, origin);
    Stave& choir = song.AddStave("Choir", 4, gm::kChoirAahs, {62, 64, 100, 30}, origin);
    Stave& strings = song.AddStave("Strings", 5, gm::kSlowStrings, {78, 90, 90, 20}, origin);
    Stave& bass = song.AddStave("Fretless Bass", 6, gm::kFretlessBass, {100, 60, 50, 0}, origin);
    Stave& drums = song.AddStave("Percussion", kDrumChannel, 0, {100, 64, 80, 0}, origin);

    // Melody: the vibraphone's tune with clarinet answers, the minor episode
    // passed from clarinet to oboe, and the oboe's close.
    Play(vibes, ParseLine(kHollowTune, u, m.bar), a, m, 70);
    Play(clarinet, ParseLine(kHollowAnswers, u, m.bar), a, m, 60, -12);
    Play(clarinet, ParseLine(kHollowMinorLow, u, m.bar), b, m, 72, -12);
    Play(oboe, ParseLine(kHollowMinorHigh, u, m.bar), b + bar(8) - origin, m, 70);
    Play(vibes, ParseLine(kHollowAnswers, u, m.bar), close, m, 54);
    Play(oboe, ParseLine(kHollowCloseTune, u, m.bar), close, m, 72);

    // Harmony.
    std::vector<int> choirVoices, stringVoices;
    Pad(strings, chart, intro, b, 4, 51, 70, 46, &stringVoices);
    strings.Swell(intro, bar(2), 60, 127, u);
    // The choir holds the chords alone for the first eight bars of B. Then the strings join again,
    // continuing from their own last voicing.
    Pad(choir, chart, b, close, 4, 53, 72, 58, &choirVoices);
    choir.Swell(b, b + bar(2), 70, 127, u);
    Pad(strings, chart, b + bar(8) - origin, hush, 4, 51, 70, 50, &stringVoices);
    strings.Swell(last, hush, 127, 30, u);

    const ToneSource harpTones = [](const Chord& c) { return Spread(c, 39, 7); };
    // From 39, an Eb chord starts on 39 itself. Seven tones match the digits 0 to 6, the highest
    // used in these patterns.
    Arpeggiate(harp, chart, intro, a, m, u, "012345", harpTones, 3 * u, 48);
    Arpeggiate(harp, chart, a, b, m, u, "013454", harpTones, 3 * u, 46);
    Arpeggiate(harp, chart, b, close, m, u, "021324", harpTones, 3 * u, 50);
    Arpeggiate(harp, chart, close, last, m, u, "013456", harpTones, 3 * u, 44);
    const std::vector<int> roll = Spread(ChordAt(chart, last), 39, 8);
    // Entries are 80 ticks apart, and taking the delay off the length gives them one common ending
    // at `hush`.
    for (std::size_t i = 0; i < roll.size(); ++i)
        harp.Add(last + Tick(i) * 80, hush - last - Tick(i) * 80, roll[i], 50 - int(i), 2);

    const Scale ebMajor{3, false}, cMinor{0, true};
    BassLine(bass, chart, intro, a, m, u, "R:6", 27, 54, ebMajor);
    BassLine(bass, chart, a, b, m, u, "R:4 5:2", 27, 62, ebMajor);
    // The one pattern here with an approach step, so C minor decides how the bass moves from chord
    // to chord.
    BassLine(bass, chart, b, close, m, u, "R:3 5:2 A:1", 27, 64, cMinor);
    BassLine(bass, chart, close, last, m, u, "R:6", 27, 58, ebMajor);
    bass.Add(last, hush - last, 39, 54);

    // Four bars as a plain length; bar(4) would add the origin to the step.
    for (Tick t = a; t < last; t += Tick(4) * m.bar) drums.Add(t, u, gm::kOpenTriangle, 36, 3);
    Groove(drums, b, 16, m, {{gm::kShaker, "x.ox.o"}, {gm::kLowConga, "x....."}}, 40, 46);
    Groove(drums, close, 7, m, {{gm::kShaker, "o..o.."}}, 38, 30);
    return end;
}

// --- The third movement -------------------------------------------------------------
//
// "Current Race": 4/4, D minor, fast. Intro (4 bars, pizzicato), A (16,
// xylophone), B (16, F major, trumpet over strings), C (8, the first
// movement's head worked in the minor), A (16, up a tone, brass and
// xylophone), a close (4).

constexpr std::string_view kRaceIntroChords = "Dm:16 | Dm:16 | Bb:16 | A7:16";

// Used twice, the second time 2 semitones higher, in E minor.
constexpr std::string_view kRaceVerseChords = "Dm:16 | Bb:16 | C:16 | Dm:16 | "
                                              "Dm:16 | Bb:16 | Gm7:8 A7:8 | Dm:16 | "
                                              "Gm:16 | C:16 | F:16 | Bb:16 | "
                                              "Gm7:16 | Edim:8 A7:8 | Dm:8 Bb:8 | A7:16";

constexpr std::string_view kRaceChorusChords = "F:16 | C/E:16 | Dm7:16 | Am7:16 | "
                                               "Bbmaj7:16 | F/A:16 | Gm7:16 | C7:16 | "
                                               "F:16 | C/E:16 | Dm7:16 | Bbmaj7:16 | "
                                               "Gm7:16 | A7:16 | Dm:8 Bb:8 | A7:16";

constexpr std::string_view kRaceWorkChords = "Bb:16 | C:16 | Dm:16 | Dm:16 | "
                                             "Gm:16 | A7:16 | Bb:16 | A7:16";

// Already in E minor, as it follows the raised round and is not transposed.
constexpr std::string_view kRaceCloseChords = "Em:16 | C:16 | D:16 | Em:16";

constexpr std::string_view kRaceTune =
    "D5:2 F5:2 A5:4 G5:2 F5:2 E5:2 F5:2 | D5:4 Bb4:4 F5:6 r:2 | "
    "E5:2 G5:2 C6:4 Bb5:2 A5:2 G5:2 E5:2 | F5:6 E5:2 D5:4 r:4 | "
    "D5:2 F5:2 A5:4 G5:2 F5:2 E5:2 F5:2 | Bb5:4 A5:2 G5:2 F5:4 D5:4 | "
    "G5:2 Bb5:2 D6:4 C#6:2 E6:2 A5:4 | D6:8 r:8 | "
    "Bb5:4 A5:2 G5:2 D5:4 G5:4 | E5:4 G5:2 C6:2 Bb5:4 G5:4 | "
    "A5:4 F5:2 C5:2 F5:4 A5:4 | D6:6 C6:2 Bb5:4 F5:4 | "
    "G5:2 A5:2 Bb5:2 C6:2 D6:4 Bb5:4 | Bb5:4 G5:4 A5:2 C#6:2 E6:4 | "
    "F6:4 D6:4 D6:2 Bb5:2 F5:4 | E5:2 F5:2 G5:2 A5:2 C#6:4 E5:4";

// The last round ends on the tonic instead of turning back to the dominant.
constexpr std::string_view kRaceTuneLastBar = "E5:2 F5:2 G5:2 A5:2 D6:8";

constexpr std::string_view kRaceChorusTune =
    "C5:4 F5:4 A5:8 | G5:4 E5:4 C5:8 | D5:4 F5:4 A5:4 C6:4 | E5:12 r:4 | "
    "D5:4 F5:4 Bb5:8 | A5:4 F5:4 C5:8 | Bb4:4 D5:4 G5:4 F5:4 | E5:12 r:4 | "
    "C6:4 A5:4 F5:8 | G5:4 C6:4 E6:8 | F6:6 E6:2 D6:4 A5:4 | D6:12 r:4 | "
    "D6:4 Bb5:4 G5:4 D6:4 | C#6:6 E6:2 A5:8 | D6:8 F6:8 | E6:12 r:4";

constexpr std::string_view kRaceWorkTune = "F5:3 D5:3 F5:2 Bb5:6 G5:2 | G5:3 E5:3 G5:2 C6:6 A5:2 | "
                                           "A5:3 F5:3 A5:2 D6:6 Bb5:2 | A5:3 F5:3 D5:2 A4:8 | "
                                           "Bb5:3 G5:3 Bb5:2 D6:6 C6:2 | C#6:3 A5:3 E5:2 C#5:8 | "
                                           "D5:2 F5:2 Bb5:2 D6:2 F6:8 | E6:4 C#6:4 A5:4 E5:4";

constexpr std::string_view kRaceCloseTune =
    "E6:4 B5:4 G5:4 E5:4 | C6:4 G5:4 E5:4 C5:4 | D6:4 A5:4 F#5:4 D5:4 | E5:4> r:12";

Tick CurrentRace(Song& song, Tick origin) {
    // Bars are 1920 ticks again, counted from the origin. In the suite that is 85 · 1920 + 45 ·
    // 1440 = 228000, which is not a multiple of 1920, so counting from tick 0 would miss the bar
    // lines.
    const Meter m{4 * kTicksPerQuarter, kTicksPerQuarter};
    const Tick u = kTicksPerQuarter / 4; // a sixteenth
    auto bar = [&](int n) { return origin + Tick(n) * m.bar; };
    const Tick intro = bar(0), a = bar(4), b = bar(20), work = bar(36), a2 = bar(44),
               close = bar(60), hit = bar(63), end = bar(65);

    // Back to 4/4. Homecoming sets no signature of its own and relies on this one.
    song.Time(origin, 4, 2, 24);
    song.Tempo(origin, 152);
    song.Key(origin, -1, true);
    song.Key(b, -1, false);
    song.Key(work, -1, true);
    song.Key(a2, 1, true);
    song.Mark(intro, "III Current Race");
    song.Mark(a, "A");
    song.Mark(b, "B");
    song.Mark(work, "C");
    song.Mark(a2, "A'");
    song.Mark(close, "Close");

    Chart chart;
    AddChords(chart, intro, u, m.bar, kRaceIntroChords);
    AddChords(chart, a, u, m.bar, kRaceVerseChords);
    AddChords(chart, b, u, m.bar, kRaceChorusChords);
    AddChords(chart, work, u, m.bar, kRaceWorkChords);
    // Up a tone, matching the 2 given to the tunes at a2.
    AddChords(chart, a2, u, m.bar, kRaceVerseChords, 2);
    AddChords(chart, close, u, m.bar, kRaceCloseChords);

    Stave& xylo = song.AddStave("Xylophone", 0, gm::kXylophone, {92, 58, 50, 0}, origin);
    Stave& trumpet = song.AddStave("Trumpet", 1, gm::kTrumpet, {90, 72, 60, 0}, origin);
    Stave& pizz = song.AddStave("Pizzicato", 2, gm::kPizzicato, {96, 44, 50, 0}, origin);
    Stave& strings = song.AddStave("Strings", 3, gm::kStrings, {74, 86, 70, 10}, origin);
    Stave& brass = song.AddStave("Brass", 4, gm::kBrassSection, {80, 52, 50, 0}, origin);
    Stave& timpani = song.AddStave("Timpani", 5, gm::kTimpani, {96, 70, 60, 0}, origin);
    Stave& bass = song.AddStave("Bass", 6, gm::kPickedBass, {86, 64, 10, 0}, origin);
    Stave& drums = song.AddStave("Drums", kDrumChannel, 0, {84, 64, 30, 0}, origin);

    const Scale dMinor{2, true}, fMajor{5, false}, eMinor{4, true};
    const Line tune = ParseLine(kRaceTune, u, m.bar);
    std::vector<std::string> lastRound = Bars(kRaceTune);
    // Element 15 is the sixteenth bar, the last of the tune.
    lastRound[15] = kRaceTuneLastBar;
    const Line tuneLast = ParseLine(JoinBars(lastRound), u, m.bar);

    // Melody.
    Play(xylo, tune, a, m, 84);
    Play(trumpet, ParseLine(kRaceChorusTune, u, m.bar), b, m, 80);
    Play(xylo, ParseLine(kRaceWorkTune, u, m.bar), work, m, 86);
    // The harmony is found against the chart at written pitch and then played an octave lower, so
    // the two transpositions differ on purpose: 0 for the search, -12 for the sound.
    Play(trumpet, HarmonyBelow(ParseLine(kRaceWorkTune, u, m.bar), chart, work, dMinor, 0), work, m,
         66, -12);
    // 2 for the new key less an octave, -10 in all.
    Play(brass, tuneLast, a2, m, 78, 2 - 12);
    Play(xylo, tuneLast, a2, m, 88, 2);
    Play(xylo, ParseLine(kRaceCloseTune, u, m.bar), close, m, 92);
    Play(trumpet, ParseLine(kRaceCloseTune, u, m.bar), close, m, 84, -12);

    // Pizzicato strings: the running figure that drives the movement.
    std::vector<int> pizzVoices;
    // Remembers its voicing between calls, as the marimba's source does. The lowest of the three
    // voices is added an octave up and becomes tone 3.
    const ToneSource pizzTones = [&pizzVoices](const Chord& c) {
        pizzVoices = Voice(c, pizzVoices, 3, 50, 67);
        std::vector<int> t = pizzVoices;
        t.push_back(pizzVoices[0] + 12);
        return t;
    };
    Arpeggiate(pizz, chart, intro, b, m, 2 * u, "01210323", pizzTones, 2 * u, 62);
    // With a dot after each digit the eighths thin out to quarters under the trumpet.
    Arpeggiate(pizz, chart, b, work, m, 2 * u, "0.1.2.1.", pizzTones, 2 * u, 56);
    Arpeggiate(pizz, chart, work, a2, m, u, "0123210312302130", pizzTones, u, 52);
    Arpeggiate(pizz, chart, a2, hit, m, 2 * u, "01230321", pizzTones, 2 * u, 64);

    // Strings: sustained under the trumpet, a rising swell in the working-out.
    std::vector<int> stringVoices;
    Pad(strings, chart, b, work, 4, 53, 74, 54, &stringVoices);
    Pad(strings, chart, work, a2, 4, 53, 74, 58, &stringVoices);
    strings.Swell(work, a2, 70, 127, 4 * u);
    Pad(strings, chart, close, hit, 4, 55, 76, 60, &stringVoices);
    // E, B, E and G, the closing E minor chord. bar(1) - origin is the length of one bar.
    for (int p : {52, 59, 64, 67}) strings.Add(hit, bar(1) - origin, p, 70);

    // Brass stabs.
    Comp(brass, chart, a + bar(12) - origin, b, m, u, "X:3 r:3 x:2 r:8", 3, 55, 70, 70, 260);
    Comp(brass, chart, work, a2, m, u, "X:2 r:6 x:2 r:2 x:2 r:2", 3, 55, 70, 66, 200);
    Comp(brass, chart, close, hit, m, u, "X:3 r:3 X:2 r:8", 3, 55, 70, 78, 300);
    for (int p : {52, 59, 64, 67}) brass.Add(hit, 4 * u, p, 84);

    // Timpani on the downbeats of the big moments.
    for (int at : {4, 20, 36, 40, 44, 60, 61, 62})
        timpani.Add(bar(at), 4 * u, 38 + (at >= 44 ? 2 : 0), 84, 3);
    // E, 40, as in the strokes from bar 44 on; before the change of key the loop above plays D,
    // 38. This one lasts a half note.
    timpani.Add(hit, 8 * u, 40, 96);

    // Bass.
    constexpr std::string_view kRun = "R:2 R:2 O:2 R:2 5:2 R:2 O:2 A:2";
    // 26 is a D, so the tonic lies at the very bottom of the range.
    BassLine(bass, chart, intro, a, m, u, "R:2 R:2 r:4 R:2 R:2 r:4", 26, 80, dMinor);
    BassLine(bass, chart, a, b, m, u, kRun, 26, 84, dMinor);
    BassLine(bass, chart, b, work, m, u, "R:4 R:2 5:2 O:4 5:2 A:2", 26, 82, fMajor);
    BassLine(bass, chart, work, a2, m, u, "R:3 R:3 R:2 5:3 5:3 A:2", 26, 84, dMinor);
    // The lower limit moves from 26 to 28 with the key, so E takes the place of D as the lowest
    // note.
    BassLine(bass, chart, a2, hit, m, u, kRun, 28, 88, eMinor);
    bass.Add(hit, 4 * u, 28, 100);

    // Drums.
    const std::initializer_list<DrumRow> kTomFill = {
        {gm::kKick, "X.......X......."},        {gm::kSnare, "....X...x.x.xxxx"},
        {gm::kHighTom, "........x.x....."},     {gm::kLowMidTom, "............x.x."},
        {gm::kLowFloorTom, "..............x."},
    };
    Groove(drums, intro, 3, m,
           {{gm::kClosedHat, "x.x.x.x.x.x.x.x."}, {gm::kKick, "X.......X......."}}, 64, 76);
    Groove(drums, bar(3), 1, m, kTomFill, 78, 90);
    Groove(drums, a, 15, m,
           {{gm::kKick, "X..x..X...X..x.."},
            {gm::kSnare, "....X.......X..."},
            {gm::kClosedHat, "xoxoxoxoxoxoxoxo"},
            {gm::kTambourine, "....x.......x..."}},
           82, 88);
    Groove(drums, a + bar(15) - origin, 1, m, kTomFill, 84, 92);
    Groove(drums, b, 15, m,
           {{gm::kKick, "X.......X.x....."},
            {gm::kSnare, "....X.......X..."},
            {gm::kRide, "x.x.x.x.x.x.x.x."},
            {gm::kShaker, "xoxoxoxoxoxoxoxo"}},
           78, 86);
    Groove(drums, b + bar(15) - origin, 1, m, kTomFill, 84, 92);
    // Eight bars in one pattern, without a fill; the velocity climbs from 76 towards 92 and leads
    // to a2.
    Groove(drums, work, 8, m,
           {{gm::kKick, "X...X...X...X..."},
            {gm::kSnare, "....x.......x..x"},
            {gm::kClosedHat, "x.x.x.x.x.x.x.x."},
            {gm::kLowConga, "..x...x...x...x."}},
           76, 92);
    Groove(drums, a2, 15, m,
           {{gm::kKick, "X..x..X...X..x.."},
            {gm::kSnare, "....X.......X..."},
            {gm::kClosedHat, "xoxoxoxoxoxoxoxo"},
            {gm::kTambourine, "..x...x...x...x."}},
           86, 92);
    Groove(drums, a2 + bar(15) - origin, 1, m, kTomFill, 88, 96);
    Groove(drums, close, 3, m,
           {{gm::kKick, "X...X...X...X..."},
            {gm::kSnare, "....X.......X..."},
            {gm::kRide, "x.x.x.x.x.x.x.x."}},
           88, 96);
    for (int at : {4, 20, 36, 44, 60}) drums.Add(bar(at), u, gm::kCrash, 90, 3);
    drums.Add(hit, u, gm::kKick, 100);
    drums.Add(hit, u, gm::kCrash2, 100);
    return end;
}

// --- The fourth movement ------------------------------------------------------------
//
// "Homecoming": 4/4, B-flat major, broad. The first movement's themes come
// back changed: the verse tune on horn over piano and strings, the chorus
// on flute and clarinet, a lift to C major, and the verse on steel drums and
// flute with the whole band; a close that climbs to the last chord.

constexpr std::string_view kHomeIntroChords = "Bb:16 | Gm7:16 | Ebmaj7:16 | F7sus4:8 F7:8";

// The G7 at the end is the dominant of the C major that follows.
constexpr std::string_view kHomeLiftChords = "Ab:16 | Bb:16 | Gsus4:16 | G7:16";

constexpr std::string_view kHomeEndingChords = "Ab:16 | Bb:16 | C:16 | C:16";

// The ending tune of the first movement, in C.
constexpr std::string_view kHomeEndingTune =
    "C6:6 Eb6:2 C6:4 Ab5:4 | D6:6 F6:2 D6:4 Bb5:4 | E6:16 | C6:4> r:12";

constexpr std::string_view kHomeLiftTune =
    "C5:4 Eb5:4 Ab5:6 G5:2 | F5:4 D5:4 Bb5:8 | C6:6 B5:2 G5:4 D5:4 | F5:4 D5:4 B4:8";

Tick Homecoming(Song& song, Tick origin) {
    const Meter m{4 * kTicksPerQuarter, kTicksPerQuarter};
    const Tick u = kTicksPerQuarter / 4;
    auto bar = [&](int n) { return origin + Tick(n) * m.bar; };
    const Tick intro = bar(0), a = bar(4), b = bar(20), lift = bar(36), a2 = bar(40),
               ending = bar(56), hit = bar(59), end = bar(61);

    // Quickens from section to section, then falls back to 112 at bar 58, one bar before the final
    // chord.
    song.Tempo(origin, 112);
    song.Tempo(lift, 116);
    song.Tempo(a2, 120);
    song.Tempo(bar(58), 112);
    song.Key(origin, -2, false);
    song.Key(a2, 0, false);
    song.Mark(intro, "IV Homecoming");
    song.Mark(a, "A");
    song.Mark(b, "B");
    song.Mark(lift, "Lift");
    song.Mark(a2, "A'");
    song.Mark(ending, "Ending");

    Chart chart;
    AddChords(chart, intro, u, m.bar, kHomeIntroChords);
    // G major raised by 3 is B flat; the last round below uses 5 for C. The tunes have to be
    // played with the same numbers to fit.
    AddChords(chart, a, u, m.bar, kGameVerseChords, 3);
    AddChords(chart, b, u, m.bar, kGameChorusChords, 3);
    AddChords(chart, lift, u, m.bar, kHomeLiftChords);
    AddChords(chart, a2, u, m.bar, kGameVerseChords, 5);
    AddChords(chart, ending, u, m.bar, kHomeEndingChords);

    Stave& horn = song.AddStave("Horn", 0, gm::kFrenchHorn, {96, 60, 70, 0}, origin);
    Stave& flute = song.AddStave("Flute", 1, gm::kFlute, {90, 76, 60, 0}, origin);
    Stave& clarinet = song.AddStave("Clarinet", 2, gm::kClarinet, {88, 52, 60, 0}, origin);
    Stave& piano = song.AddStave("Piano", 3, gm::kPiano, {82, 44, 60, 0}, origin);
    Stave& strings = song.AddStave("Strings", 4, gm::kStrings, {76, 86, 80, 20}, origin);
    Stave& steel = song.AddStave("Steel Drums", 5, gm::kSteelDrums, {84, 60, 50, 0}, origin);
    Stave& brass = song.AddStave("Brass", 7, gm::kBrassSection, {80, 50, 50, 0}, origin);
    Stave& bass = song.AddStave("Bass", 6, gm::kFingerBass, {80, 64, 10, 0}, origin);
    Stave& drums = song.AddStave("Drums", kDrumChannel, 0, {80, 64, 40, 0}, origin);

    const Scale bbMajor{10, false}, cMajor{0, false};
    std::vector<std::string> verse = Bars(kGameTune);
    verse[3] = kGameTuneBar4;
    verse[15] = "G5:12 r:4"; // held, then the chorus follows at once
    const Line tune = ParseLine(JoinBars(verse), u, m.bar);
    const Line chorus = ParseLine(kGameChorusTune, u, m.bar);

    // Melody.
    Play(horn, tune, a, m, 80, 3 - 12);
    Play(flute, chorus, b, m, 82, 3);
    // The search works 3 semitones up, where the chart is, and the result is played an octave
    // below that.
    Play(clarinet, HarmonyBelow(chorus, chart, b, bbMajor, 3), b, m, 66, 3 - 12);
    Play(flute, ParseLine(kHomeLiftTune, u, m.bar), lift, m, 78);
    // The tune with its own last bar here, not the held one made for the horn, because the ending
    // follows and not the chorus.
    Play(steel, ParseLine(kGameTune, u, m.bar), a2, m, 90, 5);
    Play(flute, HarmonyBelow(ParseLine(kGameTune, u, m.bar), chart, a2, cMajor, 5), a2, m, 72, 5);
    const Line endingTune = ParseLine(kHomeEndingTune, u, m.bar);
    Play(steel, endingTune, ending, m, 94);
    Play(flute, HarmonyBelow(endingTune, chart, ending, cMajor, 0), ending, m, 76);
    Play(horn, endingTune, ending, m, 80, -12);

    // Piano: broken chords, eighths in the verse, sixteenths from the lift.
    const ToneSource pianoTones = [](const Chord& c) { return Spread(c, 40, 6); };
    // Six tones, for the digits 0 to 5. The notes ring for two steps, so neighbours overlap.
    Arpeggiate(piano, chart, intro, a, m, 2 * u, "01234321", pianoTones, 4 * u, 52);
    Arpeggiate(piano, chart, a, b, m, 2 * u, "01232123", pianoTones, 4 * u, 54);
    Arpeggiate(piano, chart, b, lift, m, 2 * u, "02132435", pianoTones, 3 * u, 52);
    // One call covers the lift and the last round. The step is halved, so the bar takes sixteen
    // digits instead of eight.
    Arpeggiate(piano, chart, lift, ending, m, u, "0123453201234532", pianoTones, 2 * u, 50);

    std::vector<int> stringVoices;
    // A single call from the intro to the final hit, so common tones are tied over the section
    // borders as well.
    Pad(strings, chart, intro, ending + bar(3) - origin, 4, 52, 74, 54, &stringVoices);
    strings.Swell(intro, bar(2), 50, 127, 4 * u);
    strings.Swell(lift, a2, 90, 127, 4 * u);
    for (int p : {48, 55, 60, 64, 67}) strings.Add(hit, bar(1) - origin, p, 76);

    Comp(brass, chart, b + bar(12) - origin, lift, m, u, "X:3 r:3 x:2 r:8", 3, 55, 70, 72, 300);
    Pad(brass, chart, lift, a2, 3, 55, 70, 62);
    brass.Swell(lift, a2, 70, 127, 2 * u);
    Comp(brass, chart, ending, hit, m, u, "X:3 r:3 x:2 r:8", 3, 55, 72, 78, 300);
    for (int p : {48, 55, 60, 64}) brass.Add(hit, 4 * u, p, 86);

    BassLine(bass, chart, intro, a, m, u, "R:8 5:8", 27, 72, bbMajor);
    BassLine(bass, chart, a, b, m, u, "R:6 5:2 O:6 A:2", 27, 80, bbMajor);
    BassLine(bass, chart, b, lift, m, u, "R:3 R:3 5:2 O:4 5:2 A:2", 27, 84, bbMajor);
    // The last quarter of a bar leads into the next chord. From Gsus4 to G7 the bass stays on G,
    // so there the step plays the fifth instead.
    BassLine(bass, chart, lift, a2, m, u, "R:4 R:4 R:4 A:4", 27, 84, bbMajor);
    BassLine(bass, chart, a2, hit, m, u, "R:3 R:3 5:2 O:4 5:2 A:2", 28, 90, cMajor);
    bass.Add(hit, 4 * u, 36, 100);

    Groove(drums, intro, 4, m, {{gm::kRide, "x...x...x...x..."}, {gm::kKick, "X..............."}},
           58, 68);
    // The whole section without a fill; the crash at bar 20 marks the start of the next one.
    Groove(drums, a, 16, m,
           {{gm::kKick, "X.......X.x....."},
            {gm::kSideStick, "....x.......x..."},
            {gm::kClosedHat, "x.o.x.o.x.o.x.o."},
            {gm::kShaker, "xoxoxoxoxoxoxoxo"}},
           70, 78);
    Groove(drums, b, 16, m,
           {kKickA, kSnareBackbeat, {gm::kRide, "x.x.x.x.x.x.x.x."}, kCongaHi, kCongaLow}, 80, 86);
    Groove(drums, lift, 3, m,
           {{gm::kKick, "X...X...X...X..."}, kSnareBackbeat, kHatEighths, kShaker16}, 76, 88);
    Groove(drums, lift + bar(3) - origin, 1, m,
           {{gm::kKick, "X...X...X...X..."}, {gm::kSnare, "x.x.x.x.xxxxxxxx"}}, 74, 100);
    Groove(drums, a2, 16, m, {kKickA, kSnareBackbeat, kHatEighths, kCongaHi, kCongaLow, kShaker16},
           88, 92);
    // Two bars of groove, then the roll at bar 58 and the single strokes on `hit`.
    Groove(drums, ending, 2, m, {kKickA, kSnareBackbeat, kHatEighths, kShaker16}, 90, 94);
    Groove(drums, bar(58), 1, m,
           {{gm::kKick, "X.......X......."},
            {gm::kSnare, "........xxxxxxxx"},
            {gm::kLowFloorTom, "X..............."}},
           86, 106);
    for (int at : {4, 20, 36, 40, 48, 56}) drums.Add(bar(at), u, gm::kCrash, 86, 3);
    drums.Add(hit, u, gm::kKick, 104);
    drums.Add(hit, u, gm::kCrash2, 100);
    return end;
}

} // namespace

// Chains the movements: the tick a movement returns is the origin of the next. They share one
// song, so their order also affects the seeds, which depend on how many staves exist so far.
std::vector<std::uint8_t> ComposeGameTheme() {
    Song song;
    song.title = "Coral Chase Suite";
    Tick at = CoralChase(song);
    at = KelpHollow(song, at);
    at = CurrentRace(song, at);
    // The end is known once the last movement is written: 85, 65 and 61 bars of 1920 ticks and 45
    // of 1440 make 469920. WriteMidi needs it to bound the notes.
    song.end = Homecoming(song, at);
    return WriteMidi(song);
}

} // namespace assetgen
