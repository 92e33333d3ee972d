// The game's two pieces of music, composed in code and written as Standard
// MIDI Files (format 1, General MIDI). The same bytes come out on every run.
#pragma once
#include <cstdint>
#include <vector>
namespace assetgen {
std::vector<std::uint8_t> ComposeTitleTheme(); // archive entry D001
std::vector<std::uint8_t> ComposeGameTheme();  // archive entry D002
} // namespace assetgen
