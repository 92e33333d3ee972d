// A small text file of `key = value` lines with `#` comments, read and
// written without losing anything the game does not know: comments, blank
// lines, unknown keys and their order all survive a save. Saving replaces
// the file atomically (a new file beside it, then a rename), and a file that
// could not be read at all is kept aside, never written over.
#pragma once

#include <string>
#include <vector>

namespace sirelle {

class ConfigFile {
  public:
    enum class LoadResult { Missing, Read, Unreadable };

    // Reads the file; its lines replace what the object held. A missing
    // file gives an empty one; an unreadable one (not a plain file, too
    // large, binary, no permission) too, and it is remembered so that Save
    // keeps it aside.
    LoadResult Load(const std::string& path);
    // Takes the text as if read from a file.
    void Parse(const std::string& text);

    // The value of the last line naming the key, trimmed; null when none does.
    const std::string* Get(const std::string& key) const;
    // Rewrites the value of the last line naming the key, keeping a comment
    // after it; appends `key = value` when no line names it.
    void Set(const std::string& key, const std::string& value);
    // Appends a line as it is (a comment, a blank line).
    void AppendLine(const std::string& line);
    // The keys of every `key = value` line, in order (repeats included).
    std::vector<std::string> Keys() const;

    std::string Text() const;

    // Writes the text to `path` through `path.tmp` and a rename, creating
    // the path's folder when missing. When the last Load found the file
    // unreadable, that file is first moved to `path.unread`. Problems are
    // said on stderr; false when the file was not written.
    bool Save(const std::string& path);

  private:
    struct Line {
        std::string text;
        std::string key;   // empty for comments, blank and unparsable lines
        std::string value; // trimmed, without a trailing comment
    };
    static Line ParseLine(const std::string& text);
    std::vector<Line> lines_;
    bool unreadableFound_ = false;
};

} // namespace sirelle
