/*
 * Implements a skinned vertical scroll bar built from three bitmaps: a four-cell arrow strip, a
 * two-cell thumb and a track stretched to the bar's size. Value, limits and page size live in a
 * ScrollRange, and every change it reports is repainted and raised as Change. A mouse press is
 * classified by PartAt and remembered in pressed_, which tells the move and release handlers
 * whether a drag or an arrow repeat is running. Geometry is worked out in twips and converted to
 * pixels, so the thumb position follows from FreeTrack and ThumbTop.
 */
#include "skin/ui/vscrollbarxp.h"

#include "platform/virtualkey.h"
#include "skin/twips.h"
#include "skin/ui/formcontrols.h"
#include "skin/ui/picturebox.h"
#include "skin/ui/skinpicture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace lexarion {

namespace {

const QString ThumbFile = QStringLiteral("VScrollBar_Mid.bmp");
const QString ArrowFile = QStringLiteral("VScrollBar_UpDown.bmp");
const QString TrackFile = QStringLiteral("VScrollBar_Track.bmp");

} // namespace

VScrollBarXP::VScrollBarXP(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    arrows_.SetPicture(BuiltInSkinImage(ArrowFile));
    thumb_.SetPicture(BuiltInSkinImage(ThumbFile));
    track_ = BuiltInSkinImage(TrackFile);
    connect(&repeat_, &AutoRepeat::Step, this, [this](int direction) { StepBy(direction); });
    Layout();
}

void VScrollBarXP::SetMax(qint32 max) {
    // When the range reports true the value is treated as changed; otherwise only a repaint
    // follows, since the thumb position also depends on the limits.
    if (range_.SetMax(max))
        ValueChanged();
    else
        update();
}

void VScrollBarXP::SetMin(qint32 min) {
    if (range_.SetMin(min))
        ValueChanged();
    else
        update();
}

void VScrollBarXP::SetValue(qint64 value) {
    if (range_.SetValue(value))
        ValueChanged();
}

void VScrollBarXP::ValueChanged() {
    update();
    emit Change();
}

void VScrollBarXP::StepBy(qint64 delta) {
    SetValue(qint64(Value()) + delta);
}

void VScrollBarXP::LoadSkin(const QString& folderPath) {
    LoadSkinPicture(thumb_, folderPath + ThumbFile);
    LoadSkinPicture(arrows_, folderPath + ArrowFile);
    Layout();
}

void VScrollBarXP::Layout() {
    SetWidgetBackColor(this, ContainerBackColor(this));
    const int width = arrows_.CellSize().width();
    // The width is fixed to one arrow cell; the height stays free.
    if (width > 0)
        setFixedWidth(width);
    ShowArrowCells(ArrowCell::Up, ArrowCell::Down);
    ShowThumbCell(ThumbCell::Normal);
    // The track is stretched to the current size at the current pixel ratio, which is why every
    // resize runs Layout.
    trackScaled_ = StretchSkinPicture(track_, size(), devicePixelRatioF());
    update();
}

void VScrollBarXP::ShowArrowCells(ArrowCell up, ArrowCell down) {
    upCell_ = up;
    downCell_ = down;
    upPicture_ = arrows_.Cell(1, int(up));
    downPicture_ = arrows_.Cell(1, int(down));
    update();
}

void VScrollBarXP::ShowThumbCell(ThumbCell cell) {
    thumbCell_ = cell;
    thumbPicture_ = thumb_.Cell(1, int(cell));
    update();
}

double VScrollBarXP::FreeTrack() const {
    // This is the travel left to the thumb. For example, a 3000-twip bar with a 300-twip thumb and
    // two 255-twip arrows leaves 2190.
    return PixelsToTwips(height()) - thumb_.CellHeight() - 2 * ArrowHeight();
}

double VScrollBarXP::ThumbTop() const {
    // The offset is counted from the bottom of the up arrow.
    return ArrowHeight() + ThumbOffset(qint64(FreeTrack()), Value(), Min(), Max());
}

QRect VScrollBarXP::UpArrowRect() const {
    return TwipsToPixels(0, 0, arrows_.CellWidth(), ArrowHeight());
}

QRect VScrollBarXP::DownArrowRect() const {
    const double top = PixelsToTwips(height()) - ArrowHeight();
    return TwipsToPixels(0, top, arrows_.CellWidth(), ArrowHeight());
}

QRect VScrollBarXP::ThumbRect() const {
    // The thumb is centred across the bar's width.
    const double left = (PixelsToTwips(width()) - thumb_.CellWidth()) / 2;
    return TwipsToPixels(left, ThumbTop(), thumb_.CellWidth(), thumb_.CellHeight());
}

VScrollBarXP::Part VScrollBarXP::PartAt(QPoint point) const {
    if (!rect().contains(point))
        return Part::None;
    // The arrows are tested before the thumb, so they win where they overlap it.
    if (UpArrowRect().contains(point))
        return Part::UpArrow;
    if (DownArrowRect().contains(point))
        return Part::DownArrow;
    const QRect thumb = ThumbRect();
    // Only the vertical band is tested, so the thumb's row counts across the bar's whole width.
    if (point.y() >= thumb.top() && point.y() <= thumb.bottom())
        return Part::Thumb;
    return point.y() < thumb.top() ? Part::TrackAbove : Part::TrackBelow;
}

void VScrollBarXP::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    // The stretched track is rebuilt when the pixel ratio has changed, for example after the
    // window moves to another screen.
    if (!trackScaled_.isNull() && trackScaled_.devicePixelRatio() != ratio)
        trackScaled_ = StretchSkinPicture(track_, size(), ratio);
    QPainter painter(this);
    if (!trackScaled_.isNull())
        painter.drawPixmap(0, 0, trackScaled_);
    DrawSkinPicture(painter, ThumbRect().topLeft(), thumbPicture_, ratio);
    DrawSkinPicture(painter, UpArrowRect().topLeft(), upPicture_, ratio);
    DrawSkinPicture(painter, DownArrowRect().topLeft(), downPicture_, ratio);
}

void VScrollBarXP::resizeEvent(QResizeEvent*) {
    Layout();
}

void VScrollBarXP::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ParentChange)
        SetWidgetBackColor(this, ContainerBackColor(this));
    QWidget::changeEvent(event);
}

void VScrollBarXP::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = PartAt(event->position().toPoint());
    switch (pressed_) {
    case Part::UpArrow:
        ShowArrowCells(ArrowCell::UpPressed, downCell_);
        // The up arrow lowers the value, so the minimum is at the top.
        StepBy(-1);
        repeat_.Start(-1);
        break;
    case Part::DownArrow:
        ShowArrowCells(upCell_, ArrowCell::DownPressed);
        StepBy(+1);
        repeat_.Start(+1);
        break;
    case Part::TrackAbove:
        StepBy(-qint64(LargeChange()));
        break;
    case Part::TrackBelow:
        StepBy(LargeChange());
        break;
    case Part::Thumb:
        ShowThumbCell(ThumbCell::Pressed);
        // Records how far below the thumb's top the press landed, so dragging keeps that spot
        // under the pointer.
        dragOffset_ = PixelsToTwips(event->position().toPoint().y()) - ThumbTop();
        break;
    case Part::None:
        break;
    }
}

void VScrollBarXP::mouseMoveEvent(QMouseEvent* event) {
    if (pressed_ != Part::Thumb)
        return;
    // The pointer's distance from the thumb's current top, minus the press offset, is how far the
    // thumb must move; DraggedValue may return no value, in which case nothing changes.
    const double inside = PixelsToTwips(event->position().toPoint().y()) - ThumbTop();
    if (const auto value =
            DraggedValue(Value(), Min(), Max(), qint64(inside - dragOffset_), qint64(FreeTrack())))
        SetValue(*value);
}

void VScrollBarXP::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    switch (pressed_) {
    case Part::UpArrow:
    case Part::DownArrow:
        repeat_.Stop();
        ShowArrowCells(ArrowCell::Up, ArrowCell::Down);
        break;
    case Part::Thumb:
        ShowThumbCell(ThumbCell::Normal);
        break;
    default:
        break;
    }
    // Clearing pressed_ ends any drag, so later moves are ignored.
    pressed_ = Part::None;
}

void VScrollBarXP::keyPressEvent(QKeyEvent* event) {
    // The base handler is not called; the keys are only reported to the owner.
    emit KeyDown(VirtualKeyFromQtKey(event->key()), ShiftMaskFromModifiers(event->modifiers()));
}

void VScrollBarXP::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The base handler runs first, so the widget already has focus when the signal is raised.
    emit EnterFocus();
}

void VScrollBarXP::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    emit ExitFocus();
}

} // namespace lexarion
