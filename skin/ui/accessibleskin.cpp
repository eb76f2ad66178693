// The skinned controls draw themselves from pictures, so Qt's accessibility knows them only as
// plain widgets ("filler" to AT-SPI). These interfaces tell what each one is.

#include "skin/ui/accessibleskin.h"

#include "skin/ui/buttonxp.h"
#include "skin/ui/checkboxxp.h"
#include "skin/ui/formxp.h"
#include "skin/ui/framexp.h"
#include "skin/ui/listboxxp.h"
#include "skin/ui/picturebox.h"
#include "skin/ui/radioboxxp.h"
#include "skin/ui/sliderxp.h"
#include "skin/ui/tablepagexp.h"
#include "skin/ui/textboxxp.h"
#include "skin/ui/updownxp.h"
#include "skin/ui/vscrollbarxp.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <map>

namespace lexarion {

namespace {

// "保存(&S)" reads "保存(S)"; "&&" stays one "&".
QString WithoutMnemonic(const QString& caption) {
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        text += caption[i];
    }
    return text.trimmed();
}

// A label's text as a name: without its mnemonic and the colon that leads to the control.
QString LabelName(const QLabel* label) {
    QString text = WithoutMnemonic(label->text());
    while (text.endsWith(u':') || text.endsWith(u'：'))
        text.chop(1);
    return text.trimmed();
}

// A click in the middle of `target`, through the mouse events the control answers.
void ClickMiddle(QWidget* target) {
    const QPointF local = QRectF(target->rect()).center();
    const QPointF global = target->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

// A control's name: the one the program gave it, else `own` (its caption), else its label, else
// the label of the control it is a piece of (the text box inside a hot-key box), else the
// caption of the frame or tab page round it.
QString ControlName(const QWidget* widget, const QString& own = {}) {
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    if (!own.isEmpty())
        return WithoutMnemonic(own);
    if (const QString label = LabelFor(widget); !label.isEmpty())
        return label;
    for (const QWidget* outer = widget->parentWidget(); outer; outer = outer->parentWidget()) {
        if (const auto* frame = qobject_cast<const FrameXP*>(outer))
            return WithoutMnemonic(frame->Caption());
        if (const auto* page = qobject_cast<const TablePageXP*>(outer))
            return WithoutMnemonic(page->Caption());
        if (outer->isWindow())
            break;
        if (!outer->accessibleName().isEmpty())
            return outer->accessibleName();
        if (const QString label = LabelFor(outer); !label.isEmpty())
            return label;
    }
    return {};
}

// A widget-backed interface with a name, a role and, when `press` is given, the press action.
class AccessibleControl : public QAccessibleWidget {
public:
    AccessibleControl(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return Name();
        if (t == QAccessible::Description && !widget()->toolTip().isEmpty())
            return widget()->toolTip();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (CanPress() && widget()->isEnabled())
            names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& name) override {
        if (name != pressAction() || !CanPress() || !widget()->isEnabled()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        // Pressed from the event loop: a press that opens a modal window would otherwise keep
        // the screen reader waiting for its answer until that window closes.
        QMetaObject::invokeMethod(
            widget(),
            [control = QPointer<QWidget>(widget())] {
                if (!control)
                    return;
                if (QAccessibleInterface* self = QAccessible::queryAccessibleInterface(control))
                    static_cast<AccessibleControl*>(self)->Press();
            },
            Qt::QueuedConnection);
    }

protected:
    virtual QString Name() const { return ControlName(widget()); }
    virtual bool CanPress() const { return false; }
    virtual void Press() {}
};

// Push buttons, check boxes and option buttons.
class AccessibleClickable : public AccessibleControl {
public:
    AccessibleClickable(ClickableXP* control, QAccessible::Role role)
        : AccessibleControl(control, role) {}

    QAccessible::State state() const override {
        QAccessible::State s = AccessibleControl::state();
        if (const auto* toggle = qobject_cast<const ToggleXP*>(widget())) {
            s.checkable = true;
            s.checked = toggle->Value();
        }
        // The control takes the keyboard itself or through its picture.
        s.focused = widget()->hasFocus() || widget()->isAncestorOf(QApplication::focusWidget());
        return s;
    }

protected:
    QString Name() const override {
        return ControlName(widget(), static_cast<const ClickableXP*>(widget())->Caption());
    }
    bool CanPress() const override { return true; }
    void Press() override { ClickMiddle(widget()); }
};

// The face of a page of a tab row: the part that takes clicks and focus, read as the tab.
class AccessibleTablePage : public AccessibleControl {
public:
    AccessibleTablePage(PictureBox* face, TablePageXP* page)
        : AccessibleControl(face, QAccessible::PageTab), page_(page) {}

    QAccessible::State state() const override {
        QAccessible::State s = AccessibleControl::state();
        if (page_) {
            s.selectable = true;
            s.selected = page_->Value();
            s.focused = page_->Face()->hasFocus();
            s.focusable = page_->Enabled();
        }
        return s;
    }

protected:
    QString Name() const override {
        return page_ ? ControlName(page_, page_->Caption()) : QString();
    }
    bool CanPress() const override { return page_ && page_->Enabled(); }
    void Press() override { ClickMiddle(page_->Face()); }

private:
    QPointer<TablePageXP> page_;
};

// A container named by its caption: a frame round a group of controls, or a page itself, a
// pane holding its tab (the face) and its controls, so that a screen reader meets one tab per
// page.
class AccessibleCaptioned : public AccessibleControl {
public:
    AccessibleCaptioned(QWidget* widget, const CaptionedXP* captioned, QAccessible::Role role)
        : AccessibleControl(widget, role), captioned_(captioned) {}

protected:
    QString Name() const override { return ControlName(widget(), captioned_->Caption()); }

private:
    const CaptionedXP* captioned_;
};

// Sliders, up-downs and scroll bars: a value between a least and a greatest.
template <class Control>
class AccessibleRange : public AccessibleControl, public QAccessibleValueInterface {
public:
    AccessibleRange(Control* control, QAccessible::Role role) : AccessibleControl(control, role) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return AccessibleControl::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return QString::number(Range()->Value());
        return AccessibleControl::text(t);
    }
    QVariant currentValue() const override { return Range()->Value(); }
    void setCurrentValue(const QVariant& value) override { Range()->SetValue(value.toLongLong()); }
    QVariant maximumValue() const override { return Range()->Max(); }
    QVariant minimumValue() const override { return Range()->Min(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    Control* Range() const { return static_cast<Control*>(widget()); }
};

class AccessibleListBox;

// A row of a skinned list box: not a widget of its own, so an interface of its own kind.
class AccessibleListRow : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleListRow(AccessibleListBox* list, int index) : list_(list), index_(index) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    ListBoxXP* List() const;

    AccessibleListBox* list_;
    int index_;
};

// The list box, with its rows as children before its own child widgets (the scroll bar).
class AccessibleListBox : public AccessibleControl {
public:
    explicit AccessibleListBox(ListBoxXP* list) : AccessibleControl(list, QAccessible::List) {
        // The chosen row is announced as the screen reader's focus and the list's selection.
        QObject::connect(list, &ListBoxXP::ItemSelected, list, [this] {
            const int index = List()->ListIndex();
            if (index < 0 || index >= List()->ListCount())
                return;
            QAccessibleInterface* row = child(index);
            QAccessibleEvent selection(row, QAccessible::Selection);
            QAccessible::updateAccessibility(&selection);
            if (List()->hasFocus()) {
                QAccessibleEvent focus(row, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
        });
    }
    ~AccessibleListBox() override {
        for (const auto& [index, id] : rows_)
            QAccessible::deleteAccessibleInterface(id);
    }

    ListBoxXP* List() const { return static_cast<ListBoxXP*>(widget()); }

    int childCount() const override {
        return List()->ListCount() + AccessibleControl::childCount();
    }
    QAccessibleInterface* child(int index) const override {
        const int rows = List()->ListCount();
        if (index < 0)
            return nullptr;
        if (index >= rows)
            return AccessibleControl::child(index - rows);
        auto found = rows_.find(index);
        if (found == rows_.end()) {
            auto* row = new AccessibleListRow(const_cast<AccessibleListBox*>(this), index);
            found = rows_.emplace(index, QAccessible::registerAccessibleInterface(row)).first;
        }
        return QAccessible::accessibleInterface(found->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [index, id] : rows_) {
            if (QAccessible::accessibleInterface(id) == child)
                return index < List()->ListCount() ? index : -1;
        }
        const int own = AccessibleControl::indexOfChild(child);
        return own < 0 ? -1 : own + List()->ListCount();
    }
    QAccessible::State state() const override {
        QAccessible::State s = AccessibleControl::state();
        s.focused = widget()->hasFocus();
        return s;
    }

private:
    mutable std::map<int, QAccessible::Id> rows_;
};

ListBoxXP* AccessibleListRow::List() const {
    return list_->isValid() ? list_->List() : nullptr;
}

bool AccessibleListRow::isValid() const {
    const ListBoxXP* list = List();
    return list && index_ < list->ListCount();
}

QWindow* AccessibleListRow::window() const {
    return list_->window();
}

QAccessibleInterface* AccessibleListRow::parent() const {
    return list_;
}

QString AccessibleListRow::text(QAccessible::Text t) const {
    const ListBoxXP* list = List();
    if (!list || index_ >= list->ListCount())
        return {};
    if (t == QAccessible::Name || t == QAccessible::Value)
        return list->GetListItemCaption(index_);
    return {};
}

QRect AccessibleListRow::rect() const {
    const ListBoxXP* list = List();
    if (!list)
        return {};
    const int row = index_ - list->TopIndex();
    if (row < 0 || row >= list->VisibleRows())
        return {};
    const QRect local = list->RowRect(row);
    return QRect(list->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State AccessibleListRow::state() const {
    QAccessible::State s;
    const ListBoxXP* list = List();
    if (!list || index_ >= list->ListCount()) {
        s.invalid = true;
        return s;
    }
    s.selectable = true;
    s.focusable = true;
    s.selected = list->IsItemSelected(index_);
    s.focused = s.selected && list->hasFocus();
    const int row = index_ - list->TopIndex();
    s.invisible = row < 0 || row >= list->VisibleRows() || !list->isVisible();
    s.offscreen = s.invisible;
    return s;
}

void AccessibleListRow::doAction(const QString& name) {
    ListBoxXP* list = List();
    if (!list || name != pressAction())
        return;
    QMetaObject::invokeMethod(
        list,
        [list = QPointer<ListBoxXP>(list), index = index_] {
            if (list)
                list->SetListIndex(index);
        },
        Qt::QueuedConnection);
}

// A box of text: its edit inside carries the same name, for the edit is what takes the focus.
class AccessibleTextBox : public AccessibleControl {
public:
    explicit AccessibleTextBox(TextBoxXP* box) : AccessibleControl(box, QAccessible::Grouping) {}
};

// A button of a skinned window's title bar. The mouse works it, a screen reader presses it, and
// the keyboard has the same through Alt+F4 (Esc in dialogs) and the desktop's window keys.
class AccessibleTitleButton : public AccessibleControl {
public:
    AccessibleTitleButton(QWidget* piece, QString name)
        : AccessibleControl(piece, QAccessible::Button), name_(std::move(name)) {}

protected:
    QString Name() const override { return name_; }
    bool CanPress() const override { return true; }
    void Press() override { ClickMiddle(widget()); }

private:
    QString name_;
};

// The name of `piece` when it is one of the title bar's buttons of a skinned window.
QString TitleButtonName(const QWidget* piece) {
    const auto* frame = qobject_cast<const FormXP*>(piece->parentWidget());
    if (!frame)
        return {};
    static const std::pair<FramePiece, const char*> buttons[] = {
        {FramePiece::CloseButton, "关闭窗口"},
        {FramePiece::MaxButton, "最大化"},
        {FramePiece::NormalButton, "还原"},
        {FramePiece::MinButton, "最小化"},
    };
    for (const auto& [button, name] : buttons) {
        if (frame->Piece(button) == piece)
            return QString::fromUtf8(name);
    }
    return {};
}

// A picture that a window draws as a button of its own.
class AccessiblePressable : public AccessibleControl {
public:
    explicit AccessiblePressable(PressableWidget* widget)
        : AccessibleControl(widget, QAccessible::Button) {}

    QAccessible::State state() const override {
        QAccessible::State s = AccessibleControl::state();
        s.focusable = true;
        s.focused = static_cast<const PressableWidget*>(widget())->HasVirtualFocus() &&
                    widget()->window()->isActiveWindow();
        return s;
    }

protected:
    QString Name() const override { return ControlName(widget(), widget()->toolTip()); }
    bool CanPress() const override { return true; }
    void Press() override { static_cast<PressableWidget*>(widget())->Press(); }
};

QAccessibleInterface* SkinInterface(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (auto* button = qobject_cast<ButtonXP*>(widget))
        return new AccessibleClickable(button, QAccessible::Button);
    if (auto* check = qobject_cast<CheckBoxXP*>(widget))
        return new AccessibleClickable(check, QAccessible::CheckBox);
    if (auto* option = qobject_cast<RadioBoxXP*>(widget))
        return new AccessibleClickable(option, QAccessible::RadioButton);
    if (auto* page = qobject_cast<TablePageXP*>(widget))
        return new AccessibleCaptioned(page, page, QAccessible::Pane);
    if (auto* face = qobject_cast<PictureBox*>(widget)) {
        auto* page = qobject_cast<TablePageXP*>(face->parentWidget());
        if (page && page->Face() == face)
            return new AccessibleTablePage(face, page);
        if (QString name = TitleButtonName(face); !name.isEmpty())
            return new AccessibleTitleButton(face, std::move(name));
        return nullptr;
    }
    if (auto* frame = qobject_cast<FrameXP*>(widget))
        return new AccessibleCaptioned(frame, frame, QAccessible::Grouping);
    if (auto* list = qobject_cast<ListBoxXP*>(widget))
        return new AccessibleListBox(list);
    if (auto* upDown = qobject_cast<UpDownXP*>(widget))
        return new AccessibleRange<UpDownXP>(upDown, QAccessible::SpinBox);
    if (auto* slider = qobject_cast<SliderXP*>(widget))
        return new AccessibleRange<SliderXP>(slider, QAccessible::Slider);
    if (auto* bar = qobject_cast<VScrollBarXP*>(widget))
        return new AccessibleRange<VScrollBarXP>(bar, QAccessible::ScrollBar);
    if (auto* box = qobject_cast<TextBoxXP*>(widget))
        return new AccessibleTextBox(box);
    if (auto* pressable = qobject_cast<PressableWidget*>(widget))
        return new AccessiblePressable(pressable);
    return nullptr;
}

// Names the text fields from their labels as they are first shown: Qt's own interface of an
// edit reads its accessible name.
class FieldNamer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show)
            return false;
        auto* edit = qobject_cast<QWidget*>(watched);
        if (!edit || !edit->accessibleName().isEmpty() ||
            !(qobject_cast<QLineEdit*>(edit) || qobject_cast<QPlainTextEdit*>(edit)))
            return false;
        // The edit inside a skinned text box is named after the box.
        QWidget* control = edit;
        if (auto* box = qobject_cast<TextBoxXP*>(edit->parentWidget()))
            control = box;
        const QString name = ControlName(control);
        if (!name.isEmpty())
            edit->setAccessibleName(name);
        return false;
    }
};

} // namespace

void InstallSkinAccessibility() {
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    QAccessible::installFactory(&SkinInterface);
    qApp->installEventFilter(new FieldNamer(qApp));
}

void ReportAccessibleFocus(QWidget* widget) {
    if (!widget || !QAccessible::isActive())
        return;
    QAccessibleEvent event(widget, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

QString LabelFor(const QWidget* control) {
    const QWidget* parent = control->parentWidget();
    if (!parent)
        return {};
    const QList<QLabel*> labels = control->window()->findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        if (label->buddy() == control)
            return LabelName(label);
    }
    // The labels beside it: left on the same row first, then just above.
    const QRect place = control->geometry();
    const QLabel* left = nullptr;
    const QLabel* above = nullptr;
    int leftGap = 160;
    int aboveGap = 12;
    for (const QLabel* label : labels) {
        if (label->parentWidget() != parent || label->isHidden() || LabelName(label).isEmpty())
            continue;
        const QRect at = label->geometry();
        const int middle = at.center().y();
        if (middle >= place.top() && middle <= place.bottom() && at.right() <= place.left() + 4 &&
            place.left() - at.right() < leftGap) {
            leftGap = place.left() - at.right();
            left = label;
        } else if (at.bottom() <= place.top() + 4 && place.top() - at.bottom() < aboveGap &&
                   at.right() > place.left() && at.left() < place.right()) {
            aboveGap = place.top() - at.bottom();
            above = label;
        }
    }
    if (left)
        return LabelName(left);
    return above ? LabelName(above) : QString();
}

} // namespace lexarion
