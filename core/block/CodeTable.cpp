/*
 * Splits a code into a page number and a slot: 0x141 is slot 0x41 of page 1.
 */
#include "block/CodeTable.h"

namespace glyph {

const CodeTable::Use* CodeTable::Find(char32_t code) const
{
    const std::size_t page = code >> PageBits;
    if (page >= m_pages.size() || !m_pages[page])
        return nullptr;
    const Use& use = (*m_pages[page])[code & ((1U << PageBits) - 1)];
    // A slot of a made page may still have no character.
    return use.count > 0 ? &use : nullptr;
}

CodeTable::Use& CodeTable::At(char32_t code)
{
    const std::size_t page = code >> PageBits;
    // Growing moves only the page pointers, so uses handed out earlier stay valid.
    if (page >= m_pages.size())
        m_pages.resize(page + 1);
    if (!m_pages[page])
        m_pages[page] = std::make_unique<Page>();
    return (*m_pages[page])[code & ((1U << PageBits) - 1)];
}

} // namespace glyph
