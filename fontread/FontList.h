#pragma once

#include <string>
#include <vector>

namespace fontread {

// An installed font as the font system knows it: one face of one file.
struct InstalledFont {
    std::string family;
    std::string style;
    std::string file;
    int index = 0;
    bool scalable = false;
    // A bitmap font's size in pixels; 0 for a scalable one.
    int pixelSize = 0;

    // How a list shows it: family, style and, for a bitmap font, its size.
    std::string Label() const;
};

// Every installed font, bitmap fonts included, which desktops often hide
// from their own lists; sorted by label. Asks the font system, which may
// take some tens of milliseconds.
std::vector<InstalledFont> InstalledFonts();

} // namespace fontread
