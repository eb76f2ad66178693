/*
 * FormXP is a child widget that covers the whole form, sits beneath its controls and draws a
 * skinned window frame from strips: corners, borders, title bar and four title buttons, plus an
 * icon and a title label. It watches the form through an event filter and calls LayOut on resize,
 * title or icon change. LayOut places each piece from LayOutFrame's rectangles and rounds the
 * window's top corners with a mask. The pieces' mouse events go through the same filter. Title
 * buttons use tracker_ for their cells and act on a release inside. A title bar press moves the
 * window and a border press resizes it, first through the platform's system move or resize and
 * else by following the mouse itself. windowState_ holds normal, minimized or maximized;
 * maximizing saves the geometry and the resizeability that restoring brings back.
 */
#include "skin/ui/formxp.h"

#include "platform/windowmoveloop.h"
#include "skin/skinparameters.h"
#include "skin/ui/formcontrols.h"
#include "skin/ui/picturebox.h"
#include "skin/ui/skincolor.h"
#include "skin/ui/skinpicture.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace lexarion {

namespace {

// Chinese brush faces whose Latin letters read badly (the Kai face's are a typewriter face in
// which "l" and "1" look alike). A title set in one of them takes its Latin letters from a
// serif face that sits well beside the brush strokes, and its Chinese from the face itself.
QStringList TitleFaces(const QString& face) {
    // The match is a case-insensitive prefix: "AR PL UKai CN" gives {"DejaVu Serif", "AR PL UKai
    // CN"}, and any other face gives a list of that face alone.
    static const QStringList poorLatin{QStringLiteral("AR PL UKai"), QStringLiteral("AR PL KaitiM"),
                                       QStringLiteral("隶书"), QStringLiteral("楷体")};
    for (const QString& prefix : poorLatin)
        if (face.startsWith(prefix, Qt::CaseInsensitive))
            return {QStringLiteral("DejaVu Serif"), face};
    return {face};
}

using P = FramePiece;

// One strip: the piece it draws, its file name in a skin folder, its number of cells, and whether
// its PictureBox stretches the cell to the piece's size. Only the four edges stretch.
struct StripInfo {
    P piece;
    const char* file;
    int cells;
    bool stretched;
};

// The twelve strips, indexed by FramePiece.
constexpr std::array<StripInfo, FrameStripCount> Strips{{
    {P::LeftTop, "Form_LeftTop.bmp", 2, false},
    {P::Top, "Form_Top.bmp", 2, true},
    {P::RightTop, "Form_RightTop.bmp", 2, false},
    {P::Left, "Form_Left.bmp", 2, true},
    {P::Right, "Form_Right.bmp", 2, true},
    {P::Bottom, "Form_Bottom.bmp", 2, true},
    {P::LeftBottom, "Form_LeftBottom.bmp", 2, false},
    {P::RightBottom, "Form_RightBottom.bmp", 2, false},
    {P::CloseButton, "Form_Close.bmp", 5, false},
    {P::MaxButton, "Form_Max.bmp", 5, false},
    {P::NormalButton, "Form_Normal.bmp", 5, false},
    {P::MinButton, "Form_Min.bmp", 5, false},
}};

// The order in which a skin's strips are loaded.
constexpr std::array<P, FrameStripCount> LoadOrder{
    P::MinButton, P::MaxButton, P::NormalButton, P::CloseButton, P::Left,       P::Right,
    P::Bottom,    P::LeftTop,   P::Top,          P::RightTop,    P::LeftBottom, P::RightBottom,
};

// The eight frame pieces whose cell follows activation; the title buttons' cells come from
// ApplyTitleButtons instead.
constexpr std::array<P, 8> FramePieces{P::LeftTop, P::Top,    P::RightTop,   P::Left,
                                       P::Right,   P::Bottom, P::LeftBottom, P::RightBottom};

// Indexed by piece minus CloseButton, so the order must stay Close, Max, Normal, Min, as in
// Strips.
const char* const TitleButtonTips[] = {"关闭窗口", "最大化窗口", "还原窗口", "最小化窗口"};

// Strips[Index(piece)] finds a piece's info only because Strips lists its entries in FramePiece
// order.
constexpr std::size_t Index(P piece) {
    return static_cast<std::size_t>(piece);
}

bool IsTitleButton(P piece) {
    return piece == P::CloseButton || piece == P::MaxButton || piece == P::NormalButton ||
           piece == P::MinButton;
}

// The Title label counts as title bar, so a press on the caption text also moves the window.
bool IsTitleBar(P piece) {
    return piece == P::LeftTop || piece == P::Top || piece == P::RightTop || piece == P::Title;
}

QSizeF CellTwips(const PictureClipBox& strip) {
    return QSizeF(strip.CellWidth(), strip.CellHeight());
}

// A negative width or height from the layout becomes 0 before setGeometry; for example, a width of
// -30 becomes 0.
QRect NonNegative(QRect rect) {
    rect.setWidth(std::max(0, rect.width()));
    rect.setHeight(std::max(0, rect.height()));
    return rect;
}

TwipsRect PixelsToTwipsRect(const QRect& rect) {
    return TwipsRect{double(PixelsToTwips(rect.x())), double(PixelsToTwips(rect.y())),
                     double(PixelsToTwips(rect.width())), double(PixelsToTwips(rect.height()))};
}

} // namespace

// Only a top-level form loses its system frame; a form embedded in another window just gets the
// drawn frame.
FormXP::FormXP(QWidget* form) : QWidget(form), form_(form) {
    if (form_->isWindow())
        form_->setWindowFlag(Qt::FramelessWindowHint, true);
    titleFont_ = font();

    // Borders first, then corners, title bar and buttons, so that each lies above the ones
    // it overlaps.
    for (const StripInfo& info : Strips) {
        // Built-in images give the frame a look before LoadSkin is ever called.
        PictureClipBox& strip = strips_[Index(info.piece)];
        strip.SetCols(info.cells);
        strip.SetPicture(BuiltInSkinImage(QString::fromLatin1(info.file)));
    }
    const P creationOrder[] = {P::Left,        P::Right,     P::Bottom,       P::LeftBottom,
                               P::RightBottom, P::Top,       P::LeftTop,      P::RightTop,
                               P::CloseButton, P::MaxButton, P::NormalButton, P::MinButton,
                               P::Icon};
    for (P piece : creationOrder) {
        auto* picture = new PictureBox(this);
        pieces_[Index(piece)] = picture;
        // Icon and Title lie past the strips and have no Strips entry. The Icon is set to stretch
        // separately, and Title is a label.
        if (Index(piece) < FrameStripCount)
            picture->SetStretch(Strips[Index(piece)].stretched);
    }
    PictureOf(P::Icon)->SetStretch(true);
    title_ = new QLabel(this);
    title_->setTextFormat(Qt::PlainText);
    pieces_[Index(P::Title)] = title_;
    // A long centred caption runs beneath the title buttons, not over them.
    title_->stackUnder(Piece(P::CloseButton));

    // Every piece is filtered by this widget, which handles all their mouse events. Title buttons
    // track the mouse so hovering changes their cell.
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        MarkSkinPiece(pieces_[i]);
        pieces_[i]->installEventFilter(this);
        if (IsTitleButton(P(i))) {
            pieces_[i]->setMouseTracking(true);
            pieces_[i]->setToolTip(QString::fromUtf8(TitleButtonTips[i - Index(P::CloseButton)]));
        }
    }
    // The form's own events drive relayout and state tracking through eventFilter.
    form_->installEventFilter(this);
    setGeometry(form_->rect());
    // Lowered beneath its siblings, the frame never covers the form's controls.
    lower();
    DrawActivateForm(true);
    LayOut();
    ApplyCursors();
}

PictureBox* FormXP::PictureOf(FramePiece piece) const {
    // Title is a QLabel, so it has no PictureBox; callers such as PieceCell turn the null into
    // cell 0.
    return piece == P::Title ? nullptr : static_cast<PictureBox*>(pieces_[Index(piece)]);
}

PictureClipBox& FormXP::StripOf(FramePiece piece) {
    return strips_[Index(piece)];
}

QWidget* FormXP::Piece(FramePiece piece) const {
    return pieces_[Index(piece)];
}

int FormXP::PieceCell(FramePiece piece) const {
    const PictureBox* picture = PictureOf(piece);
    return picture != nullptr ? picture->Cell() : 0;
}

void FormXP::LoadSkin(const QString& folderPath) {
    // The file name is appended to folderPath directly, so the folder path is expected to end with
    // a separator.
    for (P piece : LoadOrder)
        LoadSkinPicture(StripOf(piece),
                        folderPath + QString::fromLatin1(Strips[Index(piece)].file));

    titleForeColor_ = ReadSkinColor(folderPath, SkinKey::WindowTitleForeColor);
    titleFocusForeColor_ = ReadSkinColor(folderPath, SkinKey::WindowTitleFocusForeColor);
    // Values the frame cannot use leave the present ones.
    if (const auto alignment = ReadSkinCode(folderPath, SkinKey::WindowTitleAlignment))
        titleAlignment_ = *alignment;
    if (const auto rounding = ReadSkinRounding(folderPath, SkinKey::WindowRoundRng))
        roundRng_ = *rounding;
    // The family comes from the skin, defaulting to the present font's. The size changes only when
    // the skin gives a usable one, while bold and italic are always read.
    titleFont_.setFamilies(
        TitleFaces(ReadSkinText(folderPath, SkinKey::WindowTitleFontName, font().family())));
    if (const auto size = ReadSkinFontSize(folderPath, SkinKey::WindowTitleFontSize))
        titleFont_.setPointSizeF(*size);
    titleFont_.setBold(ReadSkinFlag(folderPath, SkinKey::WindowTitleFontBold));
    titleFont_.setItalic(ReadSkinFlag(folderPath, SkinKey::WindowTitleFontItalic));
    ApplyTitleFont();
    // Redrawing lays the frame out again with the new strip sizes and font.
    DrawFormXP();
}

// Brings the frame back to a known look: covering the form, beneath its controls, active, no title
// button pressed, and all pieces placed and shown.
void FormXP::DrawFormXP() {
    setGeometry(form_->rect());
    lower();
    DrawActivateForm(true);
    tracker_.ClearPressed();
    LayOut();
    // The title text keeps the visibility its alignment gave it.
    for (QWidget* piece : pieces_) {
        if (piece != title_)
            piece->show();
    }
    ApplyTitleButtons();
}

void FormXP::DrawActivateForm(bool active) {
    isActive_ = active;
    const int cell = static_cast<int>(active ? FrameCell::Active : FrameCell::Inactive);
    for (P piece : FramePieces)
        PictureOf(piece)->ShowCell(StripOf(piece), cell);
    ApplyTitleButtons();
    const QColor titleColor = ColorFromNumber(active ? titleFocusForeColor_ : titleForeColor_);
    // The colour is set only when it differs or is merely inherited, so a title that matches by
    // inheritance still gets its own WindowText brush.
    if (title_->palette().color(QPalette::WindowText) == titleColor &&
        title_->palette().isBrushSet(QPalette::Active, QPalette::WindowText))
        return;
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, titleColor);
    title_->setPalette(palette);
}

void FormXP::SetBackColor(qint32 color) {
    backColor_ = ClampColor(color);
    update();
}

void FormXP::SetForeColor(qint32 color) {
    foreColor_ = ClampColor(color);
    SetWidgetForeColor(this, foreColor_);
}

void FormXP::SetMaxButton(bool on) {
    maxButton_ = on;
    ApplyTitleButtons();
}

void FormXP::SetMinButton(bool on) {
    minButton_ = on;
    ApplyTitleButtons();
}

void FormXP::SetResizeable(bool on) {
    resizeable_ = on;
    ApplyCursors();
}

// The earlier state is saved only when not already minimized, so Maximized, then Minimized twice,
// still remembers Maximized.
void FormXP::SetWindowState(FormWindowState state) {
    switch (state) {
    case FormWindowState::Normal:
        RestoreWindow();
        break;
    case FormWindowState::Minimized:
        if (windowState_ != FormWindowState::Minimized)
            stateBeforeMinimize_ = windowState_;
        MinimizeWindow();
        break;
    case FormWindowState::Maximized:
        MaximizeToWorkArea();
        break;
    }
    // windowState_ changes only after the switch, because MaximizeToWorkArea compares against the
    // previous state.
    windowState_ = state;
    ApplyTitleButtons();
}

// Every size passed to LayOutFrame is in twips. The caption width gets 2 extra pixels, so a
// caption 100 pixels wide is measured as 102.
void FormXP::LayOut() {
    FrameMetrics metrics;
    metrics.innerWidth = PixelsToTwips(width());
    metrics.innerHeight = PixelsToTwips(height());
    for (const StripInfo& info : Strips)
        metrics.SetCell(info.piece, CellTwips(strips_[Index(info.piece)]));
    const QFontMetrics fontMetrics(titleFont_);
    const QString caption = form_->windowTitle();
    metrics.titleText = QSizeF(PixelsToTwips(fontMetrics.horizontalAdvance(caption) + 2),
                               PixelsToTwips(fontMetrics.height()));
    metrics.alignment = titleAlignment_;
    layout_ = LayOutFrame(metrics);

    // pieces_ and layout_.pieces are indexed alike, by FramePiece.
    for (std::size_t i = 0; i < pieces_.size(); ++i)
        pieces_[i]->setGeometry(NonNegative(layout_.pieces[i].ToPixels()));
    title_->setText(caption);
    title_->setVisible(layout_.titleVisible);
    PictureOf(P::Icon)->SetPicture(form_->windowIcon().pixmap(16, 16));

    // The client rectangle is kept in twips, truncated to whole numbers.
    clientLeft_ = static_cast<qint32>(layout_.client.left);
    clientTop_ = static_cast<qint32>(layout_.client.top);
    clientWidth_ = static_cast<qint32>(layout_.client.width);
    clientHeight_ = static_cast<qint32>(layout_.client.height);
    ApplyWindowRegion();
}

// Each top corner loses the part of a half-by-half square lying outside an r-by-r ellipse. With
// roundRng_ 10 on a 300-by-200 window, r = 10 and 5-by-5 corners are cut. r is at most twice the
// smaller side, and r of 0 or 1 leaves the plain rectangle.
void FormXP::ApplyWindowRegion() {
    if (!form_->isWindow())
        return;
    // A rounded rectangle reaching R pixels below the window, so only its top corners are
    // rounded.
    const int w = form_->width();
    const int h = form_->height();
    const int r = std::min(roundRng_, 2 * std::min(w, h));
    QRegion region(0, 0, w, h);
    if (r > 1) {
        const int half = r / 2;
        region -= QRegion(0, 0, half, half).subtracted(QRegion(0, 0, r, r, QRegion::Ellipse));
        region -=
            QRegion(w - half, 0, half, half).subtracted(QRegion(w - r, 0, r, r, QRegion::Ellipse));
    }
    form_->setMask(region);
}

void FormXP::ApplyTitleButtons() {
    // The previous looks are passed in along with the flags, state and activation.
    buttons_ = ResolveTitleButtons(maxButton_, minButton_, windowState_, isActive_, buttons_);
    const std::pair<P, const TitleButtonLook*> looks[] = {{P::CloseButton, &buttons_.close},
                                                          {P::MaxButton, &buttons_.max},
                                                          {P::NormalButton, &buttons_.normal},
                                                          {P::MinButton, &buttons_.min}};
    for (const auto& [piece, look] : looks) {
        Piece(piece)->setVisible(look->visible);
        Piece(piece)->setEnabled(look->enabled);
        ShowTitleButtonCell(piece, look->cell);
    }
}

void FormXP::ShowTitleButtonCell(FramePiece button, TitleButtonCell cell) {
    PictureOf(button)->ShowCell(StripOf(button), static_cast<int>(cell));
}

void FormXP::ApplyTitleFont() {
    title_->setFont(titleFont_);
}

void FormXP::ApplyCursors() {
    // The top pieces are title bar, so only the sides, bottom and bottom corners show resize
    // cursors, and only when resizeable_ is set.
    for (P piece : {P::Left, P::Right, P::Bottom, P::LeftBottom, P::RightBottom}) {
        if (resizeable_)
            Piece(piece)->setCursor(ResizeCursor(FramePieceEdges(piece)));
        else
            Piece(piece)->unsetCursor();
    }
}

// Fills the client background; each piece paints itself.
void FormXP::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ColorFromNumber(backColor_));
}

void FormXP::mousePressEvent(QMouseEvent* event) {
    // Positions reach the signals in twips: a point 10 pixels in becomes 10 × TwipsPerPixel.
    const QPointF p = event->position() * TwipsPerPixel;
    emit MouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void FormXP::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = event->position() * TwipsPerPixel;
    emit MouseMove(event->buttons(), event->modifiers(), p.x(), p.y());
}

void FormXP::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF p = event->position() * TwipsPerPixel;
    emit MouseUp(event->button(), event->modifiers(), p.x(), p.y());
}

// The form's events are never consumed, so the form still handles them. A resize may be the window
// coming back from minimized.
bool FormXP::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form_) {
        switch (event->type()) {
        case QEvent::Resize:
            setGeometry(form_->rect());
            LayOut();
            NoticeReturnFromMinimized();
            break;
        case QEvent::WindowStateChange:
            NoticeReturnFromMinimized();
            break;
        case QEvent::WindowTitleChange:
        case QEvent::WindowIconChange:
            LayOut();
            break;
        default:
            break;
        }
        return false;
    }
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        if (watched != pieces_[i])
            continue;
        const P piece = P(i);
        if (IsTitleButton(piece))
            return TitleButtonEvent(piece, event);
        // A drag in progress takes moves and the release before the title bar and border handling.
        if (FollowDrag(event))
            return true;
        if (IsTitleBar(piece))
            return TitleBarEvent(event);
        if (FramePieceEdges(piece) != Qt::Edges())
            return BorderEvent(piece, event);
        return false;
    }
    return false;
}

// Points on the button's edges count as inside.
bool FormXP::TitleButtonEvent(FramePiece button, QEvent* event) {
    QWidget* widget = Piece(button);
    auto inside = [widget](const QPointF& p) {
        return p.x() >= 0 && p.x() <= widget->width() && p.y() >= 0 && p.y() <= widget->height();
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // A double click acts as a second press so a quick click is not lost.
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        ShowTitleButtonCell(button, tracker_.Press());
        return true;
    case QEvent::MouseMove:
        if (auto cell =
                tracker_.Move(inside(static_cast<QMouseEvent*>(event)->position()), isActive_))
            ShowTitleButtonCell(button, *cell);
        return true;
    case QEvent::Leave:
        // While pressed, leaving is ignored; the grabbed moves report when the pointer is outside.
        if (!tracker_.Pressed()) {
            if (auto cell = tracker_.Move(false, isActive_))
                ShowTitleButtonCell(button, *cell);
        }
        return false;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // The click is judged before Release clears the pressed state.
        const bool click = tracker_.Pressed() && inside(mouse->position());
        ShowTitleButtonCell(button, tracker_.Release());
        if (click)
            ClickTitleButton(button);
        return true;
    }
    default:
        return false;
    }
}

void FormXP::ClickTitleButton(FramePiece button) {
    switch (button) {
    case P::CloseButton:
        // close() sends a close event, which the form may refuse.
        form_->close();
        break;
    case P::MaxButton:
        SetWindowState(FormWindowState::Maximized);
        break;
    case P::NormalButton:
        SetWindowState(FormWindowState::Normal);
        break;
    case P::MinButton:
        SetWindowState(FormWindowState::Minimized);
        break;
    default:
        break;
    }
}

bool FormXP::TitleBarEvent(QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The state to switch to comes from TitleDoubleClickState, which may give none. A double
        // click is consumed either way.
        if (const auto state = TitleDoubleClickState(maxButton_, windowState_))
            SetWindowState(*state);
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Every press is consumed, but only a left press in the Normal state starts a move.
        if (mouse->button() == Qt::LeftButton && windowState_ == FormWindowState::Normal)
            BeginDrag(mouse, {});
        return true;
    }
    return false;
}

bool FormXP::BorderEvent(FramePiece piece, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // A border press starts a resize only with the left button, in the Normal state, and when
    // resizeable.
    if (mouse->button() == Qt::LeftButton && windowState_ == FormWindowState::Normal && resizeable_)
        BeginDrag(mouse, FramePieceEdges(piece));
    return true;
}

// The platform's own move or resize is tried first. Only when it does not start is the drag
// followed here, from the press's global position and the form's geometry. A form that is not a
// window never drags.
void FormXP::BeginDrag(QMouseEvent* event, Qt::Edges edges) {
    if (!form_->isWindow())
        return;
    const bool started =
        edges == Qt::Edges() ? StartSystemMove(form_) : StartSystemResize(form_, edges);
    if (started)
        return;
    drag_ = edges == Qt::Edges() ? DragMode::Move : DragMode::Resize;
    dragEdges_ = edges;
    dragStart_ = event->globalPosition().toPoint();
    dragGeometry_ = form_->geometry();
}

bool FormXP::FollowDrag(QEvent* event) {
    if (drag_ == DragMode::None)
        return false;
    if (event->type() == QEvent::MouseMove) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The smallest size is the corner cells': LeftTop plus RightTop wide, LeftTop plus
        // LeftBottom high, widened by the form's minimum. Corners of 40 by 30 pixels with a
        // minimum of 100 by 20 give 100 by 30.
        const QSize minimum(
            TwipsToPixels(StripOf(P::LeftTop).CellWidth() + StripOf(P::RightTop).CellWidth()),
            TwipsToPixels(StripOf(P::LeftTop).CellHeight() + StripOf(P::LeftBottom).CellHeight()));
        form_->setGeometry(
            DraggedWindowGeometry(dragGeometry_, mouse->globalPosition().toPoint() - dragStart_,
                                  dragEdges_, minimum.expandedTo(form_->minimumSize())));
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        drag_ = DragMode::None;
        return true;
    }
    return false;
}

void FormXP::RestoreWindow() {
    // Only a rectangle saved by an earlier maximize is applied: a window that was never
    // maximized keeps its size and place.
    if (restoreRect_) {
        form_->setGeometry(restoreRect_->ToPixels());
        restoreRect_.reset();
    }
    // The resizeability saved at maximize is given back, since maximizing turned it off.
    if (restoreResizeable_) {
        SetResizeable(*restoreResizeable_);
        restoreResizeable_.reset();
    }
}

void FormXP::MinimizeWindow() {
    form_->showMinimized();
}

void FormXP::MaximizeToWorkArea() {
    QScreen* screen = form_->screen();
    if (screen == nullptr)
        return;
    // Maximizing again keeps the rectangle to come back to.
    if (windowState_ != FormWindowState::Maximized) {
        // Geometry and resizeability are saved only when not already maximized.
        restoreRect_ = PixelsToTwipsRect(form_->geometry());
        restoreResizeable_ = resizeable_;
    }
    const TwipsRect workArea = PixelsToTwipsRect(screen->availableGeometry());
    form_->setGeometry(MaximizedWindowRect(workArea).ToPixels());
    // A maximized window cannot be resized from its borders.
    SetResizeable(false);
}

// When the window was minimized here and is now shown again by other means, it goes back to its
// state before minimizing. For example, Maximized, then Minimized, then restored, is Maximized
// again.
void FormXP::NoticeReturnFromMinimized() {
    if (windowState_ != FormWindowState::Minimized || form_->isMinimized())
        return;
    windowState_ = stateBeforeMinimize_;
    ApplyTitleButtons();
}

} // namespace lexarion
