#include "skin/ui/pictureclipbox.h"

#include "skin/twips.h"

#include <QPixmapCache>
#include <cmath>
#include <limits>

namespace lexarion {

namespace {

bool IsCellCount(int count) {
    return count >= 1 && count <= std::numeric_limits<qint16>::max();
}

// The pixel edges of cell `index` (from 0) of `count` cells across `length` pixels, so that the
// cells of a picture whose size is not a multiple of the count still tile it.
std::pair<int, int> CellSpan(int length, int count, int index) {
    const double size = static_cast<double>(length) / count;
    const int start = static_cast<int>(std::lround(index * size));
    const int end = static_cast<int>(std::lround((index + 1) * size));
    return {start, end - start};
}

} // namespace

PictureClipBox::PictureClipBox(int cols, int rows) {
    SetCols(cols);
    SetRows(rows);
}

void PictureClipBox::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    dense_ = QPixmap();
    UpdateCellSize();
}

void PictureClipBox::SetPicture(const SkinImage& picture) {
    picture_ = picture.normal;
    dense_ = picture.dense;
    UpdateCellSize();
}

void PictureClipBox::SetCols(int cols) {
    if (!IsCellCount(cols))
        return;
    cols_ = cols;
    UpdateCellSize();
}

void PictureClipBox::SetRows(int rows) {
    if (!IsCellCount(rows))
        return;
    rows_ = rows;
    UpdateCellSize();
}

QSize PictureClipBox::CellSize() const {
    if (picture_.isNull())
        return QSize(0, 0);
    return QSize(CellSpan(picture_.width(), cols_, 0).second,
                 CellSpan(picture_.height(), rows_, 0).second);
}

QPixmap PictureClipBox::GraphicCell(int row, int col) const {
    if (cellWidth_ <= 0 || cellHeight_ <= 0)
        return QPixmap();
    if (col < 1 || col > cols_ || row < 1 || row > rows_ || picture_.isNull())
        return QPixmap();
    const auto [x, width] = CellSpan(picture_.width(), cols_, col - 1);
    const auto [y, height] = CellSpan(picture_.height(), rows_, row - 1);
    if (width <= 0 || height <= 0)
        return QPixmap();
    return picture_.copy(x, y, width, height);
}

SkinImage PictureClipBox::Cell(int row, int col) const {
    // Every control of a skin cuts its states from the same strip pictures: the cells cut are
    // kept in the program's picture cache and shared, rather than copied at each change of
    // state.
    if (picture_.isNull())
        return {};
    const QString key = QStringLiteral("lexarion-cell:%1:%2:%3x%4:%5,%6")
                            .arg(picture_.cacheKey())
                            .arg(dense_.cacheKey())
                            .arg(cols_)
                            .arg(rows_)
                            .arg(row)
                            .arg(col);
    SkinImage cell;
    const bool cached = QPixmapCache::find(key + u'n', &cell.normal) &&
                        (dense_.isNull() || QPixmapCache::find(key + u'd', &cell.dense));
    if (cached)
        return cell;
    cell = CutCell(row, col);
    QPixmapCache::insert(key + u'n', cell.normal);
    if (!cell.dense.isNull())
        QPixmapCache::insert(key + u'd', cell.dense);
    return cell;
}

SkinImage PictureClipBox::CutCell(int row, int col) const {
    SkinImage cell{GraphicCell(row, col), {}};
    if (cell.normal.isNull() || dense_.isNull())
        return cell;
    // The ordinary cell's edges, doubled: the dense cells tile the dense strip exactly as the
    // ordinary ones tile theirs.
    const int scale = qRound(dense_.devicePixelRatio());
    const auto [x, width] = CellSpan(picture_.width(), cols_, col - 1);
    const auto [y, height] = CellSpan(picture_.height(), rows_, row - 1);
    cell.dense = dense_.copy(x * scale, y * scale, width * scale, height * scale);
    cell.dense.setDevicePixelRatio(dense_.devicePixelRatio());
    return cell;
}

void PictureClipBox::UpdateCellSize() {
    if (picture_.isNull()) {
        cellWidth_ = 0;
        cellHeight_ = 0;
        return;
    }
    cellWidth_ = static_cast<float>(PixelsToTwips(picture_.width())) / cols_;
    cellHeight_ = static_cast<float>(PixelsToTwips(picture_.height())) / rows_;
}

} // namespace lexarion
