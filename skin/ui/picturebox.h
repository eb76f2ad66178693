#pragma once

// The picture area of a skinned control: shows one picture (usually a cell of a strip) at its
// natural size or stretched to the area, and optionally the focus rectangle. The scaled
// picture is cached, so painting only draws it; a control changes the picture when its state
// changes, not on every paint.

#include "skin/ui/skinimage.h"

#include <QPixmap>
#include <QRect>
#include <QWidget>
#include <optional>
#include <tuple>

namespace lexarion {

class PictureClipBox;

// Draws the rectangle that marks the keyboard focus just inside `rect`.
void DrawFocusRectangle(QPainter& painter, const QRect& rect);

// `picture` stretched to `size` logical pixels for a screen of `ratio` device pixels per pixel,
// from its dense picture where it has one; empty for an empty picture or size.
QPixmap StretchSkinPicture(const SkinImage& picture, QSize size, qreal ratio);

// Draws `picture` at its size with its top-left corner at `at`, from the dense picture on a
// dense screen; between whole scales (150 %) smoothed rather than unevenly doubled.
void DrawSkinPicture(QPainter& painter, QPoint at, const SkinImage& picture, qreal ratio);

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Shows `picture`; Cell() reads 0 afterwards. On a screen of more than one device pixel per
    // pixel the dense picture is shown where there is one.
    void SetPicture(const QPixmap& picture);
    void SetPicture(const SkinImage& picture);
    // The ordinary picture, whose size the controls lay themselves out by.
    const QPixmap& Picture() const { return picture_.normal; }
    // Shows cell (1, `cell`) of `strip` (nothing when the strip cannot give that cell) and
    // remembers the number.
    void ShowCell(const PictureClipBox& strip, int cell);
    // The strip cell shown last, 0 when the picture was set directly.
    int Cell() const { return cell_; }

    // Stretched: the picture fills the whole area; else it is drawn once at the top-left
    // corner at its natural size.
    void SetStretch(bool stretch);
    bool Stretch() const { return stretch_; }

    // The focus rectangle in the area's pixel coordinates; nothing hides it.
    void SetFocusFrame(std::optional<QRect> frame);
    std::optional<QRect> FocusFrame() const { return focusFrame_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateScaled();
    void Rescale();

    SkinImage picture_;
    QPixmap scaled_;
    // The device-pixel ratio scaled_ was made for: a window moved to a screen of another scale
    // makes it again.
    qreal scaledRatio_ = 0;
    // The strip the shown cell was cut from (its pictures' cache keys and its grid): showing the
    // same cell of the same strip again, as each activation of a window does, changes nothing.
    std::tuple<qint64, qint64, int, int> cellSource_{0, 0, 0, 0};
    int cell_ = 0;
    bool stretch_ = false;
    std::optional<QRect> focusFrame_;
};

} // namespace lexarion
