#pragma once

#include "preview/DisplayPicture.h"

#include <string>
#include <vector>

// The picture as the bytes of a PNG file.
std::string PngBytes(const glyph::RgbPicture& picture);

// The pictures, all of one size and of 256 colours at most together, as
// the bytes of an animated GIF that shows each for delay hundredths of a
// second and starts again after the last.
std::string GifBytes(const std::vector<glyph::RgbPicture>& pictures, int delay);
