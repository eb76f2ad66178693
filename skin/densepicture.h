#pragma once

// The pictures a skin carries for dense screens (200 %, and 150 % scaled down from them): each
// bitmap painted again at twice its size, beside it under the same name with "@2x" before the
// extension ("Button.bmp", "Button@2x.bmp"). A skin folder without them is read as before.

#include <QString>

namespace lexarion {

// How many device pixels a dense picture has for each pixel of the ordinary one, across and down.
inline constexpr int DensePictureScale = 2;

// The file name of the dense picture that goes with `fileName` ("Form_Top.bmp" gives
// "Form_Top@2x.bmp"; a name without extension gets "@2x" at its end). A path keeps its folder.
QString DensePictureName(const QString& fileName);

} // namespace lexarion
