#pragma once

#include "formats/ExportFormat.h"

#include <string_view>
#include <vector>

namespace glyph {

// Every format, in the order the command line and the dialog list them.
const std::vector<const ExportFormat*>& ExportFormats();

// The format whose Id is id; nothing when there is none.
const ExportFormat* FindFormat(std::string_view id);

// The editor's own blocks, written unless another format is asked for.
const ExportFormat& DefaultFormat();

// Lists format after the others for the rest of the run; format must live
// as long. Nothing is listed twice under one Id.
void RegisterFormat(const ExportFormat& format);

} // namespace glyph
