// The converter's floor: what any program must do with the same file, in
// the plainest C a firmware developer would write for it. It reads the
// file whole and either decodes every record line (";EC:" and 36 letters,
// four dots a letter) or reads every number of a C table, and prints a sum
// of what it found, so that none of the work can be left out.
//
//   convertfloor blocks FILE
//   convertfloor table FILE

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

char* ReadWhole(const char* path, long* size)
{
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return nullptr;
    std::fseek(file, 0, SEEK_END);
    *size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    auto* text = static_cast<char*>(std::malloc(static_cast<size_t>(*size) + 1));
    if (text == nullptr || std::fread(text, 1, static_cast<size_t>(*size), file) != static_cast<size_t>(*size)) {
        std::fclose(file);
        std::free(text);
        return nullptr;
    }
    text[*size] = '\0';
    std::fclose(file);
    return text;
}

unsigned long DecodeRecords(const char* text, long size)
{
    unsigned long sum = 0;
    unsigned long records = 0;
    const char* end = text + size;
    for (const char* line = text; line < end;) {
        const char* next = static_cast<const char*>(std::memchr(line, '\n', static_cast<size_t>(end - line)));
        if (next == nullptr)
            next = end;
        const char* marker = static_cast<const char*>(std::memchr(line, 'E', static_cast<size_t>(next - line)));
        if (marker != nullptr && marker + 3 + 36 <= next && marker[1] == 'C' && marker[2] == ':') {
            unsigned char dots[18] = {};
            for (int k = 0; k < 36; ++k) {
                const unsigned nibble = static_cast<unsigned>(marker[3 + k] - 'A') & 0xF;
                dots[k / 2] = static_cast<unsigned char>(dots[k / 2] | nibble << (k % 2 == 0 ? 4 : 0));
            }
            for (const unsigned char dot : dots)
                sum = sum * 31 + dot;
            ++records;
        }
        line = next + 1;
    }
    return sum + records;
}

unsigned long ReadNumbers(const char* text)
{
    unsigned long sum = 0;
    for (const char* at = text; *at != '\0';) {
        // A digit that begins a number, not one inside a name such as uint8_t.
        const bool inName = at != text && (std::isalnum(static_cast<unsigned char>(at[-1])) != 0 || at[-1] == '_');
        if (std::isdigit(static_cast<unsigned char>(*at)) != 0 && !inName) {
            char* after = nullptr;
            sum = sum * 31 + std::strtoul(at, &after, 0);
            at = after;
        } else {
            ++at;
        }
    }
    return sum;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3 || (std::strcmp(argv[1], "blocks") != 0 && std::strcmp(argv[1], "table") != 0)) {
        std::fputs("usage: convertfloor blocks|table FILE\n", stderr);
        return 2;
    }
    long size = 0;
    char* text = ReadWhole(argv[2], &size);
    if (text == nullptr) {
        std::perror(argv[2]);
        return 2;
    }
    const unsigned long sum = std::strcmp(argv[1], "blocks") == 0 ? DecodeRecords(text, size) : ReadNumbers(text);
    std::printf("%lu\n", sum);
    std::free(text);
    return 0;
}
