// The recording reader on any bytes: it refuses with one line or reads; what
// it reads whole is written back by the writer into bytes that read the same.
#include "shell/recording.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace sirelle;

namespace {

bool SameEvent(const RecordingEvent& a, const RecordingEvent& b) {
    return a.kind == b.kind && a.service == b.service && a.value == b.value &&
           a.message.kind == b.message.kind && a.message.wParam == b.message.wParam &&
           a.message.lParam == b.message.lParam && a.digest == b.digest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Recording rec;
    std::string error;
    if (!ReadRecording(data, size, rec, error)) {
        if (error.empty() || error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    // Read back from the writer's bytes, the events are the same. (A
    // truncated one may end on a wait's reading the writer would still hold.)
    const std::vector<uint8_t> bytes = RecordingWriter::Encode(rec.header, rec.events);
    Recording again;
    if (!ReadRecording(bytes.data(), bytes.size(), again, error)) std::abort();
    if (again.events.size() != rec.events.size() || again.truncated != rec.truncated) std::abort();
    for (size_t i = 0; i < rec.events.size(); ++i)
        if (!SameEvent(rec.events[i], again.events[i])) std::abort();
    return 0;
}
