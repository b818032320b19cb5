#pragma once

#include <string>

namespace glyph {

// The four texts of a code block, used exactly as the user typed them.
struct OutputSettings {
    std::string commentSign = ";";
    std::string dataLineStart = "RETLW B'";
    std::string dataLineEnd = "'";
    std::string characterName;
};

// What marks a record line: the comment sign followed by "EC:".
inline std::string RecordMarker(const OutputSettings& settings)
{
    return settings.commentSign + "EC:";
}

} // namespace glyph
