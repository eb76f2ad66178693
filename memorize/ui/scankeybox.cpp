#include "memorize/ui/scankeybox.h"

#include "core/hotkeyslots.h"
#include "skin/ui/textboxxp.h"

#include <QEvent>
#include <QLineEdit>

namespace lexarion {

ScanKeyBox::ScanKeyBox(QWidget* parent) : QWidget(parent), box_(new TextBoxXP(this)) {
    box_->setObjectName(QStringLiteral("ScanKeyText"));
    setFocusProxy(box_);
    // Nothing reaches the box but the keys: no pasting from its menu, no dropped text.
    QLineEdit* edit = box_->ControlXP();
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setAcceptDrops(false);
    // A refusal shows until the box loses the keyboard; then it shows what it holds again.
    edit->installEventFilter(this);
    connect(box_, &TextBoxXP::KeyDown, this, &ScanKeyBox::KeyDown);
    connect(box_, &TextBoxXP::KeyUp, this, [this](int&, int&) { KeyUp(); });
    connect(box_, &TextBoxXP::KeyPress, this, [](int& keyAscii) { keyAscii = 0; });
    ShowCombination();
}

void ScanKeyBox::SetScanKeyCode(qint16 keyCode) {
    scanKeyCode_ = keyCode;
    keptKeyCode_ = keyCode;
    keptShift_ = ScanShift();
    ShowCombination();
}

qint16 ScanKeyBox::ScanShift() const {
    if (scanKeyCode_ == 0)
        scanShift_ = 0;
    return scanShift_;
}

bool ScanKeyBox::Enabled() const {
    return box_->Enabled();
}

void ScanKeyBox::SetEnabled(bool enabled) {
    box_->SetEnabled(enabled);
}

QFont ScanKeyBox::Fonts() const {
    return box_->Fonts();
}

void ScanKeyBox::SetFonts(const QFont& font) {
    box_->SetFonts(font);
}

void ScanKeyBox::LoadSkin(const QString& folderPath) {
    box_->LoadSkin(folderPath);
}

void ScanKeyBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    box_->setGeometry(rect());
}

bool ScanKeyBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && watched == box_->ControlXP())
        ShowCombination();
    return QWidget::eventFilter(watched, event);
}

void ScanKeyBox::KeyDown(int& keyCode, int& shift) {
    const int key = keyCode;
    const int mask = shift;
    // The box's own editing keys (Delete, the arrows, pasting) do nothing here.
    keyCode = 0;
    const KeyCombination pressed{KeyName(key).isEmpty() ? 0 : key,
                                 ModifierNames(mask).isEmpty() ? 0 : mask};
    if (const std::optional<int> holder = holderOf_ ? holderOf_(pressed) : std::nullopt) {
        // The modifiers pressed first cleared the box; it gets back what it held before.
        scanKeyCode_ = keptKeyCode_;
        scanShift_ = keptShift_;
        box_->SetText(TakenKeyCaption(*holder));
        const QString explanation = TakenKeyExplanation(pressed, *holder);
        box_->setToolTip(explanation);
        box_->ControlXP()->setAccessibleDescription(explanation);
        return;
    }
    box_->SetText(JoinKeyNames(ModifierNames(mask), KeyName(key)));
    scanShift_ = qint16(pressed.shift);
    if (pressed.keyCode != 0) {
        SetScanKeyCode(qint16(pressed.keyCode));
        return;
    }
    // A modifier alone starts a new combination: nothing is held until its key comes.
    scanKeyCode_ = 0;
    ShowCombination();
}

void ScanKeyBox::KeyUp() {
    if (scanKeyCode_ == 0 && scanShift_ != 0) {
        scanShift_ = 0;
        keptKeyCode_ = keptShift_ = 0;
        box_->SetText(QStringLiteral("无"));
    }
    box_->SetSelStart(0);
    box_->SetSelLength(int(box_->Text().size()));
}

void ScanKeyBox::ShowCombination() {
    box_->setToolTip(QString());
    box_->ControlXP()->setAccessibleDescription(QString());
    box_->SetText(JoinKeyNames(ModifierNames(ScanShift()), KeyName(scanKeyCode_)));
}

} // namespace lexarion
