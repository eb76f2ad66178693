#include "skin/ui/picturebox.h"

#include "skin/ui/pictureclipbox.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>

namespace lexarion {

void DrawFocusRectangle(QPainter& painter, const QRect& rect) {
    if (rect.width() < 1 || rect.height() < 1)
        return;
    // Two pixels wide, black dashes on white: it stands out on the light faces of one skin and
    // the dark ones of another alike.
    const int thickness = std::min({2, rect.width(), rect.height()});
    const QRect inner = rect.adjusted(thickness, thickness, -thickness, -thickness);
    const QRegion ring = QRegion(rect) - QRegion(inner.isValid() ? inner : QRect());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRegion(ring, Qt::IntersectClip);
    painter.fillRect(rect, Qt::white);
    // Dashes two pixels long with gaps of two, starting at each corner.
    for (int x = rect.left(); x <= rect.right(); x += 4) {
        painter.fillRect(QRect(x, rect.top(), 2, thickness), Qt::black);
        painter.fillRect(QRect(x, rect.bottom() - thickness + 1, 2, thickness), Qt::black);
    }
    for (int y = rect.top(); y <= rect.bottom(); y += 4) {
        painter.fillRect(QRect(rect.left(), y, thickness, 2), Qt::black);
        painter.fillRect(QRect(rect.right() - thickness + 1, y, thickness, 2), Qt::black);
    }
    painter.restore();
}

QPixmap StretchSkinPicture(const SkinImage& picture, QSize size, qreal ratio) {
    const QPixmap& source = picture.For(ratio);
    if (source.isNull() || size.width() < 1 || size.height() < 1)
        return QPixmap();
    // In the screen's pixels: a picture drawn for a high-density screen (the window icon at
    // 200 %) fills the size rather than half of it.
    const QSize target = (QSizeF(size) * ratio).toSize();
    QPixmap stretched;
    if (target == source.size()) {
        stretched = source;
    } else {
        // Whole-number enlargements of the skins' pixel pictures keep their hard edges; any
        // other scale is smoothed.
        const qreal factor = ratio / source.devicePixelRatio();
        const bool whole = factor >= 1 && factor == std::floor(factor);
        stretched = source.scaled(target, Qt::IgnoreAspectRatio,
                                  whole ? Qt::FastTransformation : Qt::SmoothTransformation);
    }
    stretched.setDevicePixelRatio(ratio);
    return stretched;
}

void DrawSkinPicture(QPainter& painter, QPoint at, const SkinImage& picture, qreal ratio) {
    const QPixmap& shown = picture.For(ratio);
    if (shown.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, ratio != std::floor(ratio));
    painter.drawPixmap(at, shown);
    painter.restore();
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::SetPicture(const QPixmap& picture) {
    SetPicture(SkinImage{picture, {}});
}

void PictureBox::SetPicture(const SkinImage& picture) {
    picture_ = picture;
    cell_ = 0;
    cellSource_ = {};
    UpdateScaled();
}

void PictureBox::ShowCell(const PictureClipBox& strip, int cell) {
    const std::tuple source{strip.Picture().cacheKey(), strip.Dense().cacheKey(), strip.Cols(),
                            strip.Rows()};
    if (cell == cell_ && source == cellSource_ && std::get<0>(source) != 0)
        return;
    picture_ = strip.Cell(1, cell);
    cell_ = cell;
    cellSource_ = source;
    UpdateScaled();
}

void PictureBox::SetStretch(bool stretch) {
    if (stretch_ == stretch)
        return;
    stretch_ = stretch;
    UpdateScaled();
}

void PictureBox::SetFocusFrame(std::optional<QRect> frame) {
    if (focusFrame_ == frame)
        return;
    focusFrame_ = frame;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    if (ratio != scaledRatio_)
        Rescale();
    QPainter painter(this);
    // Between whole scales (150 %) the pictures are smoothed rather than unevenly doubled.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, ratio != std::floor(ratio));
    if (!scaled_.isNull())
        painter.drawPixmap(0, 0, scaled_);
    if (focusFrame_)
        DrawFocusRectangle(painter, *focusFrame_);
}

void PictureBox::resizeEvent(QResizeEvent*) {
    if (stretch_)
        UpdateScaled();
}

void PictureBox::UpdateScaled() {
    Rescale();
    update();
}

void PictureBox::Rescale() {
    const qreal ratio = devicePixelRatioF();
    scaledRatio_ = ratio;
    scaled_ = stretch_ ? StretchSkinPicture(picture_, size(), ratio) : picture_.For(ratio);
}

} // namespace lexarion
