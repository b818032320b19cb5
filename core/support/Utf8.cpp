/*
 * Reads and writes UTF-8 one code point at a time, keeping no state between calls. ReadLead turns
 * a lead byte into the count of bytes to follow, its payload bits and the range allowed for the
 * second byte, so NextCodePoint can stop at the first byte that cannot belong to the sequence.
 * AppendUtf8 goes the other way and relies on the caller for a valid code.
 */
#include "support/Utf8.h"

namespace glyph {
namespace {

struct LeadByte {
    int continuations;
    char32_t bits;
    // Range of the first continuation byte; it rules out overlong forms,
    // surrogates and values past U+10FFFF.
    unsigned char low;
    unsigned char high;
};

bool ReadLead(unsigned char byte, LeadByte& lead)
{
    // ED has to be tested before the range E1 to EF, which contains it, or surrogates would pass.
    // Bytes 80 to C1 and F5 to FF match no case and give false.
    if (byte >= 0xC2 && byte <= 0xDF)
        lead = {1, byte & 0x1Fu, 0x80, 0xBF};
    else if (byte == 0xE0)
        lead = {2, byte & 0x0Fu, 0xA0, 0xBF};
    else if (byte == 0xED)
        lead = {2, byte & 0x0Fu, 0x80, 0x9F};
    else if (byte >= 0xE1 && byte <= 0xEF)
        lead = {2, byte & 0x0Fu, 0x80, 0xBF};
    else if (byte == 0xF0)
        lead = {3, byte & 0x07u, 0x90, 0xBF};
    else if (byte == 0xF4)
        lead = {3, byte & 0x07u, 0x80, 0x8F};
    else if (byte >= 0xF1 && byte <= 0xF3)
        lead = {3, byte & 0x07u, 0x80, 0xBF};
    else
        return false;
    return true;
}

} // namespace

char32_t NextCodePoint(std::string_view text, std::size_t& pos)
{
    const auto first = static_cast<unsigned char>(text[pos++]);
    if (first < 0x80)
        return first;
    LeadByte lead{};
    if (!ReadLead(first, lead))
        return BadCodePoint;
    char32_t codePoint = lead.bits;
    for (int i = 0; i < lead.continuations; ++i) {
        if (pos >= text.size())
            return BadCodePoint;
        const auto byte = static_cast<unsigned char>(text[pos]);
        const unsigned char low = i == 0 ? lead.low : 0x80;
        const unsigned char high = i == 0 ? lead.high : 0xBF;
        // The byte that does not fit is left unread, so the next call starts on it: E2 82 41 gives
        // BadCodePoint and then U+0041.
        if (byte < low || byte > high)
            return BadCodePoint;
        codePoint = (codePoint << 6) | (byte & 0x3Fu);
        ++pos;
    }
    return codePoint;
}

void AppendUtf8(std::string& text, char32_t code)
{
    const auto byte = [&text](char32_t value) { text += static_cast<char>(value); };
    if (code < 0x80) {
        byte(code);
    } else if (code < 0x800) {
        // U+00E9 becomes C3 A9: E9 >> 6 is 3, and its low six bits are 29.
        byte(0xC0 | code >> 6);
        byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        byte(0xE0 | code >> 12);
        byte(0x80 | (code >> 6 & 0x3F));
        byte(0x80 | (code & 0x3F));
    } else {
        byte(0xF0 | code >> 18);
        byte(0x80 | (code >> 12 & 0x3F));
        byte(0x80 | (code >> 6 & 0x3F));
        byte(0x80 | (code & 0x3F));
    }
}

} // namespace glyph
