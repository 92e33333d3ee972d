/*
 * Converts between text and typed variables, and finds a variable by its dotted path. A walk over
 * described records feeds PathFinder: Begin and End track how deep the walk is and how much of the
 * path has matched, Value picks up the variable, and Result reports once the walk is over.
 * ParseLeaf and LeafJson then work on the Leaf found. Both try the integer types first through one
 * shared dispatcher and switch over the remaining types afterwards.
 */
#include "fields.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace sirelle::sim {

std::string Quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '\'';
    out += text;
    out += '\'';
    return out;
}

// The view stays valid until the program exits, because the strings sit in a static vector that
// nothing resizes after it is built. Index 4095 is the last with a name of its own; 4096 and up
// share "?".
std::string_view IndexName(size_t index) {
    // Enough for the largest table (the particles) and then some; built once.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n(4096);
        for (size_t i = 0; i < n.size(); ++i) n[i] = std::to_string(i);
        return n;
    }();
    return index < names.size() ? std::string_view(names[index]) : std::string_view("?");
}

namespace {

// Doubles to and from text: std::from_chars and std::to_chars where the
// standard library has them for floating point, else the C library (the
// WebAssembly build's library has only the integer ones), exact both ways.
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& v) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, v);
#else
    const std::string text(first, last);
    // strtod would skip leading blanks and take a plus sign, which std::from_chars refuses, so
    // both are turned away here.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+')
        return {first, std::errc::invalid_argument};
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise be taken for this call's.
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    if (errno == ERANGE) return {first + (end - text.c_str()), std::errc::result_out_of_range};
    v = parsed;
    // `end` points into the local copy; its offset is carried over to the caller's buffer.
    return {first + (end - text.c_str()), std::errc()};
#endif
}

std::to_chars_result DoubleToChars(char* first, char* last, double v) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, v);
#else
    // The shortest of %.15g, %.16g and %.17g that reads back as the same value.
    for (int digits = 15; digits <= 17; ++digits) {
        const int n = std::snprintf(first, size_t(last - first), "%.*g", digits, v);
        // snprintf returns the length it wanted, so n at or above the room left means the text was
        // cut.
        if (n < 0 || n >= last - first) return {last, std::errc::value_too_large};
        // Seventeen significant digits are enough for any double, so the last round needs no
        // check. 0.1 already reads back at 15 digits and comes out as "0.1".
        if (digits == 17 || std::strtod(first, nullptr) == v) return {first + n, std::errc()};
    }
    return {last, std::errc::value_too_large};
#endif
}

template <typename T> bool ParseInteger(std::string_view text, void* p, std::string& error) {
    long long value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    if (!text.empty() && text[0] == '+') ++first;
    const auto [end, ec] = std::from_chars(first, last, value);
    // The text is read as a long long and then held against T's limits: 300 for a uint8_t parses
    // but exceeds 255, and -1 is below 0. The upper test compares unsigned values, and so first
    // makes sure the value is positive.
    if (ec == std::errc::result_out_of_range ||
        (ec == std::errc() && end == last &&
         (value < (long long)std::numeric_limits<T>::min() ||
          (value > 0 && (unsigned long long)value > std::numeric_limits<T>::max())))) {
        error = "value " + std::string(text) + " does not fit the variable";
        return false;
    }
    // Stopping before the end means trailing characters, as in "12x".
    if (ec != std::errc() || end != last || first == last) {
        error = Quoted(text) + " is not a whole number";
        return false;
    }
    const T v = T(value);
    // The store comes after the last check, which is what leaves the variable unchanged on
    // failure.
    std::memcpy(p, &v, sizeof v);
    return true;
}

template <typename T> std::string IntegerJson(const void* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    // to_string promotes an 8-bit value to int, so 65 gives "65" and not a letter.
    return std::to_string(v);
}

// Calls f with a zero of the integer type a leaf holds; false for the other
// types.
template <typename F> bool WithIntegerType(LeafType type, F&& f) {
    switch (type) {
    case LeafType::I8:
        f(int8_t{});
        return true;
    case LeafType::U8:
        f(uint8_t{});
        return true;
    case LeafType::I16:
        f(int16_t{});
        return true;
    case LeafType::U16:
        f(uint16_t{});
        return true;
    case LeafType::I32:
        f(int32_t{});
        return true;
    case LeafType::U32:
        f(uint32_t{});
        return true;
    case LeafType::I64:
        f(int64_t{});
        return true;
    case LeafType::U64:
        f(uint64_t{});
        return true;
    default:
        return false;
    }
}

} // namespace

bool ParseLeaf(Leaf leaf, std::string_view text, std::string& error) {
    bool parsed = false;
    // The dispatcher's result says whether the type is an integer, `parsed` whether the text was
    // good. Keeping them apart lets a bad integer return with its own message instead of falling
    // through to "unknown variable type".
    if (WithIntegerType(leaf.type, [&](auto zero) {
            parsed = ParseInteger<decltype(zero)>(text, leaf.p, error);
        }))
        return parsed;
    switch (leaf.type) {
    case LeafType::Bool: {
        if (text != "0" && text != "1") {
            error = Quoted(text) + " is not 0 or 1";
            return false;
        }
        const bool v = text == "1";
        std::memcpy(leaf.p, &v, sizeof v);
        return true;
    }
    case LeafType::F64: {
        double v = 0;
        const char* first = text.data();
        const char* last = first + text.size();
        if (!text.empty() && text[0] == '+') ++first;
        const auto [end, ec] = DoubleFromChars(first, last, v);
        // "inf" and "nan" parse as doubles, so finiteness is tested separately.
        if (ec != std::errc() || end != last || first == last || !std::isfinite(v)) {
            error = Quoted(text) + " is not a number";
            return false;
        }
        std::memcpy(leaf.p, &v, sizeof v);
        return true;
    }
    case LeafType::Text:
        // The size counts the NUL: a field of 8 takes up to 7 characters.
        if (text.size() + 1 > leaf.size) {
            error = "text longer than " + std::to_string(leaf.size - 1) + " characters";
            return false;
        }
        if (text.find('\0') != std::string_view::npos) {
            error = "text with a NUL";
            return false;
        }
        // Clearing the whole field supplies the NUL and wipes the tail of a longer old text.
        std::memset(leaf.p, 0, leaf.size);
        std::memcpy(leaf.p, text.data(), text.size());
        return true;
    default: // the integers, above
        break;
    }
    error = "unknown variable type";
    return false;
}

std::string LeafJson(Leaf leaf) {
    std::string number;
    if (WithIntegerType(leaf.type,
                        [&](auto zero) { number = IntegerJson<decltype(zero)>(leaf.p); }))
        return number;
    switch (leaf.type) {
    case LeafType::Bool:
        return *static_cast<const bool*>(leaf.p) ? "1" : "0";
    case LeafType::F64: {
        double v;
        std::memcpy(&v, leaf.p, sizeof v);
        if (!std::isfinite(v)) return "null"; // JSON has no infinities
        char buffer[64];
        const auto [end, ec] = DoubleToChars(buffer, buffer + sizeof buffer, v);
        return ec == std::errc() ? std::string(buffer, end) : "null";
    }
    case LeafType::Text: {
        // Up to the NUL, never past the field; bytes outside printable ASCII
        // are escaped (read as Latin-1), so the dump is always valid JSON.
        const auto* s = static_cast<const unsigned char*>(leaf.p);
        std::string out = "\"";
        for (size_t i = 0; i < leaf.size && s[i] != 0; ++i) {
            const unsigned char c = s[i];
            if (c == '"' || c == '\\') {
                out += '\\';
                out += char(c);
            } else if (c < 0x20 || c >= 0x7F) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(c));
                out += escape;
            } else {
                out += char(c);
            }
        }
        return out + "\"";
    }
    default: // the integers, above
        break;
    }
    return "null";
}

PathFinder::PathFinder(std::string_view path) {
    size_t start = 0;
    while (true) {
        const size_t dot = path.find('.', start);
        // For the last name `dot` is npos, and substr cuts the huge count to what is left. An
        // empty path still gives one empty name, so segments_.back() exists.
        segments_.emplace_back(path.substr(start, dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
}

void PathFinder::Value(std::string_view name, Leaf leaf) {
    // Unequal depth_ and matched_ mean the walk is inside something off the path. For
    // "settings.latest.0.levelNumber" both are 3 inside element 0, and with four names the next
    // match must be the variable itself.
    if (found_ || depth_ != matched_ || matched_ + 1 != segments_.size()) return;
    if (name == segments_.back()) {
        found_ = true;
        leaf_ = leaf;
    }
}

void PathFinder::Begin(std::string_view name, bool) {
    if (!found_ && depth_ == matched_ && matched_ < segments_.size() &&
        name == segments_[matched_]) {
        // A record matching the last name does not raise matched_, so depth_ runs ahead and
        // nothing inside it can match.
        if (matched_ + 1 == segments_.size())
            foundRecord_ = true;
        else
            ++matched_;
    }
    ++depth_;
}

void PathFinder::End(bool) {
    --depth_;
    // Leaving a record on the path takes its name back. Leaving an unrelated one changes nothing:
    // with matched_ 1 and depth_ 2, depth_ drops to 1 and matched_ stays.
    if (matched_ > depth_) matched_ = depth_;
}

bool PathFinder::Result(Leaf& out, std::string& error) const {
    if (found_) {
        out = leaf_;
        return true;
    }
    std::string path;
    for (size_t i = 0; i < segments_.size(); ++i) path += (i ? "." : "") + segments_[i];
    error = foundRecord_ ? Quoted(path) + " is a record or a list, not one variable"
                         : "no variable named " + Quoted(path);
    return false;
}

} // namespace sirelle::sim
