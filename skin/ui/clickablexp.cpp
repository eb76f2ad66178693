/*
 * ClickableXP is a skinned clickable control: a picture showing one cell of a skin strip, with a
 * caption label over it. Each mouse, focus and enable event is fed to Press, Move, Release,
 * FocusChanged or EnabledChanged. ShowLook then redraws the cell, the caption colour and the focus
 * frame from MachineCell, MachineCaption and MachineFocused. Only after that does Raise turn the
 * returned ClickEvents into signals. LoadSkin swaps in a skin folder's strip picture and colours
 * and forces the cell to be cut again.
 */
#include "skin/ui/clickablexp.h"

#include "skin/twips.h"
#include "skin/ui/formcontrols.h"
#include "skin/ui/picturebox.h"
#include "skin/ui/skincolor.h"
#include "skin/ui/skinpicture.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace lexarion {

// strip_ is sized by the strip's cell count. It gets the built-in image at once, so the control
// has a look before any skin folder is loaded.
ClickableXP::ClickableXP(const QString& caption, const SkinStrip& strip, QWidget* parent)
    : QWidget(parent), skin_(strip), strip_(strip.cellCount), picture_(new PictureBox(this)),
      caption_(new QLabel(caption, this)) {
    SetCaptionLabel(caption_);
    strip_.SetPicture(BuiltInSkinImage(skin_.fileName));
    // The picture and caption let mouse events through, so every press, move and release reaches
    // this widget and IsInside measures in its coordinates.
    for (QWidget* piece : {static_cast<QWidget*>(picture_), static_cast<QWidget*>(caption_)}) {
        MarkSkinPiece(piece);
        piece->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    caption_->setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::StrongFocus);
    // Tracking delivers moves with no button held, so hover changes reach Move.
    setMouseTracking(true);
    SetCaptionColor(foreColor_);
}

void ClickableXP::LoadSkin(const QString& folderPath) {
    LoadSkinPicture(strip_, SkinFilePath(folderPath, skin_.fileName));
    foreColor_ = ReadSkinColor(folderPath, skin_.foreColor);
    focusForeColor_ = ReadSkinColor(folderPath, skin_.focusForeColor);
    Layout();
    ShowLook(true);
}

int ClickableXP::ShownCell() const {
    return picture_->Cell();
}

QRect ClickableXP::PictureGeometry() const {
    return picture_->geometry();
}

QRect ClickableXP::CaptionGeometry() const {
    return caption_->geometry();
}

// recut redraws the cell even when its index is unchanged, which LoadSkin needs after replacing
// the strip's picture. The focus frame is drawn by the picture when FocusOnPicture holds, else by
// paintEvent after update().
void ClickableXP::ShowLook(bool recut) {
    const int cell = MachineCell();
    if (recut || picture_->Cell() != cell)
        picture_->ShowCell(strip_, cell);
    SetCaptionColor(MachineCaption() == CaptionLook::Highlighted ? focusForeColor_ : foreColor_);
    std::optional<QRect> frame;
    if (MachineFocused())
        frame = FocusRectangle();
    if (frame != focusFrame_) {
        focusFrame_ = frame;
        if (FocusOnPicture())
            picture_->SetFocusFrame(frame);
        else
            update();
    }
}

void ClickableXP::Raise(const ClickEvents& events) {
    if (events.valueChanged)
        ValueChangedByUser();
    if (events.click)
        emit Click();
    if (events.mouseOver)
        emit MouseOver();
    if (events.mouseOut)
        emit MouseOut();
}

TwipsSize ClickableXP::CellTwips() const {
    return {strip_.CellWidth(), strip_.CellHeight()};
}

TwipsSize ClickableXP::ControlTwips() const {
    return {static_cast<double>(PixelsToTwips(width())),
            static_cast<double>(PixelsToTwips(height()))};
}

TwipsSize ClickableXP::CaptionTextTwips() const {
    const QSize size = caption_->sizeHint();
    return {static_cast<double>(PixelsToTwips(size.width())),
            static_cast<double>(PixelsToTwips(size.height()))};
}

// The early return skips rebuilding the palette when the colour is unchanged. Active and Inactive
// use the skin colour, while Disabled copies the application's disabled text colour.
void ClickableXP::SetCaptionColor(qint32 color) {
    if (color == captionColor_)
        return;
    captionColor_ = color;
    // A disabled caption is greyed, whatever the skin's colours.
    QPalette palette = caption_->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::WindowText, ColorFromNumber(color));
    palette.setColor(QPalette::Disabled, QPalette::WindowText,
                     QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
    caption_->setPalette(palette);
}

void ClickableXP::paintEvent(QPaintEvent*) {
    // Nothing is drawn here when there is no frame or the picture draws it.
    if (!focusFrame_ || FocusOnPicture())
        return;
    QPainter painter(this);
    DrawFocusRectangle(painter, *focusFrame_);
}

void ClickableXP::resizeEvent(QResizeEvent*) {
    Layout();
    ShowLook();
}

void ClickableXP::showEvent(QShowEvent*) {
    // Only the first show lays out; later size changes come through resizeEvent.
    if (laidOut_)
        return;
    laidOut_ = true;
    Layout();
    ShowLook();
}

void ClickableXP::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        EnabledChanged(isEnabled());
        ShowLook();
    }
    QWidget::changeEvent(event);
}

void ClickableXP::focusInEvent(QFocusEvent* event) {
    FocusChanged(true);
    ShowLook();
    QWidget::focusInEvent(event);
}

void ClickableXP::focusOutEvent(QFocusEvent* event) {
    FocusChanged(false);
    ShowLook();
    QWidget::focusOutEvent(event);
}

// The edges count as inside: with a width of 80, x = 80 is inside and x = 80.5 is not.
bool ClickableXP::IsInside(const QPointF& point) const {
    return point.x() >= 0 && point.x() <= width() && point.y() >= 0 && point.y() <= height();
}

// In each mouse handler the look is brought up to date before Raise runs any signal handler. Press
// and release are accepted so they do not travel on to the parent.
void ClickableXP::mousePressEvent(QMouseEvent* event) {
    const ClickEvents events = Press();
    ShowLook();
    Raise(events);
    event->accept();
}

void ClickableXP::mouseMoveEvent(QMouseEvent* event) {
    const ClickEvents events = Move(IsInside(event->position()));
    ShowLook();
    Raise(events);
}

void ClickableXP::mouseReleaseEvent(QMouseEvent* event) {
    const ClickEvents events = Release(IsInside(event->position()));
    ShowLook();
    Raise(events);
    event->accept();
}

void ClickableXP::enterEvent(QEnterEvent* event) {
    const ClickEvents events = Move(IsInside(event->position()));
    ShowLook();
    Raise(events);
}

// Leaving is treated as a move to outside the control.
void ClickableXP::leaveEvent(QEvent*) {
    const ClickEvents events = Move(false);
    ShowLook();
    Raise(events);
}

} // namespace lexarion
