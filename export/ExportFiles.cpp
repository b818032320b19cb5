#include "ExportFiles.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <sys/stat.h>
#include <unistd.h>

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

std::string Said(const std::string& what, const std::string& name)
{
    return what + ": " + name + " (" + Why(errno) + ")";
}

// Appends what stream holds to text; false once text would pass the bound.
bool ReadAll(std::istream& stream, std::string& text)
{
    std::array<char, 1 << 16> buffer{};
    while (stream.read(buffer.data(), buffer.size()) || stream.gcount() > 0) {
        const auto got = static_cast<std::size_t>(stream.gcount());
        if (text.size() + got > MaximumInput)
            return false;
        text.append(buffer.data(), got);
    }
    return true;
}

std::string TooLarge()
{
    return "a bemenet nagyobb " + std::to_string(MaximumInput >> 20) + " MiB-nál, ennyi egy betűkészletben sincs";
}

} // namespace

std::optional<std::string> ReadInputs(const std::vector<std::string>& files, std::istream& input, std::string& error)
{
    std::string all;
    if (files.empty()) {
        if (!ReadAll(input, all)) {
            error = TooLarge();
            return std::nullopt;
        }
        return all;
    }
    for (const std::string& name : files) {
        if (name == "-") {
            if (!ReadAll(input, all)) {
                error = TooLarge();
                return std::nullopt;
            }
            continue;
        }
        struct stat status { };
        if (::stat(name.c_str(), &status) != 0) {
            error = Said("a fájl nem nyitható meg", name);
            return std::nullopt;
        }
        // A pipe is what a shell's <(…) gives; a folder or a device is no
        // output of the editor.
        if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode)) {
            error = std::string(S_ISDIR(status.st_mode) ? "ez mappa, nem fájl: " : "ez nem közönséges fájl: ") + name;
            return std::nullopt;
        }
        std::ifstream file(name, std::ios::binary);
        if (!file) {
            error = Said("a fájl nem nyitható meg", name);
            return std::nullopt;
        }
        const std::size_t before = all.size();
        if (!ReadAll(file, all)) {
            error = TooLarge();
            return std::nullopt;
        }
        if (file.bad()) {
            error = Said("a fájl nem olvasható", name);
            return std::nullopt;
        }
        if (all.size() > before && all.back() != '\n' && all.back() != '\r')
            all += '\n';
    }
    return all;
}

bool WriteWhole(const std::string& path, std::string_view text, std::string& error)
{
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string made = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(made.data());
    if (fd < 0) {
        error = Said("a kimenet nem hozható létre", path);
        return false;
    }
    const auto fail = [&](const char* what) {
        error = Said(what, path);
        ::unlink(made.c_str());
        return false;
    };
    for (std::size_t done = 0; done < text.size();) {
        const ::ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return fail("a kimenet nem írható");
        }
        done += static_cast<std::size_t>(wrote);
    }
    // The file keeps the mode of the one it replaces, and a new one is made
    // as the user's files are: mkstemp keeps it to its owner alone, which a
    // header in a source tree must not be.
    struct stat old { };
    const ::mode_t mask = ::umask(0);
    ::umask(mask);
    const ::mode_t mode = ::stat(path.c_str(), &old) == 0 ? old.st_mode & 07777 : 0666 & ~mask;
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) {
        ::close(fd);
        return fail("a kimenet nem írható");
    }
    if (::close(fd) != 0)
        return fail("a kimenet nem írható");
    if (std::rename(made.c_str(), path.c_str()) != 0)
        return fail("a kimenet nem tehető a helyére");
    return true;
}
