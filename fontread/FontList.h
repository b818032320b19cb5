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

    // What tells it apart from another font of the same label: its file's
    // name, and the face's number where one file holds both; empty where no
    // other font has its label.
    std::string apart;

    // Its family, style and, for a bitmap font, its size.
    std::string Label() const;
    // How a list shows it: its label, and what tells it apart, so that no
    // two entries of a list read alike.
    std::string ListLabel() const;
};

// Every installed font, bitmap fonts included, which desktops often hide
// from their own lists; sorted by label, each told apart from those of the
// same label. Asks the font system, which may
// take some tens of milliseconds.
std::vector<InstalledFont> InstalledFonts();

} // namespace fontread
