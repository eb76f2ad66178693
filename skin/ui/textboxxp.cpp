/*
 * Implements a skinned single-line text box: an outer widget draws a one-pixel outline and hosts a
 * borderless QLineEdit that fills the inner rectangle. Keys and committed input-method text first
 * pass through the owner's KeyDown, KeyPress and KeyUp signals, whose handlers can change or
 * cancel them before the line edit acts. Focus, enter, move and release events on the inner box
 * reach the owner through an event filter. They update the TextBoxStates object, which decides
 * which border and fill colours are shown and when MouseOver and MouseOut are raised.
 */
#include "skin/ui/textboxxp.h"

#include "platform/virtualkey.h"
#include "skin/controllayout.h"
#include "skin/twips.h"
#include "skin/ui/formcontrols.h"
#include "skin/ui/skincolor.h"

#include <QEnterEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <limits>

namespace lexarion {

namespace {

constexpr int KeyAsciiBackspace = 8;
constexpr int KeyAsciiEnter = 13;
constexpr int KeyAsciiDelete = 127;
// QLineEdit's own "no limit".
constexpr int UnlimitedLength = std::numeric_limits<qint16>::max();

// The code KeyPress reports for the text of a key, 0 when the key types no character (Delete
// sends a character on some systems, but types none).
int TypedCode(const QString& text) {
    // toUcs4 merges a surrogate pair into one code point, so a character outside the BMP counts as
    // one code; empty text or text of two or more characters yields 0.
    const QList<uint> codes = text.toUcs4();
    if (codes.size() != 1 || codes.front() == KeyAsciiDelete)
        return 0;
    return static_cast<int>(codes.front());
}

// The text a KeyPress code types, empty for a code that is no printable character.
QString PrintableText(int code) {
    // The upper bound is the largest Unicode code point. Control codes such as 27 (Escape) fail
    // isPrint and give empty text, so a handler that substitutes them types nothing.
    if (code <= 0 || code > 0x10FFFF)
        return {};
    const char32_t character = static_cast<char32_t>(code);
    const QString text = QString::fromUcs4(&character, 1);
    return QChar::isPrint(character) ? text : QString();
}

void SetEditColors(QLineEdit* edit, qint32 fore, qint32 back) {
    QPalette palette = edit->palette();
    // Set for every colour group: a disabled box keeps its colours.
    palette.setColor(QPalette::Text, ColorFromNumber(fore));
    palette.setColor(QPalette::Base, ColorFromNumber(back));
    edit->setPalette(palette);
}

} // namespace

// The inner edit box: hands its keys and committed input-method text to the owner's key
// events before it acts on them.
class TextBoxEdit : public QLineEdit {
public:
    // The line edit is a child of its owner, so Qt deletes it with the owner.
    TextBoxEdit(TextBoxXP* owner) : QLineEdit(owner), owner_(owner) {}

    bool InputMethodWanted() const { return inputMethodWanted_; }
    // The attribute tells an input method at once when the box has the focus.
    void SetInputMethodWanted(bool wanted) {
        inputMethodWanted_ = wanted;
        // The attribute is cleared while read-only, and inputMethodQuery below keeps reporting "no
        // input method" even after QLineEdit turns the attribute back on.
        setAttribute(Qt::WA_InputMethodEnabled, wanted && !isReadOnly());
    }

    using QLineEdit::inputMethodQuery;
    // Qt hands the keys to the input method while the focused field answers that it takes
    // one; QLineEdit answers so whatever its input-method attribute says (and turns the
    // attribute on again whenever it stops being read-only).
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override {
        if (query == Qt::ImEnabled && !inputMethodWanted_)
            return false;
        return QLineEdit::inputMethodQuery(query);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // Types the character a KeyPress handler put in place of the typed one.
    void TypeReplacement(int code);

    TextBoxXP* owner_;
    // Starts true to match QLineEdit, whose input method is on by default.
    bool inputMethodWanted_ = true;
};

void TextBoxEdit::keyPressEvent(QKeyEvent* event) {
    const int virtualKey = VirtualKeyFromQtKey(event->key(), event->modifiers());
    int keyCode = virtualKey;
    int shift = ShiftMaskFromModifiers(event->modifiers());
    emit owner_->KeyDown(keyCode, shift);

    const int typed = TypedCode(event->text());
    if (typed == 0) {
        // The key was mapped to a virtual key and a KeyDown handler zeroed keyCode, so the key is
        // accepted without the line edit acting. An unmapped key (virtualKey 0) always reaches the
        // line edit, whatever the handler did.
        if (virtualKey != 0 && keyCode == 0)
            event->accept();
        else
            QLineEdit::keyPressEvent(event);
        return;
    }
    // The typed code is passed by reference. If it comes back unchanged the line edit handles the
    // original event. Any other value goes to TypeReplacement, and 0 types nothing there because
    // PrintableText(0) is empty. For example, a handler turning 97 into 65 makes the box insert
    // "A".
    int keyAscii = typed;
    emit owner_->KeyPress(keyAscii);
    if (keyAscii == typed)
        QLineEdit::keyPressEvent(event);
    else
        TypeReplacement(keyAscii);
    event->accept();
}

void TextBoxEdit::TypeReplacement(int code) {
    if (code == KeyAsciiBackspace || code == KeyAsciiEnter) {
        // Backspace and Enter are replayed as real key events so the line edit deletes or handles
        // Return itself. Calling the base class directly keeps the replay from raising the owner's
        // key signals a second time.
        const int key = code == KeyAsciiBackspace ? Qt::Key_Backspace : Qt::Key_Return;
        QKeyEvent replacement(QEvent::KeyPress, key, Qt::NoModifier,
                              QString(QChar(static_cast<char16_t>(code))));
        QLineEdit::keyPressEvent(&replacement);
        return;
    }
    const QString text = PrintableText(code);
    // Replacement text is inserted only into an editable box, and only when the code is printable.
    if (!text.isEmpty() && !isReadOnly())
        insert(text);
}

void TextBoxEdit::keyReleaseEvent(QKeyEvent* event) {
    int keyCode = VirtualKeyFromQtKey(event->key(), event->modifiers());
    int shift = ShiftMaskFromModifiers(event->modifiers());
    // Every release is reported, including those of keys whose press was cancelled in KeyDown.
    emit owner_->KeyUp(keyCode, shift);
    QLineEdit::keyReleaseEvent(event);
}

void TextBoxEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    if (commit.isEmpty()) {
        // Commits with no text (pure pre-edit updates) are passed through untouched, so the
        // composition shows as typed.
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QString kept;
    // Each committed code point goes through KeyPress in order. A changed code keeps only its
    // printable form, so a zeroed character is dropped. For example, committing "你好" with the
    // first character zeroed keeps "好".
    for (const uint code : commit.toUcs4()) {
        const char32_t character = code;
        int keyAscii = static_cast<int>(code);
        emit owner_->KeyPress(keyAscii);
        kept += keyAscii == static_cast<int>(code) ? QString::fromUcs4(&character, 1)
                                                   : PrintableText(keyAscii);
    }
    if (kept == commit) {
        // Nothing was altered, so the original event goes through with all its attributes.
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The pre-edit text, its attributes and the replacement range are kept; only the committed
    // text is swapped for the filtered one.
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}

TextBoxXP::TextBoxXP(QWidget* parent) : QWidget(parent), edit_(new TextBoxEdit(this)) {
    MarkSkinPiece(edit_);
    edit_->setFrame(false);
    // Tracking delivers MouseMove without a pressed button, which the hover test in eventFilter
    // needs.
    edit_->setMouseTracking(true);
    // The filter lets the owner see the inner box's focus, enter, move, leave and release events.
    edit_->installEventFilter(this);
    setFocusProxy(edit_);
    // Text typed into the line edit re-enters SetText. There the texts already match, so setText
    // is skipped and only Change is raised, which ends the recursion.
    connect(edit_, &QLineEdit::textChanged, this, [this] { SetText(edit_->text()); });
    // Gives the inner box the default colours before any skin is loaded.
    SetEditColors(edit_, foreColor_, backColor_);
    Layout();
}

QString TextBoxXP::Text() const {
    return edit_->text();
}

void TextBoxXP::SetText(const QString& text) {
    if (edit_->text() != text)
        edit_->setText(text);
    emit Change();
}

int TextBoxXP::SelStart() const {
    // With a selection, the start is the selection's start rather than the cursor, which may sit
    // at either end of it.
    return edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
}

void TextBoxXP::SetSelStart(int start) {
    // Out-of-range starts are clamped; with text "abc", 10 becomes 3 and -5 becomes 0.
    edit_->setCursorPosition(std::clamp(start, 0, static_cast<int>(edit_->text().size())));
}

int TextBoxXP::SelLength() const {
    return edit_->selectedText().size();
}

void TextBoxXP::SetSelLength(int length) {
    // The length is measured from SelStart and clamped to the characters left. With text "hello",
    // start 2 and length 10, the selection becomes 2 to 5.
    const int start = SelStart();
    const int available = static_cast<int>(edit_->text().size()) - start;
    edit_->setSelection(start, std::clamp(length, 0, available));
}

int TextBoxXP::MaxLength() const {
    // QLineEdit's default maximum is 32767, so the unlimited value reads back as 0.
    return edit_->maxLength() >= UnlimitedLength ? 0 : edit_->maxLength();
}

void TextBoxXP::SetMaxLength(int length) {
    // Zero, negatives and values above 32767 all become unlimited; SetMaxLength(40000) therefore
    // reads back as 0.
    edit_->setMaxLength(length <= 0 || length > UnlimitedLength ? UnlimitedLength : length);
}

bool TextBoxXP::Locked() const {
    return edit_->isReadOnly();
}
void TextBoxXP::SetLocked(bool locked) {
    edit_->setReadOnly(locked);
}
bool TextBoxXP::Enabled() const {
    return edit_->isEnabled();
}
void TextBoxXP::SetEnabled(bool enabled) {
    edit_->setEnabled(enabled);
}
QString TextBoxXP::ToolTipText() const {
    return edit_->toolTip();
}
void TextBoxXP::SetToolTipText(const QString& text) {
    edit_->setToolTip(text);
}
QFont TextBoxXP::Fonts() const {
    return edit_->font();
}
void TextBoxXP::SetFonts(const QFont& font) {
    edit_->setFont(font);
}
bool TextBoxXP::InputMethodEnabled() const {
    return edit_->InputMethodWanted();
}
void TextBoxXP::SetInputMethodEnabled(bool enabled) {
    edit_->SetInputMethodWanted(enabled);
}
QLineEdit* TextBoxXP::ControlXP() const {
    return edit_;
}

void TextBoxXP::LoadSkin(const QString& folderPath) {
    foreColor_ = ReadSkinColor(folderPath, SkinKey::TextBoxForeColor);
    borderColor_ = ReadSkinColor(folderPath, SkinKey::TextBoxBorderColor);
    backColor_ = ReadSkinColor(folderPath, SkinKey::TextBoxBackColor);
    focusForeColor_ = ReadSkinColor(folderPath, SkinKey::TextBoxFocusForeColor);
    focusBorderColor_ = ReadSkinColor(folderPath, SkinKey::TextBoxFocusBorderColor);
    focusBackColor_ = ReadSkinColor(folderPath, SkinKey::TextBoxFocusBackColor);
    // Layout applies the new colours through ShowLook and repaints.
    Layout();
}

qint32 TextBoxXP::ShownBorderColor() const {
    // The border follows states_.Border(), while text and fill follow states_.Colors(), so hover
    // can highlight the outline without changing the fill.
    return states_.Border() == TextBoxLook::Highlighted ? focusBorderColor_ : borderColor_;
}

qint32 TextBoxXP::ShownForeColor() const {
    return states_.Colors() == TextBoxLook::Highlighted ? focusForeColor_ : foreColor_;
}

qint32 TextBoxXP::ShownBackColor() const {
    return states_.Colors() == TextBoxLook::Highlighted ? focusBackColor_ : backColor_;
}

void TextBoxXP::Layout() {
    SetWidgetBackColor(this, ContainerBackColor(this));
    states_.Layout();
    ShowLook();
    // The inner rectangle is computed in twips from the widget's pixel size, then converted back
    // to pixels.
    const TwipsRect inner = TextBoxInnerRect({static_cast<double>(PixelsToTwips(width())),
                                              static_cast<double>(PixelsToTwips(height()))});
    // A box too small for its inner box keeps the inner box where it was.
    if (inner.width >= 0 && inner.height >= 0)
        edit_->setGeometry(inner.ToPixels());
}

void TextBoxXP::ShowLook() {
    // The palette is set again on every state change because the colours shown depend on focus and
    // hover.
    SetEditColors(edit_, ShownForeColor(), ShownBackColor());
    update();
}

void TextBoxXP::Hover(bool inside) {
    // Move reports which transitions happened, so each signal is raised once per crossing rather
    // than on every move.
    const HoverEvents events = states_.Move(inside);
    ShowLook();
    if (events.mouseOver)
        emit MouseOver();
    if (events.mouseOut)
        emit MouseOut();
}

void TextBoxXP::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(ColorFromNumber(ShownBorderColor()));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen drawing a rectangle covers one pixel past its right and bottom edges, so the
    // rectangle is shrunk by one to keep the outline inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TextBoxXP::resizeEvent(QResizeEvent*) {
    Layout();
}

bool TextBoxXP::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edit_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        states_.FocusIn();
        ShowLook();
        break;
    case QEvent::FocusOut:
        states_.FocusOut();
        ShowLook();
        break;
    case QEvent::Enter:
    case QEvent::MouseMove: {
        // The pointer counts as inside over the whole control, measured from the inner box.
        const QPointF point = event->type() == QEvent::Enter
                                  ? static_cast<QEnterEvent*>(event)->position()
                                  : static_cast<QMouseEvent*>(event)->position();
        Hover(point.x() >= 0 && point.x() <= width() && point.y() >= 0 && point.y() <= height());
        break;
    }
    case QEvent::Leave:
        Hover(false);
        break;
    case QEvent::MouseButtonRelease:
        // The release goes to the state object only; the look is not redrawn here.
        states_.Release();
        break;
    default:
        break;
    }
    // Events are never consumed here, so the line edit still receives every event it watches.
    return QWidget::eventFilter(watched, event);
}

} // namespace lexarion
