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

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    cell_ = 0;
    UpdateScaled();
}

void PictureBox::ShowCell(const PictureClipBox& strip, int cell) {
    picture_ = strip.GraphicCell(1, cell);
    cell_ = cell;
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
    QPainter painter(this);
    // Between whole scales (150 %) the pictures are smoothed rather than unevenly doubled.
    const qreal ratio = devicePixelRatioF();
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
    if (picture_.isNull() || !stretch_ || width() < 1 || height() < 1) {
        scaled_ = stretch_ && (width() < 1 || height() < 1) ? QPixmap() : picture_;
        update();
        return;
    }
    // Stretched to the box in the screen's pixels: a picture drawn for a high-density screen
    // (the window icon at 200 %) fills the box rather than half of it.
    const qreal ratio = devicePixelRatioF();
    const QSize target = (QSizeF(size()) * ratio).toSize();
    if (target == picture_.size()) {
        scaled_ = picture_;
    } else {
        // Whole-number enlargements of the skins' pixel pictures keep their hard edges; any
        // other scale is smoothed.
        const bool whole = picture_.devicePixelRatio() == 1 && ratio == std::floor(ratio);
        scaled_ = picture_.scaled(target, Qt::IgnoreAspectRatio,
                                  whole ? Qt::FastTransformation : Qt::SmoothTransformation);
    }
    scaled_.setDevicePixelRatio(ratio);
    update();
}

} // namespace lexarion
