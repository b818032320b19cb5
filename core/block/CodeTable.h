#pragma once

#include <array>
#include <memory>
#include <vector>

namespace glyph {

// The first character bearing each code and how many bear it, in pages of
// 256 codes made as codes come: fonts fill ranges of codes, so a font of
// 50,000 characters takes a few hundred pages, and a code is found in two
// steps with no hashing. Made from every name of a font when the overview
// opens, where a hash node per code took two thirds as long as reading the
// font (windowbench's overview over 50,000 characters).
class CodeTable {
public:
    struct Use {
        int first = 0;
        // No character bears the code when 0.
        int count = 0;
    };

    void Clear() { m_pages.clear(); }
    // Nothing when no character bears the code.
    const Use* Find(char32_t code) const;
    // The code's use, made with no character when there was none.
    Use& At(char32_t code);

    // Each use with a character, as f(Use&).
    template <typename F> void ForEach(F f)
    {
        for (const std::unique_ptr<Page>& page : m_pages) {
            if (!page)
                continue;
            for (Use& use : *page) {
                if (use.count > 0)
                    f(use);
            }
        }
    }

private:
    static constexpr int PageBits = 8;
    using Page = std::array<Use, std::size_t{1} << PageBits>;
    std::vector<std::unique_ptr<Page>> m_pages;
};

} // namespace glyph
