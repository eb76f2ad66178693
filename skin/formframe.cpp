/*
 * Works out the geometry and state of a skinned window frame without touching any widget.
 * LayOutFrame places each frame piece in twips from the skin's cell sizes and the frame's inner
 * size; ResolveTitleButtons decides which title buttons show, whether they are enabled and which
 * cell they paint; TitleButtonTracker follows press and hover on one title button. The remaining
 * functions turn a title double-click or a drag on an edge into a window state, a cursor or a new
 * geometry.
 */
#include "skin/formframe.h"

#include <algorithm>

namespace lexarion {

namespace {

TwipsRect At(double left, double top, QSizeF size) {
    return TwipsRect{left, top, size.width(), size.height()};
}

} // namespace

FrameLayout LayOutFrame(const FrameMetrics& m) {
    using P = FramePiece;
    FrameLayout layout;
    // Stores the rectangle at the piece's enum index in layout.pieces.
    auto place = [&layout](P piece, TwipsRect rect) {
        layout.pieces[static_cast<std::size_t>(piece)] = rect;
    };
    const double sw = m.innerWidth;
    const double sh = m.innerHeight;

    // Title bar: the two ends at their cell size, the middle stretched between them.
    const QSizeF leftTop = m.Cell(P::LeftTop);
    const QSizeF rightTop = m.Cell(P::RightTop);
    // The title bar's height is the left top cell's height; the right top piece and the stretched
    // middle are given that height too.
    const double th = leftTop.height();
    place(P::LeftTop, At(0, 0, leftTop));
    place(P::RightTop, {sw - rightTop.width(), 0, rightTop.width(), th});
    // The middle fills the gap between the corners: with sw 6000 and corners 300 and 400 wide, it
    // starts at 300 and is 5300 wide.
    place(P::Top, {leftTop.width(), 0, sw - rightTop.width() - leftTop.width(), th});

    // Title buttons from the right: close, maximize (restore in its place), minimize.
    const QSizeF close = m.Cell(P::CloseButton);
    const TwipsRect closeRect =
        At(sw - close.width() - TitleButtonRightMargin, (th - close.height()) / 2, close);
    place(P::CloseButton, closeRect);
    const QSizeF max = m.Cell(P::MaxButton);
    const TwipsRect maxRect = At(closeRect.left - max.width() - TitleButtonGap, closeRect.top, max);
    place(P::MaxButton, maxRect);
    const QSizeF normal = m.Cell(P::NormalButton);
    // Restore takes the same place as maximize; ResolveTitleButtons makes at most one of them
    // visible.
    place(P::NormalButton,
          At(closeRect.left - normal.width() - TitleButtonGap, closeRect.top, normal));
    const QSizeF min = m.Cell(P::MinButton);
    // The minimize button takes the maximize strip's cell size.
    const TwipsRect minRect = At(maxRect.left - min.width() - TitleButtonGap, maxRect.top, max);
    place(P::MinButton, minRect);

    // The icon is FrameIconTwips square, TitleIconLeft from the left, centred vertically in the
    // title bar.
    const TwipsRect icon{TitleIconLeft, (th - FrameIconTwips) / 2, FrameIconTwips, FrameIconTwips};
    place(P::Icon, icon);

    const QSizeF text = m.titleText;
    const double textTop = (th - text.height()) / 2;
    // The alignment is compared as an int, so any value outside the three alignments places the
    // title at 0 and hides it.
    switch (m.alignment) {
    case static_cast<int>(TitleAlignment::Left):
        place(P::Title, At(icon.Right() + TitleTextGap, textTop, text));
        break;
    case static_cast<int>(TitleAlignment::Right):
        // The text ends TitleTextGap before the minimize button's place, whether or not that
        // button shows.
        place(P::Title, At(minRect.left - text.width() - TitleTextGap, textTop, text));
        break;
    case static_cast<int>(TitleAlignment::Centre):
        place(P::Title, At((sw - text.width()) / 2, textTop, text));
        break;
    default:
        place(P::Title, At(0, textTop, text));
        layout.titleVisible = false;
        break;
    }

    // Bottom corners at their cell size; the bottom border from the left corner to the right
    // edge, beneath the right corner.
    const QSizeF leftBottom = m.Cell(P::LeftBottom);
    const QSizeF rightBottom = m.Cell(P::RightBottom);
    const QSizeF bottom = m.Cell(P::Bottom);
    place(P::LeftBottom, At(0, sh - leftBottom.height(), leftBottom));
    place(P::RightBottom, At(sw - rightBottom.width(), sh - rightBottom.height(), rightBottom));
    place(P::Bottom,
          {leftBottom.width(), sh - bottom.height(), sw - leftBottom.width(), bottom.height()});

    // Side borders between the title bar and the bottom corners.
    const QSizeF left = m.Cell(P::Left);
    const QSizeF right = m.Cell(P::Right);
    // Both side borders take the height of the left bottom corner: sh 4000, th 400 and a corner
    // 300 high give sides 3300 high.
    const double sideHeight = sh - th - leftBottom.height();
    place(P::Left, {0, th, left.width(), sideHeight});
    place(P::Right, {sw - right.width(), th, right.width(), sideHeight});

    // The client area lies between the side borders, below the title bar and above the bottom
    // border.
    layout.client = {left.width(), th, sw - left.width() - right.width(),
                     sh - th - bottom.height()};
    return layout;
}

TitleButtonsLook ResolveTitleButtons(bool maxButton, bool minButton, FormWindowState state,
                                     bool active, const TitleButtonsLook& previous) {
    using C = TitleButtonCell;
    // Starting from the previous look is what lets a minimized window keep its earlier visibility.
    TitleButtonsLook look = previous;
    // In an inactive window every title button paints the Inactive cell, enabled or not.
    const C enabledCell = active ? C::Normal : C::Inactive;
    const C disabledCell = active ? C::Disabled : C::Inactive;

    look.close = {true, true, enabledCell};

    std::optional<bool> maxVisible;
    std::optional<bool> normalVisible;
    if (maxButton) {
        look.max.cell = look.normal.cell = enabledCell;
        // Only Normal and Maximized set the two visibility flags; in any other state they stay
        // empty, and they are read only when the state is not Minimized.
        if (state == FormWindowState::Normal) {
            look.max.enabled = true;
            maxVisible = true;
            normalVisible = false;
        } else if (state == FormWindowState::Maximized) {
            look.normal.enabled = true;
            normalVisible = true;
            maxVisible = false;
        }
    } else {
        look.max.cell = look.normal.cell = disabledCell;
        look.max.enabled = false;
        normalVisible = false;
        // Without a maximize button the maximize strip still shows, disabled, whenever there is a
        // minimize button; restore never shows.
        maxVisible = minButton;
    }

    std::optional<bool> minVisible;
    if (minButton) {
        look.min.cell = enabledCell;
        look.min.enabled = true;
        minVisible = true;
    } else {
        look.min.cell = disabledCell;
        look.min.enabled = false;
        // Likewise a missing minimize button still shows, disabled, next to a maximize button, so
        // the two show together or not at all.
        minVisible = maxButton;
    }

    // A minimized window keeps what it showed.
    if (state != FormWindowState::Minimized) {
        look.max.visible = *maxVisible;
        look.normal.visible = *normalVisible;
        look.min.visible = *minVisible;
    }
    return look;
}

TitleButtonCell TitleButtonTracker::Press() {
    pressed_ = true;
    return TitleButtonCell::Pressed;
}

std::optional<TitleButtonCell> TitleButtonTracker::Move(bool inside, bool windowActive) {
    // While the button is pressed, moving out shows Normal and moving back in shows Pressed; hover
    // is not tracked.
    if (pressed_)
        return inside ? TitleButtonCell::Pressed : TitleButtonCell::Normal;
    if (inside) {
        // Hover is reported once, on entering, and only in an active window; later moves inside
        // report nothing.
        const bool entered = !hovering_;
        hovering_ = true;
        if (entered && windowActive)
            return TitleButtonCell::Hover;
        return std::nullopt;
    }
    if (!hovering_)
        return std::nullopt;
    hovering_ = false;
    // Leaving reports the resting cell for the window's activity; a move outside without hover
    // reports nothing.
    return windowActive ? TitleButtonCell::Normal : TitleButtonCell::Inactive;
}

TitleButtonCell TitleButtonTracker::Release() {
    // Release clears both flags, so the next move inside counts as entering again.
    pressed_ = false;
    hovering_ = false;
    return TitleButtonCell::Normal;
}

TwipsRect MaximizedWindowRect(const TwipsRect& workArea) {
    return {workArea.left, workArea.top, workArea.width + 50, workArea.height};
}

std::optional<FormWindowState> TitleDoubleClickState(bool maxButton, FormWindowState state) {
    // Without a maximize button, or when the window is minimized, a title double-click changes
    // nothing.
    if (!maxButton)
        return std::nullopt;
    if (state == FormWindowState::Normal)
        return FormWindowState::Maximized;
    if (state == FormWindowState::Maximized)
        return FormWindowState::Normal;
    return std::nullopt;
}

// Only the side, bottom and bottom corner pieces resize; the title bar pieces give no edges.
Qt::Edges FramePieceEdges(FramePiece piece) {
    switch (piece) {
    case FramePiece::Left:
        return Qt::LeftEdge;
    case FramePiece::Right:
        return Qt::RightEdge;
    case FramePiece::Bottom:
        return Qt::BottomEdge;
    case FramePiece::LeftBottom:
        return Qt::LeftEdge | Qt::BottomEdge;
    case FramePiece::RightBottom:
        return Qt::RightEdge | Qt::BottomEdge;
    default:
        return {};
    }
}

Qt::CursorShape ResizeCursor(Qt::Edges edges) {
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        // The corner's diagonal: top left and bottom right share one, the other two the other.
        const bool falling = bool(edges & Qt::LeftEdge) == bool(edges & Qt::TopEdge);
        return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    if (horizontal)
        return Qt::SizeHorCursor;
    if (vertical)
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

QRect DraggedWindowGeometry(const QRect& start, const QPoint& delta, Qt::Edges edges,
                            const QSize& minimum) {
    // No edges means the title is dragged: the whole rectangle moves by the delta.
    if (edges == Qt::Edges())
        return start.translated(delta);
    QRect rect = start;
    if (edges & Qt::LeftEdge)
        rect.setLeft(std::min(start.left() + delta.x(), start.right() + 1 - minimum.width()));
    if (edges & Qt::RightEdge)
        rect.setRight(std::max(start.right() + delta.x(), start.left() - 1 + minimum.width()));
    if (edges & Qt::TopEdge)
        rect.setTop(std::min(start.top() + delta.y(), start.bottom() + 1 - minimum.height()));
    if (edges & Qt::BottomEdge)
        rect.setBottom(std::max(start.bottom() + delta.y(), start.top() - 1 + minimum.height()));
    return rect;
}

} // namespace lexarion
