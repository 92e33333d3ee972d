// Writes what a Visitor walks as indented JSON: records as objects, lists as
// arrays (a list of plain values on one line).
#pragma once

#include "fields.h"

#include <string>
#include <vector>

namespace sirelle::sim {

class JsonWriter final : public Visitor {
  public:
    JsonWriter(); // opens the outermost object
    void Value(std::string_view name, Leaf leaf) override;
    void Begin(std::string_view name, bool list) override;
    void End(bool list) override;
    // A value already in JSON form (null, a number, a quoted string).
    void Raw(std::string_view name, std::string_view json);
    // Closes the outermost object and hands the text over.
    std::string Finish();

  private:
    struct Level {
        bool list;
        size_t items = 0;
        bool nested = false; // a list holding records or lists
    };
    void Key(std::string_view name, bool container);
    void Newline();
    std::string out_;
    std::vector<Level> levels_;
};

// `text` as a JSON string.
std::string JsonString(std::string_view text);

} // namespace sirelle::sim
