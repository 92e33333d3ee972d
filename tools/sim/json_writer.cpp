/*
 * Builds the JSON in one string, with a stack of the open objects and lists to settle commas, line
 * breaks and indentation. Value, Raw and Begin call Key first, which writes what separates an item
 * from the one before it and, in an object, its name. Finish closes what is still open and moves
 * the text out, so it is the last call on a writer.
 */
#include "json_writer.h"

#include <cstdio>

namespace sirelle::sim {

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        // Bytes from 0x80 up are copied as they are; as a plain signed char they would pass for
        // control characters.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(c));
            out += escape;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

JsonWriter::JsonWriter() {
    out_.push_back('{');
    levels_.push_back(Level{false});
}

void JsonWriter::Newline() {
    out_ += '\n';
    out_.append(2 * levels_.size(), ' ');
}

void JsonWriter::Key(std::string_view name, bool container) {
    Level& level = levels_.back();
    if (level.items++ > 0) out_ += ',';
    if (level.list) {
        // Stays set for the rest of the list, so plain values after a record get lines of their
        // own too.
        if (container) level.nested = true;
        if (container || level.nested)
            Newline();
        else if (level.items > 1)
            out_ += ' ';
        return;
    }
    Newline();
    out_ += JsonString(name);
    out_ += ": ";
}

void JsonWriter::Value(std::string_view name, Leaf leaf) {
    Key(name, false);
    out_ += LeafJson(leaf);
}

void JsonWriter::Raw(std::string_view name, std::string_view json) {
    Key(name, false);
    out_ += json;
}

void JsonWriter::Begin(std::string_view name, bool list) {
    Key(name, true);
    out_ += list ? '[' : '{';
    levels_.push_back(Level{list});
}

void JsonWriter::End(bool list) {
    const Level level = levels_.back();
    levels_.pop_back();
    // The level is already popped, so the bracket lines up with the parent's items. An empty
    // container stays "{}" or "[]".
    if (level.items > 0 && (!level.list || level.nested)) Newline();
    out_ += list ? ']' : '}';
}

std::string JsonWriter::Finish() {
    while (!levels_.empty()) {
        const bool list = levels_.back().list;
        End(list);
    }
    out_ += '\n';
    return std::move(out_);
}

} // namespace sirelle::sim
