// Recordings of whole sessions: the file format, its writer and its reader.
//
// A recording is a header (what the session started from) and a stream of
// events: everything that reached the rules from the platform, in the order
// the rules asked for it. Replaying feeds the same events back, so the game
// runs the same frames bit for bit. The layout is in the README's section on
// recordings; kRecordingVersion changes whenever it changes.
#pragma once

#include "platform/platform.h"
#include "platform/storage.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace sirelle {

inline constexpr char kRecordingMagic[8] = {'S', 'I', 'R', 'E', 'C', 'O', 'R', 'D'};
inline constexpr uint16_t kRecordingVersion = 1;
inline constexpr int kRecordingSettingsSize = 680; // the settings record, as in Settings/S001
inline constexpr int kDigestInterval = 50;         // frames between two state digests

// A small fingerprint of the game's state, compared while replaying.
struct StateDigest {
    int32_t score = 0;
    int32_t level = 0;
    uint32_t actors = 0;      // active slots of every actor table together
    uint64_t randomDraws = 0; // values drawn from the random generator so far
    uint32_t gameHash = 0;    // of the whole Game record (0 when no game runs)
    bool operator==(const StateDigest&) const = default;
};

struct RecordingHeader {
    std::string gameVersion;
    uint32_t seed = 0;
    uint8_t firstScreen = 0; // FirstScreen: 0 the title screen
    uint64_t archiveSize = 0;
    uint32_t archiveCrc = 0;
    uint8_t settings[kRecordingSettingsSize] = {};
};

// One thing the rules received.
struct RecordingEvent {
    enum class Kind : uint8_t {
        Frame,     // a frame begins
        NoMessage, // a peek found no message
        Message,   // a peek took `message`
        Tick,      // a clock reading: `value`
        WaitTick,  // the clock reading that ended a wait (sleeps or spins before it)
        Answer,    // a message box's answer: `value` (BoxAnswer)
        Service,   // whether a service came up: `value` 0 or 1, `service` which
        Digest,    // the state after `value` frames
        End,       // the closing record: `value` frames in all, `digest` the state then
    };
    Kind kind = Kind::Frame;
    uint8_t service = 0;
    uint64_t value = 0;
    Message message{};
    StateDigest digest{};
};

// The services whose coming up or not the rules see.
enum class RecordedService : uint8_t {
    AudioBackend = 1,
    AudioDevice = 2,
    Music = 3,
    TimerPeriod = 4
};

// CRC-32 (the zlib/PNG polynomial), continued from `crc`.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
// The size and CRC-32 of a file; false when it cannot be read.
bool FileFingerprint(const std::string& path, uint64_t& size, uint32_t& crc);

// Writes a recording as the session goes. Events are buffered; Flush() hands
// them to the file. Nothing is written before the header.
class RecordingWriter {
  public:
    ~RecordingWriter();
    // Opens the file for writing; false (with `error`) when it cannot.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return file_ != nullptr; }
    // Writes the header, then whatever was recorded before it.
    void WriteHeader(const RecordingHeader& header);
    void Add(const RecordingEvent& e);
    void Flush();
    // Flushes and closes; a clean exit adds its closing record first.
    void Close();
    // The file could not be written in full (a full disk, a lost drive): the
    // first failure, said once on stderr; the game plays on without it.
    bool Failed() const { return !failure_.empty(); }
    const std::string& Failure() const { return failure_; }

    // The bytes of a whole recording, for tests and the fuzzer's seeds.
    static std::vector<uint8_t> Encode(const RecordingHeader& header,
                                       const std::vector<RecordingEvent>& events);

  private:
    void Encode(const RecordingEvent& e);
    void EmitPendingWait();
    void Fail(const char* what);
    std::unique_ptr<StoredWriter> file_;
    std::string path_;
    std::string failure_;
    bool headerDone_ = false;
    std::vector<uint8_t> out_; // not yet written to the file
    uint32_t chunkCrc_ = 0;    // of the body bytes since the last check record
    bool pendingWait_ = false; // a wait's reading, kept until it is the last of its wait
    uint64_t pendingWaitValue_ = 0;
    uint64_t lastTick_ = 0;             // tick readings are stored as differences
    std::vector<RecordingEvent> early_; // events before the header
};

// A whole recording read back and checked.
struct Recording {
    RecordingHeader header;
    std::vector<RecordingEvent> events;
    // The stream stops before its closing record: the file was cut short (the
    // session crashed or was killed). The events hold what came before.
    bool truncated = false;
    uint64_t framesRecorded = 0; // frames begun in the events
};

// Reads a recording from its bytes. Returns false with a one-line `error`
// for anything that is not a whole, sound recording of this version; a
// recording that is only cut short reads (with `truncated` set).
bool ReadRecording(const uint8_t* data, size_t size, Recording& out, std::string& error);
bool ReadRecordingFile(const std::string& path, Recording& out, std::string& error);

} // namespace sirelle
