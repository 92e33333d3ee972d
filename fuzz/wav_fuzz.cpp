// The sound effects' WAV reader on any bytes: the samples it finds must lie
// inside the buffer, and copying them out must stay there.
#include "audio/wav.h"

#include <cstdlib>
#include <vector>

using namespace sirelle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so that a read one byte past the
    // end is seen even for the fuzzer's own buffer.
    std::vector<uint8_t> bytes(data, data + size);
    WavSamples wav;
    const WavResult result = ParseWav(bytes.data(), bytes.size(), wav);
    if (result != WavResult::Ok) {
        if (wav.data || wav.bytes) std::abort(); // left as it was
        return 0;
    }
    const uint8_t* begin = bytes.data();
    if (wav.data < begin || wav.bytes > bytes.size() ||
        size_t(wav.data - begin) > bytes.size() - wav.bytes)
        std::abort();
    std::vector<int16_t> samples(WavSampleCount(wav));
    WavCopySamples(wav, samples.data());
    return 0;
}
