#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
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

// The same, handed to piece as it is read, a piece at a time, where it
// need never be held whole; sized is told the size of each regular file
// before its pieces come, where it is within the bound. Where room is
// given, each piece is read straight into the room it gives for so many
// bytes, and handed to piece where it stands there. False, with error, as
// ReadInputs fails, after the pieces read before.
using InputPiece = std::function<void(std::string_view)>;
using InputRoom = std::function<std::span<char>(std::size_t most)>;
bool ReadInputPieces(const std::vector<std::string>& files, std::istream& input, std::string& error,
    const InputPiece& piece, const std::function<void(std::size_t)>& sized = {}, const InputRoom& room = {});

// The converter's one output, written in pieces as they are made: through a
// file of its own beside path, put in path's place by Commit only once it
// is written whole, so that a failure leaves whatever stood at path as it
// was; a pipe or a device is written to where it stands. A file never
// committed is removed.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // False, with error, when path cannot be written.
    bool Open(const std::string& path, std::string& error);
    // A failed write is told by Commit.
    void Write(std::string_view text);
    // False, with error, when the text did not reach path whole.
    bool Commit(std::string& error);

private:
    std::string m_path;
    std::string m_target;
    std::string m_made;
    int m_fd = -1;
    bool m_inPlace = false;
    // The errno of the first write that failed.
    int m_writeError = 0;
    bool m_exists = false;
    unsigned m_mode = 0;
};

// Writes text to path whole, as OutputFile does.
bool WriteWhole(const std::string& path, std::string_view text, std::string& error);
