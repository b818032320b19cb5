/*
 * Turns a Problem into Hungarian text in two wordings. PutProblemText visits the variant and
 * appends a clause with no closing full stop to the caller's string, and ProblemText does the same
 * into a fresh string. MarkText words some kinds as whole sentences of its own and hands the rest
 * to ProblemText, adding the full stop. A problem holds zero-based places, not names, so the
 * nameOf callback is what ties the text to a font; no state is kept between calls.
 */
#include "block/ProblemText.h"

#include "block/CharacterCode.h"
#include "support/Hungarian.h"

#include <cstdio>

namespace glyph {
namespace {

// Joins several lambdas into one callable, with every operator() brought into one overload set, so
// that std::visit picks the handler by the type of the alternative held.
template <typename... Handlers> struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// Finds the handler types from the braces, as lambda types have no names that could be written
// out.
template <typename... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

// Columns come before rows: a window of 8 columns and 12 rows reads "8 × 12".
std::string Size(GridWindow window)
{
    return std::to_string(window.Columns()) + " × " + std::to_string(window.Rows());
}

// A code as the table holds it: a code page's in hexadecimal, a Unicode
// one as U+0041.
std::string CodeSaid(char32_t code, bool paged)
{
    if (!paged)
        return CodeText(code);
    // Room for "0x", the eight digits a 32-bit value can need and the closing zero. The format
    // pads to two digits but never cuts: 9 gives "0x09" and 0x141 stays "0x141".
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(code));
    return text;
}

// Pieces put one after another at the end of text, with room made for all
// at once: joined two at a time, each problem's text was made again at
// every piece, and a large font may have tens of thousands of problems to
// tell (convertbench's --format gfx, max7219 and u8g2).
template <typename... Pieces> void Put(std::string& text, const Pieces&... pieces)
{
    // The sizes are summed first and the pieces then appended from left to right. A piece may be a
    // temporary string, which lives until the call ends, but it must not view text itself, whose
    // buffer the reserve may move.
    text.reserve(text.size() + (std::string_view(pieces).size() + ...));
    (text.append(std::string_view(pieces)), ...);
}

} // namespace

// Only appends, so what text held before stays and many problems can be gathered in one string.
// nameOf is asked only for the kinds that tell of a character, and twice for those that tell of
// two.
void PutProblemText(
    std::string& text, const Problem& problem, const std::function<std::string_view(std::size_t)>& nameOf)
{
    // A character by its name, or by its place where it has none.
    const auto called = [&](std::size_t at) {
        // The name is copied into text before nameOf is asked again, so the view need only last
        // until the next call.
        const std::string_view name = nameOf(at);
        if (!name.empty()) {
            Put(text, "„", name, "”");
            return;
        }
        // Places count from 0 but are told from 1: at = 2 gives "a 3. karakter". The article is
        // chosen from the number as it will be written.
        const std::string place = std::to_string(at + 1) + ".";
        Put(text, Article(place), " ", place, " karakter");
    };
    // There is no catch-all handler here, so a kind added to Problem does not compile until it
    // gets its wording. The order of the handlers does not matter, as each takes a type of its
    // own.
    std::visit(Overloaded{
                   [&](const problem::MalformedRecord& p) {
                       called(p.character);
                       Put(text, ": a rekordja nem 36 betű „A” és „P” között");
                   },
                   [&](const problem::DataLinesDisagree& p) {
                       called(p.character);
                       Put(text, ": az adatsorai eltérnek a rekordjától (kézi szerkesztés?)");
                   },
                   [&](const problem::RowsTooWide& p) {
                       // With bits 12 and limit 8 the clause says that the rows have 12 bits and
                       // that a data line of 8 carries only the lower 8.
                       const std::string limit = std::to_string(p.limit);
                       called(p.character);
                       Put(text, ": ", std::to_string(p.bits), " bites sorai vannak; egy ", limit,
                           " bites adatsor (mint a RETLW) csak az alsó ", limit, " bitet viszi át");
                   },
                   [&](const problem::HiddenDots& p) {
                       called(p.character);
                       Put(text, ": világító pontja van a blokk méretén kívül, amelyet egy adatsor sem mutat");
                   },
                   [&](const problem::NameRepeated& p) {
                       called(p.character);
                       Put(text, ": a neve több karakternél is szerepel");
                   },
                   [&](const problem::CodeRepeated& p) {
                       // The character that repeats the code is told first, then the one that had
                       // it before it. The code takes the form of the table it stands in, by
                       // paged.
                       called(p.character);
                       Put(text, " és ");
                       called(p.first);
                       Put(text, ": ugyanaz a kódjuk (", CodeSaid(p.code, p.paged), ")");
                   },
                   [&](const problem::CodeGap& p) {
                       called(p.before);
                       Put(text, " után ");
                       called(p.character);
                       Put(text, " jön: a kódjaik között rés van, vagy rossz a sorrend");
                   },
                   [&](const problem::TooLarge& p) {
                       called(p.character);
                       Put(text, ": ", Size(p.size), " pont, nagyobb, mint ", Article(p.target), " ", p.target, " ",
                           Size(p.limit), " pontos karaktere");
                   },
                   [&](const problem::CodeTooHigh& p) {
                       called(p.character);
                       Put(text, ": a kódja (", CodeText(p.code), ") nagyobb, mint amit ", Article(p.target), " ",
                           p.target, " betűkészlete tárol (", CodeText(p.limit), ")");
                   },
                   [&](const problem::CodeTooLow& p) {
                       called(p.character);
                       Put(text, ": a kódja (", CodeText(p.code), ") kisebb, mint amit ", Article(p.target), " ",
                           p.target, " betűkészlete tárol (legalább ", CodeText(p.limit), "), kimarad");
                   },
                   [&](const problem::BlankCodes& p) {
                       // No character is called by name, since the problem is that the font has
                       // none at these codes.
                       Put(text, CodeSaid(p.first, p.paged));
                       // A run of one code is told as that code alone; a paged run from 0x80 to
                       // 0x9F reads "0x80–0x9F".
                       if (p.first != p.last)
                           Put(text, "–", CodeSaid(p.last, p.paged));
                       Put(text, ": nincs ilyen karakter, üres karakter áll a helyén a kód szerinti táblázatban");
                   },
                   [&](const problem::NotInCodePage& p) {
                       called(p.character);
                       Put(text, " (", CodeText(p.code), "): nincs helye ", Article(p.page), " ", p.page,
                           " kódlapban, kimarad");
                   },
                   [&](const problem::SizeDiffers& p) {
                       called(p.character);
                       Put(text, ": ", Size(p.size), " pont, a betűkészlet többi része ", Size(p.common),
                           "; az egy méretű táblázatban utána minden karakter elcsúszik");
                   },
                   [&](const problem::DataTooLarge& p) {
                       Put(text, p.target, ": ", std::to_string(p.bytes), " bájt bitkép, de a betűkészlet csak ",
                           std::to_string(p.limit), " bájtot címez");
                   },
                   [&](const problem::NameTooLong& p) {
                       called(p.character);
                       Put(text, ": a neve ", std::to_string(p.bytes), " bájt, hosszabb, mint amit ", Article(p.target),
                           " ", p.target, " sora elbír (", std::to_string(p.limit), "); ott a kódja a neve");
                   },
                   [&](const problem::GlyphTooLarge& p) {
                       Put(text, CodeText(p.code), ": ", std::to_string(p.width), " × ", std::to_string(p.height),
                           " pontos, nagyobb a 12 × 12-es rácsnál, kimarad");
                   },
                   [&](const problem::SourceDiffers& p) {
                       // An index of -1, the default, means a plain field; from 0 up it is put in
                       // brackets, so index 3 adds "[3]" after the field's name.
                       const std::string field
                           = std::string(p.field) + (p.index >= 0 ? "[" + std::to_string(p.index) + "]" : "");
                       // With ofFont set the value belongs to the font as a whole, and the code is
                       // not read.
                       Put(text, p.ofFont ? std::string("a betűkészlet") : CodeText(p.code), ": ", Article(field), " ",
                           field, " értéke a forrásban ", std::to_string(p.source), ", újraírva ",
                           std::to_string(p.written));
                   },
                   [&](const problem::TooManyCharacters& p) {
                       Put(text, p.target, ": ", std::to_string(p.count), " karakter, de egyszerre legfeljebb ",
                           std::to_string(p.limit), " fér el benne");
                   },
               },
        problem);
}

// Suits a single text; for a long list PutProblemText spares a string for each problem.
std::string ProblemText(const Problem& problem, const std::function<std::string_view(std::size_t)>& nameOf)
{
    std::string text;
    PutProblemText(text, problem, nameOf);
    return text;
}

std::string MarkText(const Problem& problem)
{
    // std::visit needs one result type from all the handlers, so those that return a bare literal
    // name std::string as theirs.
    return std::visit(
        Overloaded{
            [](const problem::MalformedRecord&) -> std::string { return "A rekord nem 36 betű A és P között."; },
            [](const problem::DataLinesDisagree&) -> std::string {
                return "Az adatsorok eltérnek a rekordtól (kézi javítás?).";
            },
            [](const problem::RowsTooWide& p) -> std::string {
                const std::string limit = std::to_string(p.limit);
                return "A sorai " + limit + " bitnél szélesebbek: egy " + limit
                    + " bites adatsor (például a RETLW) csak az alsó " + limit
                    + " bitet viszi át. A „Másolás mint…” két bájtra bontja őket.";
            },
            [](const problem::HiddenDots&) -> std::string {
                return "Világító pont van a blokk méretén kívül, amelyet egy adatsor sem mutat.";
            },
            [](const problem::NameRepeated&) -> std::string { return "Ez a név több karakternél is szerepel."; },
            [](const problem::SizeDiffers& p) -> std::string {
                // Both sizes are told, the character's own first and then the one most of the font
                // has.
                return "A mérete " + Size(p.size) + ", a betűkészlet nagyobb részéé " + Size(p.common)
                    + ": egy méretű, kód szerint indexelt táblázatban utána minden karakter elcsúszik.";
            },
            // What is told of a font as a whole is told the
            // same way beside a character.
            [&problem](const auto&) -> std::string {
                // Reached only by kinds without a handler above, since a handler naming the exact
                // type is preferred to the generic one. It takes the whole variant, which
                // ProblemText visits again. The callback gives no name, so a kind that tells of a
                // character calls it by its place.
                return ProblemText(problem, [](std::size_t) { return std::string_view(); }) + ".";
            },
        },
        problem);
}

} // namespace glyph
