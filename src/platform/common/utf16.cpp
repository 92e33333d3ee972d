/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, checking as it goes. Both
 * functions clear the output first and again on any failure, so a caller never sees half a result.
 * Empty input succeeds with empty output.
 */
#include "platform/common/utf16.h"

#include <cstdint>

namespace sirelle {

bool Utf8ToUtf16(std::string_view in, std::u16string& out, size_t maxUnits) {
    out.clear();
    for (size_t i = 0; i < in.size();) {
        const uint8_t lead = uint8_t(in[i]);
        uint32_t code = 0;
        size_t length = 0;
        uint32_t least = 0; // the smallest code the length may carry
        if (lead < 0x80) {
            code = lead;
            length = 1;
        } else if ((lead & 0xE0) == 0xC0) {
            code = lead & 0x1F;
            length = 2;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            code = lead & 0x0F;
            length = 3;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            code = lead & 0x07;
            length = 4;
            least = 0x10000;
        } else {
            out.clear();
            return false;
        }
        // Written as a subtraction, since i is below the size here; it must come before the loop
        // that reads the following bytes.
        if (in.size() - i < length) {
            out.clear();
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            const uint8_t next = uint8_t(in[i + k]);
            if ((next & 0xC0) != 0x80) {
                out.clear();
                return false;
            }
            // Each following byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        // C0 80 decodes to 0 in two bytes, below the least 0x80, so it is refused as overlong.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out.clear();
            return false;
        }
        if (code >= 0x10000) {
            // Codes above 0xFFFF become a pair: 0x1F600 leaves 0xF600, whose upper bits 0x3D and
            // lower bits 0x200 give D83D DE00.
            code -= 0x10000;
            out += char16_t(0xD800 + (code >> 10));
            out += char16_t(0xDC00 + (code & 0x3FF));
        } else {
            out += char16_t(code);
        }
        // Counts units, not characters, so a pair uses two of the limit; exactly maxUnits still
        // passes.
        if (out.size() > maxUnits) {
            out.clear();
            return false;
        }
        i += length;
    }
    return true;
}

bool Utf16ToUtf8(std::u16string_view in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        uint32_t code = in[i];
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (i + 1 >= in.size() || in[i + 1] < 0xDC00 || in[i + 1] > 0xDFFF) {
                out.clear();
                return false;
            }
            // The ++i also steps over the low half, so the loop does not meet it again as a lone
            // surrogate.
            code = 0x10000 + ((code - 0xD800) << 10) + (in[++i] - 0xDC00);
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            out.clear();
            return false;
        }
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }
    return true;
}

} // namespace sirelle
