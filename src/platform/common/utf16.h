// UTF-8, the game's own text, to and from UTF-16, the text of the Windows
// calls that take any path or message (the wide ones). Plain code, no window
// system: the Windows platform and its entry point use it, the tests check
// it as a table.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sirelle {

// The longest text the wide calls take (a path of the longest kind), in
// UTF-16 units.
constexpr size_t kMaxUtf16Units = 32767;

// False, with `out` empty, for bytes that are not UTF-8 (a stray
// continuation byte, a cut-off sequence, an overlong form, a surrogate's
// code, beyond U+10FFFF) and for a result longer than `maxUnits`.
bool Utf8ToUtf16(std::string_view in, std::u16string& out, size_t maxUnits = kMaxUtf16Units);
// False, with `out` empty, for a lone surrogate.
bool Utf16ToUtf8(std::u16string_view in, std::string& out);

} // namespace sirelle
