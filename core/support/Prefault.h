#pragma once

#include <cstddef>

namespace glyph {

// Gives the pages of bytes from at on, about to be written, their memory
// at once, where the system can; what they hold stays as it is. Written
// one after another, the pages of a large list each stopped the thread for
// the system to give it memory (convertbench's rows). Only the pages
// wholly within are given, and too few to be worth it are left to be
// given as written. Prefault gives a range of pages on each thread;
// PrefaultHere all of them on the caller's.
void Prefault(const void* at, std::size_t bytes);
void PrefaultHere(const void* at, std::size_t bytes);

} // namespace glyph
