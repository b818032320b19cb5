/*
 * Keeps one ordered list of pointers to the export formats, shared by the lookup by id, the
 * default and later registration.
 */
#include "formats/FormatRegistry.h"

namespace glyph {

// Each format's own file defines its function; this list is the only place
// that names them.
const ExportFormat& AsmFormat();
const ExportFormat& PicFormat();
const ExportFormat& CFormat();
const ExportFormat& GfxFormat();
const ExportFormat& BdfFormat();
const ExportFormat& CgramFormat();
const ExportFormat& Max7219Format();
const ExportFormat& U8g2Format();
const ExportFormat& LvglFormat();

namespace {

// Built on the first call, so a format registered during another file's static initialization
// still finds the list filled.
std::vector<const ExportFormat*>& Registry()
{
    static std::vector<const ExportFormat*> formats{
        &AsmFormat(),
        &PicFormat(),
        &CFormat(),
        &GfxFormat(),
        &BdfFormat(),
        &CgramFormat(),
        &Max7219Format(),
        &U8g2Format(),
        &LvglFormat(),
    };
    return formats;
}

} // namespace

const std::vector<const ExportFormat*>& ExportFormats()
{
    return Registry();
}

const ExportFormat* FindFormat(std::string_view id)
{
    for (const ExportFormat* format : Registry()) {
        if (format->Id() == id)
            return format;
    }
    return nullptr;
}

const ExportFormat& DefaultFormat()
{
    // AsmFormat stands first, so reordering the list changes the default; entries are only added,
    // at the end, so front() exists.
    return *Registry().front();
}

void RegisterFormat(const ExportFormat& format)
{
    // An id already listed keeps its earlier entry. Only the address is stored, so format must
    // outlive the list's use.
    if (FindFormat(format.Id()) == nullptr)
        Registry().push_back(&format);
}

} // namespace glyph
