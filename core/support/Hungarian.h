#pragma once

#include <string>
#include <string_view>

namespace glyph {

// The definite article before word as it is read aloud: "az" where the
// reading starts with a vowel, "a" elsewhere. A letter alone is read by its
// name ("az „F”", read "ef"; "a „B”", read "bé"), a number as a number
// ("az 1.", "a 10.", "az 5."), and the quotes around a word are not read.
std::string_view Article(std::string_view word);
// The same at the start of a sentence: "A" or "Az".
std::string_view SentenceArticle(std::string_view word);

} // namespace glyph
