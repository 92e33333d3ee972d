/*
 * Writes a session as a compact stream of tagged records and reads it back, telling a damaged file
 * from one merely cut short. The writer's Add holds events until WriteHeader has been called, then
 * encodes them into a buffer that Flush appends to the file and Close drains. Clock readings are
 * stored as differences, so writer and reader have to carry the same last value along. Records up
 * to and including a digest form a chunk with a CRC behind it, where the reader checks both the
 * bytes and the number of frames. Each encoding step has its counterpart in the reader, and the
 * two must change together.
 */
#include "shell/recording.h"

#include "platform/storage.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

namespace sirelle {

namespace {

// Record tags in the stream.
constexpr uint8_t kTagFrame = 'F';
// The letters are part of the file format: the reader chooses by them how many fields follow, so
// each must stay distinct and keep its meaning within one format version.
constexpr uint8_t kTagNoMessage = 'N';
constexpr uint8_t kTagMessage = 'M';
constexpr uint8_t kTagTick = 'T';
constexpr uint8_t kTagWaitTick = 'W';
constexpr uint8_t kTagAnswer = 'A';
constexpr uint8_t kTagService = 'S';
constexpr uint8_t kTagDigest = 'D';
constexpr uint8_t kTagEnd = 'E';

// The writer cuts the text to this length and the reader refuses a longer one. The length is
// stored in a single byte, so this must stay below 256.
constexpr size_t kMaxVersionText = 64;

const std::array<uint32_t, 256>& CrcTable() {
    // Built at the first call and shared from then on; the language runs a local static's
    // initialiser once, even with several threads.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // The usual reflected CRC-32, as in zip and PNG: each entry is one byte's value taken
            // through eight single-bit steps.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

// Puts numbers of small size first, whatever their sign: 0, -1, 1, -2 become 0, 1, 2, 3. Cast
// directly, -1 would be the largest 64-bit value and take ten bytes as a varint.
uint64_t ZigZag(int64_t v) {
    return (uint64_t(v) << 1) ^ uint64_t(v >> 63);
}
int64_t UnZigZag(uint64_t v) {
    // The lowest bit holds the sign: 3 gives 1 ^ -1 = -2, and 2 gives 1 ^ 0 = 1.
    return int64_t(v >> 1) ^ -int64_t(v & 1);
}

// Seven bits to a byte, the lowest first, with the top bit set while more follow: 300 becomes AC
// 02, and anything below 128 takes one byte.
void PutVarint(std::vector<uint8_t>& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(uint8_t(v) | 0x80);
        v >>= 7;
    }
    out.push_back(uint8_t(v));
}

void PutFixed(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    // The lowest byte goes first by shifting, so the file is the same whatever the machine's byte
    // order.
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// ReadDigest takes the fields in this same order. The hash has a fixed width because its large
// values would mostly need five bytes as a varint.
void PutDigest(std::vector<uint8_t>& out, const StateDigest& d) {
    PutVarint(out, ZigZag(d.score));
    PutVarint(out, ZigZag(d.level));
    PutVarint(out, d.actors);
    PutVarint(out, d.randomDraws);
    PutFixed(out, d.gameHash, 4);
}

std::vector<uint8_t> HeaderBytes(const RecordingHeader& h) {
    std::vector<uint8_t> out(std::begin(kRecordingMagic), std::end(kRecordingMagic));
    PutFixed(out, kRecordingVersion, 2);
    const size_t n = std::min(h.gameVersion.size(), kMaxVersionText);
    out.push_back(uint8_t(n));
    out.insert(out.end(), h.gameVersion.begin(), h.gameVersion.begin() + long(n));
    PutFixed(out, h.seed, 4);
    out.push_back(h.firstScreen);
    PutFixed(out, h.archiveSize, 8);
    PutFixed(out, h.archiveCrc, 4);
    out.insert(out.end(), std::begin(h.settings), std::end(h.settings));
    // The sum covers everything from the magic on and is worked out before its own four bytes are
    // appended.
    PutFixed(out, Crc32(out.data(), out.size()), 4);
    return out;
}

// Reads the stream back, telling a cut-off file from a damaged one.
class Reader {
  public:
    Reader(const uint8_t* data, size_t size) : p_(data), size_(size) {}
    // Open to the caller, which sets it past the magic and notes it as the bounds of the checked
    // chunks.
    size_t at = 0;
    bool cut = false; // ran past the end

    bool Byte(uint8_t& v) {
        if (at >= size_) return Cut();
        v = p_[at++];
        return true;
    }
    bool Fixed(uint64_t& v, int bytes) {
        // Compares with what is left instead of adding to at, so a large count cannot overflow.
        // This relies on at staying within size_.
        if (size_ - at < size_t(bytes)) return Cut();
        v = 0;
        for (int i = 0; i < bytes; ++i) v |= uint64_t(p_[at + size_t(i)]) << (8 * i);
        at += size_t(bytes);
        return true;
    }
    // False for a cut (cut set) or an over-long number (cut clear).
    bool Varint(uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b;
            if (!Byte(b)) return false;
            // The tenth byte starts at bit 63 and has room for one bit; anything above 1 would not
            // fit into 64 bits or would ask for an eleventh byte.
            if (shift == 63 && b > 1) return false;
            v |= uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    bool Bytes(uint8_t* out, size_t n) {
        if (size_ - at < n) return Cut();
        std::memcpy(out, p_ + at, n);
        at += n;
        return true;
    }
    const uint8_t* Data() const { return p_; }
    size_t Size() const { return size_; }

  private:
    // Returns false so that the read methods can end with it. The flag stays set, and by it
    // ReadRecording knows a short file from a bad number.
    bool Cut() {
        cut = true;
        return false;
    }
    const uint8_t* p_;
    size_t size_;
};

bool ReadDigest(Reader& r, StateDigest& d) {
    uint64_t score, level, actors, draws, hash;
    if (!r.Varint(score) || !r.Varint(level) || !r.Varint(actors) || !r.Varint(draws) ||
        !r.Fixed(hash, 4))
        return false;
    const int64_t s = UnZigZag(score), l = UnZigZag(level);
    // A varint can carry 64 bits while these fields have 32, so the range is checked before
    // narrowing. Failing here leaves cut clear, which the caller reports as damage.
    if (s < INT32_MIN || s > INT32_MAX || l < INT32_MIN || l > INT32_MAX || actors > UINT32_MAX)
        return false;
    d.score = int32_t(s);
    d.level = int32_t(l);
    d.actors = uint32_t(actors);
    d.randomDraws = draws;
    d.gameHash = uint32_t(hash);
    return true;
}

} // namespace

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
    const auto& table = CrcTable();
    // Inverting on the way in and out lets a sum be continued: passing the result for one piece as
    // crc for the next gives the sum of both together. FileFingerprint and the chunk sums rely on
    // this.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

bool FileFingerprint(const std::string& path, uint64_t& size, uint32_t& crc) {
    const std::unique_ptr<StoredFile> file = Files().OpenForReading(path);
    if (!file) return false;
    std::vector<uint8_t> buffer(1 << 16);
    size = 0;
    crc = 0;
    // size is both the count so far and the next position to read. After a failed read, size and
    // crc cover only the part read until then, so they mean something only when true is returned.
    while (size < file->Size()) {
        const size_t n = size_t(std::min<uint64_t>(buffer.size(), file->Size() - size));
        if (!file->ReadAt(size, buffer.data(), n)) return false;
        crc = Crc32(buffer.data(), n, crc);
        size += n;
    }
    return true;
}

// --- Writing -----------------------------------------------------------------

RecordingWriter::~RecordingWriter() = default;

bool RecordingWriter::Open(const std::string& path, std::string& error) {
    file_ = Files().OpenForWriting(path);
    if (!file_) {
        // With no file open, Flush and Close return at once.
        error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    return true;
}

void RecordingWriter::Fail(const char* what) {
    // Only the first failure is kept and printed; the later ones would otherwise repeat the
    // message at each flush.
    if (!failure_.empty()) return;
    failure_ = "the recording " + path_ + " could not be " + what + ": " + std::strerror(errno) +
               "; it holds only what came before";
    std::fprintf(stderr, "Sirelle: %s\n", failure_.c_str());
}

void RecordingWriter::WriteHeader(const RecordingHeader& header) {
    if (headerDone_) return;
    // Replacing the buffer loses nothing, since Add sets every event aside until headerDone_ is
    // set.
    out_ = HeaderBytes(header);
    headerDone_ = true;
    // The header has its own sum, so the first chunk begins after it.
    chunkCrc_ = 0;
    // What was recorded before the header was known follows it.
    for (const auto& e : early_) Encode(e);
    early_.clear();
}

void RecordingWriter::Add(const RecordingEvent& e) {
    if (!headerDone_) {
        early_.push_back(e);
        return;
    }
    Encode(e);
}

void RecordingWriter::Encode(const RecordingEvent& e) {
    // A wait reads the clock until it is late enough: only its last reading
    // is kept, so the wait ends on the same value when replayed.
    if (e.kind == RecordingEvent::Kind::WaitTick) {
        // Each further reading overwrites the one held: a wait that reads 100, 105 and 110 leaves
        // a single record with 110.
        pendingWait_ = true;
        pendingWaitValue_ = e.value;
        return;
    }
    // Any other event ends the wait, so the held reading is written before it and the order is
    // kept.
    EmitPendingWait();
    // Taken after the held wait is written, because EmitPendingWait adds its own bytes to the sum
    // and they would be counted twice.
    const size_t start = out_.size();
    using K = RecordingEvent::Kind;
    switch (e.kind) {
    case K::Frame:
        out_.push_back(kTagFrame);
        break;
    case K::NoMessage:
        out_.push_back(kTagNoMessage);
        break;
    case K::Message:
        out_.push_back(kTagMessage);
        out_.push_back(uint8_t(e.message.kind));
        PutVarint(out_, e.message.wParam);
        PutVarint(out_, e.message.lParam);
        break;
    case K::Tick:
        out_.push_back(kTagTick);
        // The unsigned difference wraps when the clock goes back, and the cast makes it a small
        // negative number: from 1000 to 990 is -10, stored as 19.
        PutVarint(out_, ZigZag(int64_t(e.value - lastTick_)));
        lastTick_ = e.value;
        break;
    // Held back at the top, so it does not get here; the case keeps the switch complete.
    case K::WaitTick:
        break;
    case K::Answer:
        out_.push_back(kTagAnswer);
        out_.push_back(uint8_t(e.value));
        break;
    case K::Service:
        out_.push_back(kTagService);
        out_.push_back(e.service);
        PutVarint(out_, e.value);
        break;
    case K::Digest:
    case K::End:
        out_.push_back(e.kind == K::Digest ? kTagDigest : kTagEnd);
        // The value has to be the number of frames recorded so far, which the reader compares with
        // its own count.
        PutVarint(out_, e.value);
        PutDigest(out_, e.digest);
        // Closes the chunk: the sum takes in the digest record but not the four bytes of the sum
        // itself, then starts again from 0. The return skips the common step below, which would
        // count the record a second time.
        chunkCrc_ = Crc32(out_.data() + start, out_.size() - start, chunkCrc_);
        PutFixed(out_, chunkCrc_, 4);
        chunkCrc_ = 0;
        return;
    }
    // The sum is carried on record by record, so Flush may empty the buffer between two events in
    // the middle of a chunk.
    chunkCrc_ = Crc32(out_.data() + start, out_.size() - start, chunkCrc_);
}

void RecordingWriter::EmitPendingWait() {
    if (!pendingWait_) return;
    // Cleared before writing, so a held reading is written once, whether the next event or Close
    // asks for it.
    pendingWait_ = false;
    const size_t start = out_.size();
    out_.push_back(kTagWaitTick);
    PutVarint(out_, ZigZag(int64_t(pendingWaitValue_ - lastTick_)));
    lastTick_ = pendingWaitValue_;
    chunkCrc_ = Crc32(out_.data() + start, out_.size() - start, chunkCrc_);
}

void RecordingWriter::Flush() {
    // Before the header is known nothing reaches the file; the early events wait in early_, not in
    // this buffer.
    if (!file_ || !headerDone_) return;
    if (!out_.empty() && !file_->Append(out_.data(), out_.size())) Fail("written in full");
    // Emptied after a failed append as well, so the buffer does not grow while the session goes
    // on.
    out_.clear();
}

void RecordingWriter::Close() {
    if (!file_) return;
    // The held reading has to enter the buffer before the last flush. Resetting the file at the
    // end makes a second Close return at once.
    if (headerDone_) EmitPendingWait();
    Flush();
    if (!file_->Close()) Fail("closed");
    file_.reset();
}

std::vector<uint8_t> RecordingWriter::Encode(const RecordingHeader& header,
                                             const std::vector<RecordingEvent>& events) {
    // Goes through the same steps as a live recording but with no file, so the bytes come out of
    // the buffer. Close would return at once without a file, hence the held wait is written by
    // hand.
    RecordingWriter w;
    w.WriteHeader(header);
    for (const auto& e : events) w.Add(e);
    w.EmitPendingWait();
    return std::move(w.out_);
}

// --- Reading -----------------------------------------------------------------

bool ReadRecording(const uint8_t* data, size_t size, Recording& out, std::string& error) {
    out = Recording{};
    // The size is checked first, so the comparison does not read past a short file.
    if (size < sizeof kRecordingMagic || std::memcmp(data, kRecordingMagic, 8) != 0) {
        error = "not a recording";
        return false;
    }
    Reader r(data, size);
    r.at = 8;
    uint64_t version = 0, seed = 0, archiveSize = 0, archiveCrc = 0, headerCrc = 0;
    uint8_t versionLength = 0;
    RecordingHeader& h = out.header;
    auto truncatedHeader = [&] {
        error = "truncated recording: it ends inside its header";
        return false;
    };
    if (!r.Fixed(version, 2)) return truncatedHeader();
    // Checked before the rest, whose layout depends on it, so a file of another format is named as
    // such and not as damaged.
    if (version != kRecordingVersion) {
        error = "a recording of format version " + std::to_string(version) +
                "; this game reads version " + std::to_string(kRecordingVersion);
        return false;
    }
    if (!r.Byte(versionLength)) return truncatedHeader();
    // Refused before the text is sized and read, since a sound file has no more than the writer's
    // limit.
    if (versionLength > kMaxVersionText) {
        error = "damaged recording: its header is not sound";
        return false;
    }
    h.gameVersion.resize(versionLength);
    if (!r.Bytes(reinterpret_cast<uint8_t*>(h.gameVersion.data()), versionLength) ||
        !r.Fixed(seed, 4) || !r.Byte(h.firstScreen) || !r.Fixed(archiveSize, 8) ||
        !r.Fixed(archiveCrc, 4) || !r.Bytes(h.settings, sizeof h.settings))
        return truncatedHeader();
    // The sum covers the bytes up to here, the magic included, so the place is noted before the
    // sum itself is read.
    const size_t headerEnd = r.at;
    if (!r.Fixed(headerCrc, 4)) return truncatedHeader();
    if (uint32_t(headerCrc) != Crc32(data, headerEnd) || h.firstScreen > 3) {
        error = "damaged recording: its header is not sound";
        return false;
    }
    h.seed = uint32_t(seed);
    h.archiveSize = archiveSize;
    h.archiveCrc = uint32_t(archiveCrc);

    uint64_t lastTick = 0, frames = 0;
    // The first chunk starts behind the header's sum, as in the writer.
    size_t chunkStart = r.at;
    auto damaged = [&](size_t at, const char* what) {
        error = "damaged recording: " + std::string(what) + " at byte " + std::to_string(at) +
                " (frame " + std::to_string(frames) + ")";
        return false;
    };
    using K = RecordingEvent::Kind;
    while (r.at < size) {
        const size_t start = r.at;
        uint8_t tag = 0;
        // Cannot fail, as the loop has just made sure that a byte is left.
        r.Byte(tag);
        RecordingEvent e;
        bool ok = true;
        switch (tag) {
        case kTagFrame:
            e.kind = K::Frame;
            ++frames;
            break;
        case kTagNoMessage:
            e.kind = K::NoMessage;
            break;
        case kTagMessage: {
            e.kind = K::Message;
            uint8_t kind = 0;
            uint64_t w = 0, l = 0;
            ok = r.Byte(kind) && r.Varint(w) && r.Varint(l);
            if (ok && (kind == uint8_t(MsgKind::None) || kind > uint8_t(MsgKind::Quit) ||
                       w > UINT32_MAX || l > UINT32_MAX))
                return damaged(start, "a message that is not sound");
            e.message = Message{MsgKind(kind), uint32_t(w), uint32_t(l)};
            break;
        }
        case kTagTick:
        case kTagWaitTick: {
            e.kind = tag == kTagTick ? K::Tick : K::WaitTick;
            // Only the last reading of a wait is written, so two never
            // follow each other.
            if (e.kind == K::WaitTick && !out.events.empty() &&
                out.events.back().kind == K::WaitTick)
                return damaged(start, "a wait's reading twice");
            uint64_t delta = 0;
            ok = r.Varint(delta);
            // Adding with unsigned wrap undoes the writer's difference, so a clock that went back
            // comes out right: 1000 with a stored 19 gives 990.
            e.value = lastTick + uint64_t(UnZigZag(delta));
            lastTick = e.value;
            break;
        }
        case kTagAnswer: {
            e.kind = K::Answer;
            uint8_t answer = 0;
            ok = r.Byte(answer);
            if (ok && answer > uint8_t(BoxAnswer::No))
                return damaged(start, "a message box answer that is not sound");
            e.value = answer;
            break;
        }
        case kTagService:
            e.kind = K::Service;
            ok = r.Byte(e.service) && r.Varint(e.value);
            if (ok && (e.service < 1 || e.service > 4 || e.value > INT32_MAX))
                return damaged(start, "a service record that is not sound");
            break;
        case kTagDigest:
        case kTagEnd: {
            e.kind = tag == kTagDigest ? K::Digest : K::End;
            uint64_t crc = 0;
            ok = r.Varint(e.value) && ReadDigest(r, e.digest);
            // The end of the summed bytes, noted before the stored sum moves the position on.
            const size_t checked = r.at;
            ok = ok && r.Fixed(crc, 4);
            // A digest that is merely cut off passes this test and is dealt with after the switch.
            if (!ok && !r.cut) return damaged(start, "a state digest that is not sound");
            if (ok) {
                // The bytes are checked before the frame count, so a count that went wrong through
                // damage is reported as a failed check.
                if (uint32_t(crc) != Crc32(data + chunkStart, checked - chunkStart))
                    return damaged(start, "a check that fails");
                if (e.value != frames)
                    return damaged(start, "a state digest out of step with the frames");
                // The next chunk begins behind the sum, where the writer started again from 0.
                chunkStart = r.at;
            }
            break;
        }
        default:
            return damaged(start, "an unknown record");
        }
        // The break in here stands outside the switch and so leaves the loop: the cut record is
        // dropped and the events before it are kept.
        if (!ok) {
            if (!r.cut) return damaged(start, "a number that is not sound");
            break; // cut off in the middle of the record
        }
        out.events.push_back(e);
        if (e.kind == K::End) {
            // The closing record must be the last thing in the file.
            if (r.at != size) return damaged(r.at, "bytes after the closing record");
            out.framesRecorded = frames;
            return true;
        }
    }
    // Running out of bytes without a closing record is not an error: what was read is returned
    // with truncated set, so a session that broke off can still be used.
    out.truncated = true;
    out.framesRecorded = frames;
    return true;
}

namespace {
// Far more than hours of play make; a file larger than this is not ours.
constexpr size_t kMaxRecordingBytes = size_t(1) << 30;
} // namespace

bool ReadRecordingFile(const std::string& path, Recording& out, std::string& error) {
    // Only a plain file is read (a pipe must not hang the start-up), and
    // none larger than any game makes.
    std::vector<uint8_t> bytes;
    // The limit goes along with the request, and a file beyond it comes back as TooLarge, which
    // gets a message of its own; every other failure shares one.
    const ReadResult result = Files().ReadFile(path, bytes, kMaxRecordingBytes);
    if (result == ReadResult::TooLarge) {
        error = "cannot read the recording " + path + ": it is larger than any recording";
        return false;
    }
    if (result != ReadResult::Read) {
        error = "cannot read the recording " + path;
        return false;
    }
    return ReadRecording(bytes.data(), bytes.size(), out, error);
}

} // namespace sirelle
