#include "skin/densepicture.h"

namespace lexarion {

QString DensePictureName(const QString& fileName) {
    const QString suffix = QStringLiteral("@%1x").arg(DensePictureScale);
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot in a folder's name or at the start of the file name ("folder.d/Top", ".bmp") is no
    // extension.
    if (dot <= slash + 1)
        return fileName + suffix;
    return fileName.left(dot) + suffix + fileName.mid(dot);
}

} // namespace lexarion
