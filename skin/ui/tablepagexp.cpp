/*
 * Draws one page of a tabbed set: a face cut from a two-cell strip with a centred caption, placed
 * along the top by its panel index, and five stretched edge pictures framing the body below the
 * face. Pages are tied together only through their window's controls. Selecting a page (SetValue
 * true) deselects the window's other pages, raises this one and gives tab stops to the controls on
 * it or on no page, taking them from the controls on other pages. The mask shows only the face
 * while unselected and the face and body once selected, so pages given one geometry (AlignPages)
 * show their faces side by side over one body. The face's focus, key and mouse events reach the
 * page through its event filter (FaceMouse).
 */
#include "skin/ui/tablepagexp.h"

#include "skin/skinparameters.h"
#include "skin/twips.h"
#include "skin/ui/formcontrols.h"
#include "skin/ui/picturebox.h"
#include "skin/ui/skincolor.h"
#include "skin/ui/skinpicture.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRegion>
#include <vector>

namespace lexarion {

namespace {

const QString FaceFile = QStringLiteral("TablePage_Title.bmp");
// Indexed as the Edge values; both top edges take the top picture, one on each side of the face.
const std::array<QString, TablePageXP::EdgeCount> EdgeFiles = {
    QStringLiteral("TablePage_Top.bmp"),    QStringLiteral("TablePage_Top.bmp"),
    QStringLiteral("TablePage_Left.bmp"),   QStringLiteral("TablePage_Right.bmp"),
    QStringLiteral("TablePage_Bottom.bmp"),
};

// In twips.
constexpr int FaceMargin = 10; // left of the first face
constexpr int FocusInset = 20;
// The length, in twips, given to an edge whose computed length is zero or negative.
constexpr int ShortestEdge = 1;

const QString DefaultCaption = QStringLiteral("TableBox");

// Only skinned controls that ask for it have their tab stop switched by the selected page.
bool TakesPageTabStop(const QWidget* control) {
    const auto* skinned = dynamic_cast<const SkinnedControl*>(control);
    return skinned != nullptr && skinned->TabStopFollowsPage();
}

// Gives `widget` and the focus proxies behind it the tab stop or takes it away, each keeping the
// rest of its own policy. Qt hands a widget's new policy on to its focus proxy, which would
// leave a text box's inner edit (and a capture box's) with the tab stop alone and no click focus:
// so the policies are worked out first and set from the outermost widget inwards.
void SetTabStop(QWidget* widget, bool tabStop) {
    std::vector<std::pair<QWidget*, Qt::FocusPolicy>> chain;
    // The chain stops after eight widgets, so a chain of proxies that leads back to itself still
    // ends.
    for (QWidget* w = widget; w != nullptr && chain.size() < 8; w = w->focusProxy()) {
        const Qt::FocusPolicy policy = w->focusPolicy();
        // StrongFocus loses only its Tab bit and keeps click focus; NoFocus becomes TabFocus when
        // the tab stop is given and stays NoFocus when it is taken.
        const int bits = policy == Qt::NoFocus && !tabStop ? int(Qt::NoFocus)
                         : tabStop                         ? (policy | Qt::TabFocus)
                                                           : (policy & ~Qt::TabFocus);
        chain.emplace_back(w, Qt::FocusPolicy(bits));
    }
    // Set only after every policy has been worked out, outermost first, so that what Qt hands on
    // to a proxy is then overwritten by the proxy's own.
    for (const auto& [w, policy] : chain)
        w->setFocusPolicy(policy);
}

QList<TablePageXP*> PagesOf(QWidget* form) {
    QList<TablePageXP*> pages;
    for (QWidget* control : FormControls(form)) {
        if (auto* page = qobject_cast<TablePageXP*>(control))
            pages.append(page);
    }
    return pages;
}

} // namespace

// A control inside a SkinnedFrame counts as on no page, even when that frame lies on a page; so
// does one reached by way of a window.
TablePageXP* EnclosingPage(const QWidget* control) {
    for (QWidget* container = ControlContainer(control); container != nullptr;
         container = ControlContainer(container)) {
        if (container->isWindow() || dynamic_cast<SkinnedFrame*>(container) != nullptr)
            return nullptr;
        if (auto* page = qobject_cast<TablePageXP*>(container))
            return page;
    }
    return nullptr;
}

TablePageXP::TablePageXP(QWidget* parent) : QWidget(parent) {
    faceStrip_.SetPicture(BuiltInSkinImage(FaceFile));
    for (int edge = 0; edge < EdgeCount; ++edge) {
        edges_[edge] = new PictureBox(this);
        MarkSkinPiece(edges_[edge]);
        edges_[edge]->SetPicture(BuiltInSkinImage(EdgeFiles[edge]));
        edges_[edge]->SetStretch(true);
    }
    face_ = new PictureBox(this);
    MarkSkinPiece(face_);
    // The face, not the page, takes Tab and click focus; its events come to FaceMouse through the
    // filter.
    face_->setFocusPolicy(Qt::StrongFocus);
    face_->setMouseTracking(true);
    face_->installEventFilter(this);
    label_ = new QLabel(DefaultCaption, face_);
    MarkSkinPiece(label_);
    // The caption's mouse and focus are the face's.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label_->setAttribute(Qt::WA_TranslucentBackground);
    SetCaptionLabel(label_);
    SetCaptionColor(foreColor_);
    Layout();
}

void TablePageXP::SetEnabled(bool enabled) {
    enabled_ = enabled;
    // A disabled face cannot take focus, and FaceMouse then ignores Space and the mouse.
    face_->setFocusPolicy(enabled ? Qt::StrongFocus : Qt::NoFocus);
}

void TablePageXP::SetPanelIndex(qint16 index) {
    panelIndex_ = index;
    // Without the margin until the next layout.
    faceLeft_ = double(panelIndex_) * FaceWidth();
    face_->move(TwipsToPixels(faceLeft_, 0));
    // The mask follows the face to its new place, and the caption is centred again.
    SetControlValuePicture(value_);
    LayOutCaption();
}

void TablePageXP::SetValue(bool value) {
    // Every other selected page of the window is deselected first, and the tab stops are
    // reassigned even when this page was already selected; false only clears this page.
    if (value) {
        QWidget* form = window();
        for (TablePageXP* page : PagesOf(form)) {
            if (page != this && page->Value())
                page->SetValue(false);
        }
        UpdateTabOrder();
    }
    if (value != value_) {
        value_ = value;
        SetControlValuePicture(value);
        // The chosen page goes on top of the pages sharing its place: a new mask alone leaves
        // the page that went back on an X display.
        if (value)
            raise();
    }
}

void TablePageXP::UpdateTabOrder() {
    for (QWidget* control : FormControls(window())) {
        if (!TakesPageTabStop(control))
            continue;
        const TablePageXP* page = EnclosingPage(control);
        // A control on no page keeps its tab stop whichever page is selected.
        const bool tabStop = page == this || page == nullptr;
        SetTabStop(control, tabStop);
    }
}

void TablePageXP::SetControlValuePicture(bool value) {
    ShowFaceCell(value ? FaceCell::Highlighted : FaceCell::Normal);
    if (value)
        LayoutTopEdges();
    const QRect face = face_->geometry();
    // E.g. a selected page 4000 by 3000 twips with a face 300 high shows the face plus the body
    // from 0, 300, 4000 wide and 2700 high.
    QRegion shape(face);
    if (value)
        shape |= QRegion(TwipsToPixels(0, FaceHeight(), PixelsToTwips(width()),
                                       PixelsToTwips(height()) - FaceHeight()));
    setMask(shape);
}

void TablePageXP::ShowFaceCell(FaceCell cell) {
    faceCell_ = cell;
    face_->ShowCell(faceStrip_, int(cell));
    if (focus_) {
        const double width = PixelsToTwips(face_->width());
        const double height = PixelsToTwips(face_->height());
        // The focus frame lies FocusInset twips inside the face on every side.
        face_->SetFocusFrame(QRect(TwipsToPixels(FocusInset, FocusInset),
                                   TwipsToPixels(width - FocusInset, height - FocusInset)));
    } else {
        face_->SetFocusFrame(std::nullopt);
    }
}

void TablePageXP::LayOutCaption() {
    label_->adjustSize();
    label_->move((face_->width() - label_->width()) / 2, (face_->height() - label_->height()) / 2);
    label_->show();
}

void TablePageXP::SetCaptionColor(qint32 color) {
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, ColorFromNumber(color));
    label_->setPalette(palette);
}

void TablePageXP::PlaceEdge(Edge edge, double left, double top, double width, double height) {
    // The twips geometry is kept so that Layout reads the top edge's place without pixel rounding.
    edgeTwips_[edge] = QRectF(left, top, width, height);
    edges_[edge]->setGeometry(TwipsToPixels(left, top, width, height));
}

// The top edge runs on each side of the face: a face from 10 to 1010 on a page 4000 wide with a
// right edge 30 thick gives a left part 10 long and a right part from 1010, 2960 long.
void TablePageXP::LayoutTopEdges() {
    const double top = FaceHeight();
    const double thickness = thickness_[TopLeftEdge];
    const double faceRight = faceLeft_ + FaceWidth();
    const double rightEdgeLeft = PixelsToTwips(width()) - thickness_[RightEdge];
    PlaceEdge(TopLeftEdge, 0, top, faceLeft_ > 0 ? faceLeft_ : ShortestEdge, thickness);
    const double rightLength = rightEdgeLeft - faceRight;
    PlaceEdge(TopRightEdge, faceRight, top, rightLength > 0 ? rightLength : ShortestEdge,
              thickness);
}

void TablePageXP::Layout() {
    SetWidgetBackColor(this, ContainerBackColor(this));
    // Edges across the page take their thickness from their picture's height; side edges from its
    // width.
    thickness_[TopLeftEdge] = PixelsToTwips(edges_[TopLeftEdge]->Picture().height());
    thickness_[TopRightEdge] = thickness_[TopLeftEdge];
    thickness_[BottomEdge] = PixelsToTwips(edges_[BottomEdge]->Picture().height());
    thickness_[LeftEdge] = PixelsToTwips(edges_[LeftEdge]->Picture().width());
    thickness_[RightEdge] = PixelsToTwips(edges_[RightEdge]->Picture().width());

    face_->resize(faceStrip_.CellSize());
    ShowFaceCell(FaceCell::Normal);
    // E.g. a face 1000 twips wide at panel index 2 stands at 2010.
    faceLeft_ = FaceWidth() * panelIndex_ + FaceMargin;
    face_->move(TwipsToPixels(faceLeft_, 0));
    LayoutTopEdges();

    const double pageWidth = PixelsToTwips(width());
    const double pageHeight = PixelsToTwips(height());
    PlaceEdge(BottomEdge, 0, pageHeight - thickness_[BottomEdge], pageWidth - thickness_[RightEdge],
              thickness_[BottomEdge]);
    const double sideTop = edgeTwips_[TopLeftEdge].top();
    // The sides start at the top edge and are never shorter than ShortestEdge.
    double sideHeight = pageHeight - sideTop - thickness_[TopLeftEdge];
    if (sideHeight <= 0)
        sideHeight = ShortestEdge;
    PlaceEdge(LeftEdge, 0, sideTop, thickness_[LeftEdge], sideHeight);
    PlaceEdge(RightEdge, pageWidth - thickness_[RightEdge], sideTop, thickness_[RightEdge],
              sideHeight);

    // The mask is rebuilt for the new sizes.
    SetControlValuePicture(value_);
    SetCaptionColor(foreColor_);
    SetCaption(Caption());
    // For a selected page this also deselects the others and reassigns the tab stops.
    SetValue(value_);
}

void TablePageXP::LoadSkin(const QString& folderPath) {
    LoadSkinPicture(faceStrip_, folderPath + FaceFile);
    for (int edge = 0; edge < EdgeCount; ++edge)
        LoadSkinPicture(*edges_[edge], folderPath + EdgeFiles[edge]);
    // The caption colour for a face at rest and for one under the mouse.
    foreColor_ = ReadSkinColor(folderPath, SkinKey::TabPageForeColor);
    focusForeColor_ = ReadSkinColor(folderPath, SkinKey::TabPageFocusForeColor);
    Layout();
}

void TablePageXP::resizeEvent(QResizeEvent*) {
    Layout();
}

void TablePageXP::showEvent(QShowEvent*) {
    Layout();
    // Every page of the window takes the geometry of the last page found, so that all of them
    // share one place.
    AlignPages();
}

void TablePageXP::AlignPages() {
    const QList<TablePageXP*> pages = PagesOf(window());
    if (pages.isEmpty())
        return;
    const TablePageXP* reference = pages.last();
    for (TablePageXP* page : pages) {
        if (page != reference && page->geometry() != reference->geometry())
            page->setGeometry(reference->geometry());
    }
}

bool TablePageXP::eventFilter(QObject* watched, QEvent* event) {
    if (watched == face_)
        FaceMouse(event);
    return QWidget::eventFilter(watched, event);
}

void TablePageXP::EndHover() {
    // The selected page keeps its highlighted face.
    if (!value_)
        ShowFaceCell(FaceCell::Normal);
    SetCaptionColor(foreColor_);
    emit MouseOut();
    hover_ = false;
}

void TablePageXP::FaceMouse(QEvent* event) {
    const auto inside = [this](const QMouseEvent* mouse) {
        const QPoint point = mouse->position().toPoint();
        // Points on the face's right and bottom edges count as inside.
        return point.x() >= 0 && point.x() <= face_->width() && point.y() >= 0 &&
               point.y() <= face_->height();
    };
    switch (event->type()) {
    // Focus changes only redraw the focus frame, the cell following the value; they are handled
    // even while the page is disabled.
    case QEvent::FocusIn:
        focus_ = true;
        ShowFaceCell(value_ ? FaceCell::Highlighted : FaceCell::Normal);
        return;
    case QEvent::FocusOut:
        focus_ = false;
        ShowFaceCell(value_ ? FaceCell::Highlighted : FaceCell::Normal);
        return;
    case QEvent::KeyPress:
        if (enabled_ && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space)
            SetValue(true);
        return;
    default:
        break;
    }
    if (!enabled_)
        return;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        ShowFaceCell(FaceCell::Highlighted);
        pressed_ = true;
        break;
    case QEvent::MouseMove: {
        // While a button is held, moves leave the hover state as it is.
        if (pressed_)
            break;
        const bool in = inside(static_cast<QMouseEvent*>(event));
        if (in && !hover_) {
            ShowFaceCell(FaceCell::Highlighted);
            SetCaptionColor(focusForeColor_);
            emit MouseOver();
            hover_ = true;
        } else if (!in && hover_) {
            EndHover();
        }
        break;
    }
    case QEvent::Leave:
        if (hover_ && !pressed_)
            EndHover();
        break;
    case QEvent::MouseButtonRelease: {
        const bool in = inside(static_cast<QMouseEvent*>(event));
        pressed_ = false;
        hover_ = false;
        SetCaptionColor(foreColor_);
        // The selected page keeps its highlighted face after a click on it.
        ShowFaceCell(value_ ? FaceCell::Highlighted : FaceCell::Normal);
        // A click counts only when released over the face; it selects the page and raises Click,
        // also on the page already selected.
        if (in) {
            if (!value_)
                SetValue(true);
            emit Click();
        }
        break;
    }
    default:
        break;
    }
}

} // namespace lexarion
