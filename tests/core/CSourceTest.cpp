#include "formats/CSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace glyph;

// A group turned down is passed over without its tokens being made, and
// must end where they would have: past braces in strings, character
// literals, comments and preprocessor lines, escaped line ends and texts
// cut short. Its tokens kept are those of the whole source, pruned alike.
TEST(CSource, PrunedTokensAreTheWholeSourcesOutsideTheGroupsTurnedDown)
{
    static const std::vector<std::string> pieces
        = {"{", "{", "}", "}", "'{'", "'}'", "'\\''", "\"a{b}\\\"c\"", "\"x\\\n{\"", "\"cut {\n", "'\n", "// { }\n",
            "/* } \n { */", "\n#define X {\\\n }\n", "\n# }\n", "\n  \t#if {\n", "0x1F", "12", "-3", "- 4", "'F'", "1",
            "2", "name", ",", ";", "\n", " ", "(", ")", "/", "*", "\\"};
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::string source;
        for (int k = static_cast<int>(random() % 40); k > 0; --k)
            source += pieces[random() % pieces.size()];
        const std::size_t decideAt = random() % 3;
        const GroupKept kept = [decideAt](const CToken& token, std::size_t place) -> std::optional<bool> {
            if (place < decideAt)
                return std::nullopt;
            return (token.value + static_cast<std::int64_t>(token.text.size())) % 2 == 0;
        };
        // The whole source's tokens, pruned as the reader is to prune them.
        std::vector<CToken> expected;
        int depth = 0;
        std::size_t groupStart = 0;
        std::size_t place = 0;
        // Of the group being read: not told yet, turned down, or kept.
        enum class Told { Not, Down, Kept } told = Told::Not;
        for (const CToken& token : CTokens(source)) {
            const bool opens = token.kind == CToken::Kind::Mark && token.text == "{";
            const bool closes = token.kind == CToken::Kind::Mark && token.text == "}";
            if (depth == 0) {
                expected.push_back(token);
                if (opens) {
                    depth = 1;
                    groupStart = expected.size();
                    place = 0;
                    told = Told::Not;
                }
                continue;
            }
            depth += opens ? 1 : closes ? -1 : 0;
            if (depth > 0 && told == Told::Not) {
                const std::optional<bool> answer = kept(token, place++);
                told = !answer ? Told::Not : *answer ? Told::Kept : Told::Down;
                if (told == Told::Down)
                    expected.resize(groupStart);
                else
                    expected.push_back(token);
            } else if (depth == 0 || told != Told::Down) {
                expected.push_back(token);
            }
        }
        const std::vector<CToken> pruned = CTokensPruned(source, kept);
        const auto same = [](const CToken& one, const CToken& other) {
            return one.kind == other.kind && one.value == other.value && one.text == other.text
                && one.line == other.line;
        };
        ASSERT_TRUE(std::equal(pruned.begin(), pruned.end(), expected.begin(), expected.end(), same))
            << "round " << round << ": " << source;
    }
}
