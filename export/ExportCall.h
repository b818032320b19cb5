#pragma once

#include "Font.h"
#include "formats/FontExport.h"
#include "preview/PreviewTarget.h"

#include <optional>
#include <string>
#include <vector>

// What a call of pontmatrix-export asks for, read from its arguments.
struct Call {
    glyph::ExportOptions options;
    bool check = false;
    bool strict = false;
    bool help = false;
    bool version = false;
    // Where the export goes instead of the standard output.
    std::optional<std::string> outputFile;
    bool fromTable = false;
    bool fromFont = false;
    // Of a font: which characters, at what size, moved how far.
    std::string characters;
    std::optional<int> pixelSize;
    fontread::Offset offset;
    bool sizeGiven = false;
    bool wideGiven = false;
    bool nameGiven = false;
    // A table's size and layout guessed as the table dialog guesses them.
    bool guess = false;
    // Of a text of several tables, the one to read.
    std::string table;
    std::vector<std::string> files;
    bool orderGiven = false;
    bool lsbGiven = false;
    // A picture of the font on a display instead of the export: the text
    // on it, and its size where it has more than one.
    const glyph::PreviewTarget* preview = nullptr;
    int previewSize = 0;
    std::string previewText;
};

// Reads the call; nothing, with error one line saying what is wrong, for
// a call that asks for what cannot be.
std::optional<Call> ReadCall(const std::vector<std::string>& args, std::string& error);

// The usage, its --format line listing every format of the registry.
std::string Usage();
