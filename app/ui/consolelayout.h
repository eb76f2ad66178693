#pragma once

// Where the console's picture buttons and version label sit on its 550 × 410 background, in
// pixels. Shared by the console window and the painter of the background, so the painted
// grooves and the buttons always meet.

#include <QRect>
#include <array>

namespace lexarion {

inline constexpr int ConsoleBackWidth = 550;
inline constexpr int ConsoleBackHeight = 410;

// Buttons 0 to 5 are 160 × 40, two columns of three; 6 to 9 are 100 × 40, one column. Both
// panels start at the same height.
inline QRect ConsoleButtonRect(int index) {
    if (index < 6)
        return QRect(34 + (index % 2) * 180, 138 + (index / 2) * 62, 160, 40);
    return QRect(416, 138 + (index - 6) * 50, 100, 40);
}

inline QRect ConsoleVersionRect() {
    return QRect(34, 370, 80, 20);
}

// The words due for review today, right of the version; a click opens the review.
inline QRect ConsoleDueRect() {
    return QRect(124, 370, 250, 20);
}

// The console window shows the background with a band let in below its banner, where the large
// button "今日学习" sits above the ten. The picture's rows from ConsoleBannerBottom down are
// shown lower by the band's height, with every button and label on them, so a skin's
// background of the picture's size fits as it is.
inline constexpr int ConsoleBannerBottom = 108;
inline constexpr int ConsoleDailyBandHeight = 62;
inline constexpr int ConsoleHeight = ConsoleBackHeight + ConsoleDailyBandHeight;

// Where a place on the background picture is shown on the console.
inline QRect ConsoleShown(QRect onPicture) {
    return onPicture.top() >= ConsoleBannerBottom ? onPicture.translated(0, ConsoleDailyBandHeight)
                                                  : onPicture;
}

// The large button, as wide as both panels of buttons below it.
inline QRect ConsoleDailyRect() {
    return QRect(34, ConsoleBannerBottom + 14, 482, 46);
}

} // namespace lexarion
