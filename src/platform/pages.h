// Memory in whole pages straight from the machine, for the big buffers that
// start-up fills in one go (core/big_pages.h): the machine is asked to back
// them with huge pages where it can.
#pragma once

#include <cstddef>

namespace sirelle {

// Whether this machine maps pages for big buffers at all (where it does not,
// they are plain memory).
bool MachineMapsPages();
// `length` bytes (a whole number of `alignment`s) starting on an
// `alignment` boundary, advised to be backed by huge pages; null when none
// is left.
void* MapPages(std::size_t length, std::size_t alignment);
void UnmapPages(void* start, std::size_t length);

} // namespace sirelle
