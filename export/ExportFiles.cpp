#include "ExportFiles.h"

#include "support/Prefault.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <istream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Why a call failed, in the converter's language where it is a common why.
std::string Why(int error)
{
    switch (error) {
    case ENOENT:
        return "nincs ilyen fájl vagy mappa";
    case EACCES:
    case EPERM:
        return "nincs hozzá jog";
    case ENOSPC:
        return "betelt a lemez";
    case EROFS:
        return "csak olvasható fájlrendszer";
    case EISDIR:
        return "ez mappa";
    default:
        return std::strerror(error);
    }
}

std::string Said(const std::string& what, const std::string& name, int error = errno)
{
    return what + ": " + name + " (" + Why(error) + ")";
}

// Hands what stream holds to piece as it is read, counting it in total;
// false once total would pass the bound. last is the last byte handed on.
bool ReadAll(std::istream& stream, std::size_t& total, const InputPiece& piece, const InputRoom& room, char& last)
{
    // A piece is small enough to stay in the cache while it is read
    // (convertbench's rows), and read where it is taken, where room is
    // given: copied there from a buffer of its own, each byte of the input
    // was copied twice.
    constexpr std::size_t PieceSize = std::size_t{1} << 18;
    std::vector<char> buffer(room ? 0 : PieceSize);
    for (;;) {
        const std::span<char> into = room ? room(PieceSize) : std::span<char>(buffer);
        if (!stream.read(into.data(), static_cast<std::streamsize>(into.size())) && stream.gcount() == 0)
            return true;
        const auto got = static_cast<std::size_t>(stream.gcount());
        total += got;
        if (total > MaximumInput)
            return false;
        piece(std::string_view(into.data(), got));
        last = into[got - 1];
    }
}

// As many links as the system follows in a path.
constexpr int MaximumLinks = 40;

// Writes the whole text to fd; false when a write fails.
bool WriteAll(int fd, std::string_view text)
{
    for (std::size_t done = 0; done < text.size();) {
        const ::ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

std::string TooLarge()
{
    return "a bemenet nagyobb " + std::to_string(MaximumInput >> 20) + " MiB-nál, ennyi egy betűkészletben sincs";
}

} // namespace

bool ReadInputPieces(const std::vector<std::string>& files, std::istream& input, std::string& error,
    const InputPiece& piece, const std::function<void(std::size_t)>& sized, const InputRoom& room)
{
    std::size_t total = 0;
    // Each input ends with a line break, so that the next one's first line
    // is a line of its own.
    const auto read = [&](std::istream& stream) {
        const std::size_t before = total;
        char last = '\n';
        if (!ReadAll(stream, total, piece, room, last)) {
            error = TooLarge();
            return false;
        }
        if (total > before && last != '\n' && last != '\r') {
            piece("\n");
            ++total;
        }
        return true;
    };
    const auto standardInput = [&] {
        if (!read(input))
            return false;
        if (input.bad()) {
            error = "a szabványos bemenet nem olvasható";
            return false;
        }
        return true;
    };
    if (files.empty())
        return standardInput();
    for (const std::string& name : files) {
        if (name == "-") {
            if (!standardInput())
                return false;
            continue;
        }
        struct stat status { };
        if (::stat(name.c_str(), &status) != 0) {
            error = Said("a fájl nem nyitható meg", name);
            return false;
        }
        // A pipe is what a shell's <(…) gives; a folder or a device is no
        // output of the editor.
        if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode)) {
            error = std::string(S_ISDIR(status.st_mode) ? "ez mappa, nem fájl: " : "ez nem közönséges fájl: ") + name;
            return false;
        }
        std::ifstream file(name, std::ios::binary);
        if (!file) {
            error = Said("a fájl nem nyitható meg", name);
            return false;
        }
        // A size past the bound is no room to make: that input is refused
        // once the bound is read.
        if (sized && S_ISREG(status.st_mode) && status.st_size > 0
            && static_cast<std::size_t>(status.st_size) < MaximumInput - total)
            sized(static_cast<std::size_t>(status.st_size));
        if (!read(file))
            return false;
        if (file.bad()) {
            error = Said("a fájl nem olvasható", name);
            return false;
        }
    }
    return true;
}

std::optional<std::string> ReadInputs(const std::vector<std::string>& files, std::istream& input, std::string& error)
{
    std::string all;
    const auto piece = [&all](std::string_view more) { all += more; };
    // Read into room made once, not grown by doubling and copying, its
    // memory given at once (convertbench's "--from table"). Given on the
    // threads, the peak of reading a table grew by almost a megabyte.
    const auto sized = [&all](std::size_t size) {
        all.reserve(all.size() + size + 1);
        glyph::PrefaultHere(all.data() + all.size(), size + 1);
    };
    if (!ReadInputPieces(files, input, error, piece, sized))
        return std::nullopt;
    return all;
}

OutputFile::~OutputFile()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    if (!m_inPlace)
        ::unlink(m_made.c_str());
}

bool OutputFile::Open(const std::string& path, std::string& error)
{
    m_path = path;
    // What a link names is what is written; a pipe or a device is written
    // to as it stands, as it cannot be put in the place of.
    std::filesystem::path target(path);
    std::error_code failed;
    for (int hops = 0; hops < MaximumLinks && std::filesystem::is_symlink(target, failed); ++hops) {
        const std::filesystem::path to = std::filesystem::read_symlink(target, failed);
        if (failed)
            break;
        target = to.is_absolute() ? to : target.parent_path() / to;
    }
    m_target = target.string();
    struct stat standing { };
    m_exists = ::stat(target.c_str(), &standing) == 0;
    m_mode = standing.st_mode & 07777;
    if (m_exists && !S_ISREG(standing.st_mode)) {
        m_inPlace = true;
        m_fd = ::open(target.c_str(), O_WRONLY | O_TRUNC);
        if (m_fd < 0) {
            error = Said("a kimenet nem nyitható meg", path);
            return false;
        }
        return true;
    }
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    m_made = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    m_fd = ::mkstemp(m_made.data());
    if (m_fd < 0) {
        error = Said("a kimenet nem hozható létre", path);
        return false;
    }
    return true;
}

void OutputFile::Write(std::string_view text)
{
    if (m_writeError == 0 && !WriteAll(m_fd, text))
        m_writeError = errno;
}

bool OutputFile::Commit(std::string& error)
{
    const int fd = std::exchange(m_fd, -1);
    // A write that failed is told by its own cause, not by what came after.
    const int cause = m_writeError;
    const auto fail = [&](const char* what) {
        error = Said(what, m_path, cause != 0 ? cause : errno);
        if (!m_inPlace)
            ::unlink(m_made.c_str());
        return false;
    };
    if (m_inPlace) {
        const bool closed = ::close(fd) == 0;
        return cause != 0 || !closed ? fail("a kimenet nem írható") : true;
    }
    // The file keeps the mode of the one it replaces, and a new one is made
    // as the user's files are: mkstemp keeps it to its owner alone, which a
    // header in a source tree must not be.
    const ::mode_t mask = ::umask(0);
    ::umask(mask);
    const ::mode_t mode = m_exists ? static_cast<::mode_t>(m_mode) : 0666 & ~mask;
    if (cause != 0 || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) {
        ::close(fd);
        return fail("a kimenet nem írható");
    }
    if (::close(fd) != 0)
        return fail("a kimenet nem írható");
    if (std::rename(m_made.c_str(), m_target.c_str()) != 0)
        return fail("a kimenet nem tehető a helyére");
    return true;
}

bool WriteWhole(const std::string& path, std::string_view text, std::string& error)
{
    OutputFile file;
    if (!file.Open(path, error))
        return false;
    file.Write(text);
    return file.Commit(error);
}
