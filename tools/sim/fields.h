// Named access to the game's variables, for the runner's state dump and its
// `set` and `actor` commands. Each record type lists its fields once, in a
// Describe(Visitor&, Record&) function; the dump and the path lookup both walk
// the same lists, so a name in the dump is always a name `set` accepts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace sirelle::sim {

enum class LeafType : uint8_t { Bool, I8, U8, I16, U16, I32, U32, I64, U64, F64, Text };

// One variable: its type and where it lives. For text, `size` is the whole
// field, the terminating NUL included.
struct Leaf {
    LeafType type = LeafType::I32;
    void* p = nullptr;
    size_t size = 0;
};

class Visitor {
  public:
    virtual ~Visitor() = default;
    // A variable. Inside a list, `name` is the element's index.
    virtual void Value(std::string_view name, Leaf leaf) = 0;
    // A record (list false) or a list (list true) and its end.
    virtual void Begin(std::string_view name, bool list) = 0;
    virtual void End(bool list) = 0;
};

// 'text', for messages.
std::string Quoted(std::string_view text);

// "0", "1", ... for the elements of lists.
std::string_view IndexName(size_t index);

// A record type shown as a list of its fields ([left, top, right, bottom]).
template <typename T> inline constexpr bool kDescribedAsList = false;

template <typename T> Leaf LeafOf(T& value) {
    using U = std::remove_cv_t<T>;
    Leaf leaf;
    leaf.p = const_cast<U*>(&value);
    leaf.size = sizeof(U);
    if constexpr (std::is_same_v<U, bool>)
        leaf.type = LeafType::Bool;
    else if constexpr (std::is_floating_point_v<U>) {
        static_assert(sizeof(U) == 8, "only doubles");
        leaf.type = LeafType::F64;
    } else if constexpr (std::is_signed_v<U>)
        leaf.type = sizeof(U) == 1   ? LeafType::I8
                    : sizeof(U) == 2 ? LeafType::I16
                    : sizeof(U) == 4 ? LeafType::I32
                                     : LeafType::I64;
    else
        leaf.type = sizeof(U) == 1   ? LeafType::U8
                    : sizeof(U) == 2 ? LeafType::U16
                    : sizeof(U) == 4 ? LeafType::U32
                                     : LeafType::U64;
    return leaf;
}

// Visits one field: a number, a text (char array), a list (any other array)
// or a record (a type with a Describe overload).
template <typename T> void Field(Visitor& v, std::string_view name, T& value) {
    if constexpr (std::is_arithmetic_v<T>) {
        v.Value(name, LeafOf(value));
    } else if constexpr (std::is_array_v<T>) {
        using Element = std::remove_extent_t<T>;
        constexpr size_t n = std::extent_v<T>;
        if constexpr (std::is_same_v<Element, char>) {
            v.Value(name, Leaf{LeafType::Text, value, n});
        } else {
            v.Begin(name, true);
            for (size_t i = 0; i < n; ++i) Field(v, IndexName(i), value[i]);
            v.End(true);
        }
    } else {
        v.Begin(name, kDescribedAsList<T>);
        Describe(v, value);
        v.End(kDescribedAsList<T>);
    }
}

// Reads a value written in a script into the variable. False, with the
// reason, when the text is not a value of the variable's type or does not
// fit it; the variable is then unchanged. Text takes the whole string, which
// must leave room for the NUL.
bool ParseLeaf(Leaf leaf, std::string_view text, std::string& error);

// The variable as a JSON value (numbers, text as a string).
std::string LeafJson(Leaf leaf);

// Finds the variable at a dotted path ("settings.latest.0.levelNumber")
// among what `describe` visits. On failure `error` says why: no such name,
// or the name is a record or list rather than one variable.
template <typename Describer>
bool FindLeaf(Describer&& describe, std::string_view path, Leaf& out, std::string& error);

// --- implementation of FindLeaf -----------------------------------------------

class PathFinder final : public Visitor {
  public:
    explicit PathFinder(std::string_view path);
    void Value(std::string_view name, Leaf leaf) override;
    void Begin(std::string_view name, bool list) override;
    void End(bool list) override;
    bool Result(Leaf& out, std::string& error) const;

  private:
    std::vector<std::string> segments_; // the path's names
    size_t matched_ = 0;                // path names matched by the records entered
    size_t depth_ = 0;                  // records and lists entered
    bool found_ = false;
    bool foundRecord_ = false;
    Leaf leaf_;
};

template <typename Describer>
bool FindLeaf(Describer&& describe, std::string_view path, Leaf& out, std::string& error) {
    PathFinder finder(path);
    describe(static_cast<Visitor&>(finder));
    return finder.Result(out, error);
}

} // namespace sirelle::sim
