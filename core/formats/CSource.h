#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

// A C source read as the display libraries' font files are written: the
// tokens of their declarations, to find a font's arrays and fields by.

struct CToken {
    enum class Kind { Number, Name, String, Mark };
    Kind kind = Kind::Mark;
    // A number's value (a character literal's code, a sign before it
    // taken); a string's bytes, its escapes read; the text of the others.
    std::int64_t value = 0;
    std::string text;
    // The line it stands on, from 0.
    int line = 0;
};

// The value of a digit of any radix up to 16; 99 for what is none.
int DigitValue(char ch);
// ASCII's decimal digits, in every locale, without a call into the C
// library for every byte of a source or a table (convertbench's
// "--from table").
inline bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// One character of a string or character literal from at on, its escape
// read as C reads it (\n, \101, \x41): its code, at past it.
unsigned LiteralCharacter(std::string_view source, std::size_t& at);

// A name that qualifies a declaration rather than naming it: PROGMEM,
// __flash, LV_ATTRIBUTE_LARGE_CONST, as the libraries write them.
bool IsAttribute(std::string_view name);

// Comments and preprocessor lines are passed over; adjacent strings stay
// apart, as the comments between them may name what they hold.
std::vector<CToken> CTokens(std::string_view source);
// The same, handed to each in turn as they are read.
void EachCToken(std::string_view source, const std::function<void(CToken&&)>& each);
// The same, but for the inside of each outermost { … } group that kept
// turns down: it is handed the group's tokens one by one as they are read,
// each with its place in the group (0 for the first), until it tells
// (nothing while it cannot), and a group turned down keeps only its
// braces. A reader that knows a table of its font by the start of the
// table has a text of megabytes taken apart without holding all of its
// tokens (convertbench's "--from table").
using GroupKept = std::function<std::optional<bool>(const CToken& token, std::size_t place)>;
std::vector<CToken> CTokensPruned(std::string_view source, const GroupKept& kept);

// An array or structure initialised in the source: what it is called, and
// the tokens between its outer braces.
struct CInitializer {
    std::string name;
    std::vector<CToken> body;
    int line = 0;
};

// The first declaration whose name ends with suffix (or is called suffix)
// and which is initialised with braces: "const uint8_t fontBitmaps[] = {…}".
std::optional<CInitializer> FindInitializer(const std::vector<CToken>& tokens, std::string_view suffix);

// Whether a name with each of words in it may stand in text: a name is
// written out whole unless a line splice (a backslash ending a line) parts
// it. A reader asks before taking a text apart, which a table of
// megabytes that is none of its fonts costs as much as the rest of the
// conversion (convertbench's "--from table").
bool MayHoldNames(std::string_view text, std::initializer_list<std::string_view> words);

// Every declaration initialised with braces, in order; with wanted, only
// those it accepts by their name and the tokens between their braces, the
// rest passed over without a copy of their tokens (a table's are many
// times its text's size: convertbench's "--from table").
using InitializerWanted = std::function<bool(std::string_view name, std::span<const CToken> body)>;
std::vector<CInitializer> Initializers(const std::vector<CToken>& tokens, const InitializerWanted& wanted = {});

// The numbers of an initializer's body, in order, whatever braces group
// them.
std::vector<std::int64_t> NumbersOf(const std::vector<CToken>& body);

// The groups in braces inside an initializer's body ({1, 2}, {.a = 3}),
// each as its tokens.
std::vector<std::vector<CToken>> GroupsOf(const std::vector<CToken>& body);

// The value of ".field = value" among tokens: a number, or a name's text.
std::optional<CToken> FieldOf(const std::vector<CToken>& tokens, std::string_view field);

} // namespace glyph
