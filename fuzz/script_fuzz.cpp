// The runner's script reader on any text, and the check that every `set` and
// `actor` of a parsed script names a variable that exists and gives it a
// value it can hold (made before a run, on scratch copies).
#include "runner.h"
#include "script.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace sirelle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<sim::Command> script;
    std::string error;
    if (!sim::ParseScript(in, script, error)) {
        // A refused script says where.
        if (error.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    for (const auto& c : script)
        if (c.line < 1 || (c.kind == sim::Command::Kind::Frames && c.frames < 0)) std::abort();
    if (!sim::CheckScript(script, error) && error.rfind("line ", 0) != 0) std::abort();
    return 0;
}
