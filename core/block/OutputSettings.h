#pragma once

#include <string>
#include <string_view>

namespace glyph {

// The four texts of a code block, used exactly as the user typed them.
struct OutputSettings {
    std::string commentSign = ";";
    std::string dataLineStart = "RETLW B'";
    std::string dataLineEnd = "'";
    std::string characterName;
};

// What follows the comment sign in a header line, before the name, and in
// a record line, before the code.
inline constexpr std::string_view HeaderOpening = "CHAR [";
inline constexpr std::string_view RecordOpening = "EC:";

// What marks a record line: the comment sign followed by "EC:".
inline std::string RecordMarker(const OutputSettings& settings)
{
    return settings.commentSign + std::string(RecordOpening);
}

} // namespace glyph
