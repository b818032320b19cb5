#pragma once

#include <QFont>

// The window's font: "MS Sans Serif" at 8 points, whose letters are 11
// pixels high in a 13-pixel line. Debian's fonts-wine ships it outside the
// font directories, so it is loaded from there when the font system does not
// know it yet; without it the system's font stands in at the same height.
//
// That font is drawn from bitmaps of one size only. On a screen of a higher
// pixel ratio it would stay small and be spread out, so there its scalable
// successor of the same widths, Tahoma, from the same package, is used.
QFont FormFont(qreal devicePixelRatio);
