#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The converter's files: what it reads, and how it writes its one output.

// More than any font holds (a font of every Unicode code, 12 × 12, is
// about 250 MB): input past this is refused rather than read until memory
// runs out.
inline constexpr std::size_t MaximumInput = std::size_t{1} << 30;

// Every file named, or standard input where none is or where one is "-",
// as one text, each file ended with a line break. Nothing, with error, for
// a name that is no regular file or pipe (a folder, a device), a file that
// cannot be read, or input past MaximumInput.
std::optional<std::string> ReadInputs(const std::vector<std::string>& files, std::istream& input, std::string& error);

// Writes text to path through a file of its own beside it, put in path's
// place only once it is written whole, so that a failure leaves whatever
// stood at path as it was. False, with error, when it cannot.
bool WriteWhole(const std::string& path, std::string_view text, std::string& error);
