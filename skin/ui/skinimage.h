#pragma once

// One picture of a skin as painted for ordinary screens and, where the skin has it, the same
// picture painted at twice the size for dense screens (skin/densepicture.h).

#include <QPixmap>

namespace lexarion {

struct SkinImage {
    QPixmap normal;
    // Exactly twice normal's size with a device-pixel ratio of 2, so it draws at normal's logical
    // size; empty when the skin has none.
    QPixmap dense;

    // The picture for a screen of `ratio` device pixels per logical pixel: above 1 the dense one
    // where there is one (at 150 % the painter scales it down smoothly, which keeps more detail
    // than enlarging the ordinary one), else the ordinary one, unchanged at 100 %.
    const QPixmap& For(qreal ratio) const { return ratio > 1 && !dense.isNull() ? dense : normal; }
};

} // namespace lexarion
