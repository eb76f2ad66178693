/*
 * Implements a skinned spinner whose two arrow cells, cut from one four-cell bitmap, raise or
 * lower a clamped integer. A mouse press on an arrow steps once and starts AutoRepeat, whose Step
 * signal keeps stepping until the release. The Up and Down keys step, and Home and End jump to the
 * limits. ShowCells records which cells look pressed and repaints. Layout forces the width to one
 * cell and runs again on each resize.
 */
#include "skin/ui/updownxp.h"

#include "skin/scrollrange.h"
#include "skin/twips.h"
#include "skin/ui/formcontrols.h"
#include "skin/ui/picturebox.h"
#include "skin/ui/skinpicture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace lexarion {

namespace {

const QString ArrowFile = QStringLiteral("UpDown.bmp");

} // namespace

UpDownXP::UpDownXP(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    arrows_.SetPicture(BuiltInSkinImage(ArrowFile));
    // The sum is widened to 64 bits so a step past the qint32 limits is clamped instead of
    // overflowing.
    connect(&repeat_, &AutoRepeat::Step, this,
            [this](int direction) { SetValue(qint64(value_) + direction); });
    Layout();
}

void UpDownXP::SetValue(qint64 value) {
    const qint32 clamped = ClampToRange(value, min_, max_);
    // Change is raised only on a real change, so steps pinned at a limit stay silent.
    if (clamped == value_)
        return;
    value_ = clamped;
    emit Change();
}

void UpDownXP::LoadSkin(const QString& folderPath) {
    LoadSkinPicture(arrows_, folderPath + ArrowFile);
    Layout();
}

void UpDownXP::Layout() {
    SetWidgetBackColor(this, ContainerBackColor(this));
    const int width = arrows_.CellSize().width();
    // Only the width follows the bitmap cell; the resize calls Layout again, which then finds the
    // width already right and stops.
    if (width > 0 && this->width() != width)
        resize(width, height());
    // Any pressed look is reset whenever the layout is redone.
    ShowCells(ArrowCell::Up, ArrowCell::Down);
}

QRect UpDownXP::UpArrowRect() const {
    return TwipsToPixels(0, 0, arrows_.CellWidth(), arrows_.CellHeight());
}

QRect UpDownXP::DownArrowRect() const {
    // The down arrow sits against the bottom edge whatever the height; any space between the
    // arrows is not clickable.
    const double top = PixelsToTwips(height()) - arrows_.CellHeight();
    return TwipsToPixels(0, top, arrows_.CellWidth(), arrows_.CellHeight());
}

void UpDownXP::ShowCells(ArrowCell up, ArrowCell down) {
    upCell_ = up;
    downCell_ = down;
    // The enum values are the cell indexes in the bitmap's single row.
    upPicture_ = arrows_.Cell(1, int(up));
    downPicture_ = arrows_.Cell(1, int(down));
    update();
}

void UpDownXP::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    QPainter painter(this);
    DrawSkinPicture(painter, UpArrowRect().topLeft(), upPicture_, ratio);
    DrawSkinPicture(painter, DownArrowRect().topLeft(), downPicture_, ratio);
    if (hasFocus())
        DrawFocusRectangle(painter, rect());
}

void UpDownXP::resizeEvent(QResizeEvent*) {
    Layout();
}

void UpDownXP::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // A press between the two arrows changes nothing, and the button is not checked.
    if (UpArrowRect().contains(point)) {
        ShowCells(ArrowCell::UpPressed, downCell_);
        SetValue(qint64(value_) + 1);
        repeat_.Start(+1);
    } else if (DownArrowRect().contains(point)) {
        ShowCells(upCell_, ArrowCell::DownPressed);
        SetValue(qint64(value_) - 1);
        repeat_.Start(-1);
    }
}

void UpDownXP::mouseReleaseEvent(QMouseEvent*) {
    // Any release stops the repeat and restores both arrows, even if the press missed them.
    repeat_.Stop();
    ShowCells(ArrowCell::Up, ArrowCell::Down);
}

void UpDownXP::keyPressEvent(QKeyEvent* event) {
    // The arrow that the key stands for looks pressed until the key is let go.
    switch (event->key()) {
    case Qt::Key_Up:
        ShowCells(ArrowCell::UpPressed, ArrowCell::Down);
        // Key steps do not start AutoRepeat; holding the key relies on the system's key repeat
        // instead.
        SetValue(qint64(value_) + 1);
        break;
    case Qt::Key_Down:
        ShowCells(ArrowCell::Up, ArrowCell::DownPressed);
        SetValue(qint64(value_) - 1);
        break;
    case Qt::Key_Home:
        // Home and End leave the arrows' look unchanged.
        SetValue(min_);
        break;
    case Qt::Key_End:
        SetValue(max_);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void UpDownXP::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeated releases are ignored so the arrow keeps its pressed look while the key is
    // held.
    if (!event->isAutoRepeat() && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down))
        ShowCells(ArrowCell::Up, ArrowCell::Down);
    QWidget::keyReleaseEvent(event);
}

void UpDownXP::focusInEvent(QFocusEvent* event) {
    // Repainting shows the focus rectangle that paintEvent draws while focused.
    update();
    QWidget::focusInEvent(event);
}

void UpDownXP::focusOutEvent(QFocusEvent* event) {
    // Losing focus mid-press clears the pressed look; ShowCells also repaints away the focus
    // rectangle.
    ShowCells(ArrowCell::Up, ArrowCell::Down);
    QWidget::focusOutEvent(event);
}

} // namespace lexarion
