/*
 * Draws a horizontal slider: a track picture stretched between margins of TrackMargin twips, and a
 * thumb that is a PictureBox child cut to a pentagon and shown with one of two cells of the thumb
 * strip. Layout rebuilds the stretched track and the thumb's size and mask, then reassigns the
 * value so that PlaceThumb puts the thumb where the value lies; it runs on construction, resize,
 * show and skin load. The thumb's mouse events reach the slider through its event filter
 * (ThumbMouse), which drags or highlights the thumb. Clicks beside the thumb and keys step the
 * value through SetValue.
 */
#include "skin/ui/sliderxp.h"

#include "platform/virtualkey.h"
#include "skin/scrollrange.h"
#include "skin/twips.h"
#include "skin/ui/formcontrols.h"
#include "skin/ui/picturebox.h"
#include "skin/ui/skinpicture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <algorithm>
#include <cmath>

namespace lexarion {

namespace {

// Looked up in the built-in skin folder at construction and in a skin folder by LoadSkin.
const QString ThumbFile = QStringLiteral("Slider_Mid.bmp");
const QString TrackFile = QStringLiteral("Slider_Back.bmp");

// In twips.
constexpr int TrackMargin = 100;   // the track leaves this much at either end
constexpr int ThumbTipHeight = 80; // the pointed top of the thumb
constexpr int FocusInset = 10;

// Codes as VirtualKeyFromQtKey returns them; any other code falls to the default branch of
// keyPressEvent.
enum class SliderKey {
    PageUp = 33,
    PageDown = 34,
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40
};

} // namespace

// StrongFocus lets both Tab and a click give the slider the keys; mouse tracking lets the thumb
// report hover without a button held.
SliderXP::SliderXP(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    thumbStrip_.SetPicture(BuiltInSkinImage(ThumbFile));
    track_ = BuiltInSkinImage(TrackFile);
    thumb_ = new PictureBox(this);
    MarkSkinPiece(thumb_);
    thumb_->setMouseTracking(true);
    thumb_->installEventFilter(this);
    Layout();
}

void SliderXP::SetValue(qint64 value) {
    // The argument is 64-bit so that value_ plus or minus largeChange_ cannot overflow before the
    // clamp: with range 0..100 and value 95, PageDown gives 105, which becomes 100.
    value_ = ClampToRange(value, min_, max_);
    PlaceThumb();
    emit Change();
}

void SliderXP::LoadSkin(const QString& folderPath) {
    // A picture missing from the folder keeps the one the control had; Layout then re-fits
    // everything to the new sizes.
    LoadSkinPicture(thumbStrip_, folderPath + ThumbFile);
    LoadSkinPicture(track_, folderPath + TrackFile);
    Layout();
}

QRect SliderXP::TrackRect() const {
    // The track is the slider's width less TrackMargin at each end, never negative, with the
    // picture's own height, centred vertically: a slider 3000 twips wide gets a track 2800 wide
    // starting at 100.
    const double width = PixelsToTwips(this->width()) - 2 * TrackMargin;
    const double height = PixelsToTwips(track_.normal.height());
    const double top = (PixelsToTwips(this->height()) - height) / 2;
    return TwipsToPixels(TrackMargin, top, qMax(0.0, width), height);
}

void SliderXP::Layout() {
    SetWidgetBackColor(this, ContainerBackColor(this));
    const QRect track = TrackRect();
    // Kept stretched at the current device pixel ratio so that paintEvent only draws it.
    trackScaled_ = StretchSkinPicture(track_, track.size(), devicePixelRatioF());
    const QSize cell = thumbStrip_.CellSize();
    thumb_->resize(cell);
    ShowThumbCell(ThumbCell::Normal);
    // A pentagon pointing up: a triangle on top of a rectangle.
    const int tip = TwipsToPixels(ThumbTipHeight);
    const QPolygon triangle(
        {QPoint(cell.width() / 2, 0), QPoint(0, tip), QPoint(cell.width(), tip)});
    thumb_->setMask(QRegion(triangle) | QRegion(0, tip, cell.width(), cell.height() - tip));
    // Reassigning the current value clamps it to the present range and places the thumb for the
    // new sizes.
    SetValue(value_);
}

void SliderXP::PlaceThumb() {
    // With an inverted range the thumb stays where it was.
    if (max_ < min_)
        return;
    // The thumb's left can run over the slider's width less one thumb cell, so its right edge
    // never passes the slider's.
    const double freeWidth = PixelsToTwips(width()) - thumbStrip_.CellWidth();
    const double left = double(ThumbOffset(qint64(freeWidth), value_, min_, max_));
    const double top = (PixelsToTwips(height()) - thumbStrip_.CellHeight()) / 2;
    thumb_->move(TwipsToPixels(left, top));
}

void SliderXP::ShowThumbCell(ThumbCell cell) {
    thumbCell_ = cell;
    thumb_->ShowCell(thumbStrip_, int(cell));
    update();
}

void SliderXP::paintEvent(QPaintEvent*) {
    // The widget may have moved to a screen of another device pixel ratio; the track is then
    // stretched again for that ratio.
    if (!trackScaled_.isNull() && trackScaled_.devicePixelRatio() != devicePixelRatioF())
        trackScaled_ = StretchSkinPicture(track_, TrackRect().size(), devicePixelRatioF());
    QPainter painter(this);
    if (!trackScaled_.isNull())
        painter.drawPixmap(TrackRect().topLeft(), trackScaled_);
    if (focus_) {
        const int inset = TwipsToPixels(FocusInset);
        DrawFocusRectangle(painter, rect().adjusted(inset, inset, -inset, -inset));
    }
}

void SliderXP::resizeEvent(QResizeEvent*) {
    Layout();
}

void SliderXP::showEvent(QShowEvent*) {
    Layout();
}

void SliderXP::mousePressEvent(QMouseEvent* event) {
    // A click anywhere on the slider gives it the keys, so that the arrows can go on from there.
    setFocus(Qt::MouseFocusReason);
    const int x = event->position().toPoint().x();
    const QRect thumb = thumb_->geometry();
    // Only clicks outside the thumb step the value by largeChange_: left of it lowers the value,
    // right of it up to the track's right end raises it.
    if (x < thumb.left() && x > 0)
        SetValue(qint64(value_) - largeChange_);
    else if (x > thumb.right() && x < TrackRect().right())
        SetValue(qint64(value_) + largeChange_);
}

void SliderXP::keyPressEvent(QKeyEvent* event) {
    switch (static_cast<SliderKey>(VirtualKeyFromQtKey(event->key()))) {
    case SliderKey::Left:
    case SliderKey::Down:
        SetValue(qint64(value_) - 1);
        break;
    case SliderKey::Right:
    case SliderKey::Up:
        SetValue(qint64(value_) + 1);
        break;
    case SliderKey::PageUp:
        SetValue(qint64(value_) - largeChange_);
        break;
    case SliderKey::PageDown:
        SetValue(qint64(value_) + largeChange_);
        break;
    case SliderKey::Home:
        SetValue(min_);
        break;
    case SliderKey::End:
        SetValue(max_);
        break;
    default:
        // Unlisted keys go on to QWidget, so that Tab and the rest keep their usual handling.
        QWidget::keyPressEvent(event);
    }
}

void SliderXP::focusInEvent(QFocusEvent*) {
    // focus_ makes paintEvent draw the focus rectangle; ShowThumbCell's update repaints it.
    focus_ = true;
    ShowThumbCell(ThumbCell::Highlighted);
}

void SliderXP::focusOutEvent(QFocusEvent*) {
    focus_ = false;
    ShowThumbCell(ThumbCell::Normal);
}

bool SliderXP::eventFilter(QObject* watched, QEvent* event) {
    if (watched == thumb_)
        ThumbMouse(event);
    return QWidget::eventFilter(watched, event);
}

void SliderXP::ThumbMouse(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        setFocus(Qt::MouseFocusReason);
        // The press point in the thumb's own coordinates, so the thumb keeps that point under the
        // cursor while dragged.
        dragOffset_ = PixelsToTwips(mouse->position().toPoint().x());
        dragging_ = true;
        ShowThumbCell(ThumbCell::Normal);
        break;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint point = mouse->position().toPoint();
        if (dragging_) {
            // The value under the thumb's new left edge, measured from the slider itself, so
            // that a move of a few pixels moves the value in proportion and never runs away.
            const double freeWidth = PixelsToTwips(width()) - thumbStrip_.CellWidth();
            // E.g. a free width of 2000 twips and a left of 500 give the fraction 0.25, which in
            // the range 0..100 gives the value 25.
            const double left = PixelsToTwips(thumb_->mapToParent(point).x()) - dragOffset_;
            if (freeWidth > 0 && max_ > min_) {
                const double fraction = std::clamp(left / freeWidth, 0.0, 1.0);
                const qint64 value =
                    min_ + qint64(std::llround(fraction * (double(max_) - double(min_))));
                if (value != value_)
                    SetValue(value);
            }
        } else if (thumb_->rect().contains(point) && !hover_) {
            hover_ = true;
            ShowThumbCell(ThumbCell::Highlighted);
            emit MouseOver();
        }
        break;
    }
    case QEvent::Leave:
        // While dragging, the thumb keeps its cell even when the cursor leaves it.
        if (hover_ && !dragging_) {
            hover_ = false;
            ShowThumbCell(ThumbCell::Normal);
            emit MouseOut();
        }
        break;
    case QEvent::MouseButtonRelease:
        // Both flags are cleared without changing the cell shown.
        dragging_ = false;
        hover_ = false;
        break;
    default:
        break;
    }
}

} // namespace lexarion
