#include "app/ui/controlform.h"

#include "app/publisher.h"
#include "app/ui/consolelayout.h"
#include "core/appstate.h"
#include "core/settings.h"
#include "skin/skinparameters.h"
#include "skin/ui/accessibleskin.h"
#include "skin/ui/formcontrols.h"
#include "skin/ui/picturebox.h"
#include "skin/ui/placecontrol.h"
#include "skin/ui/skinnedwindow.h"
#include "skin/ui/skinpicture.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace lexarion {

namespace {

// The corner rounding of the console's button pictures, in pixels.
constexpr qreal ButtonRounding = 7;

// One picture; the console draws its look as a frame round it, following the picture's
// rounded corners.
// A screen reader presses it as the console's own keys do, and finds it by the keyboard focus the
// console moves among its buttons.
class PictureButton : public PressableWidget {
public:
    PictureButton(QWidget* parent, std::function<void()> press, std::function<bool()> focused)
        : PressableWidget(parent), press_(std::move(press)), focused_(std::move(focused)) {
        setMouseTracking(true);
    }
    void Press() override { press_(); }
    bool HasVirtualFocus() const override { return focused_(); }
    // Marks the keyboard focus once the keys are in use.
    void SetFocusMark(bool shown) {
        if (focusMark_ == shown)
            return;
        focusMark_ = shown;
        update();
    }
    void SetPicture(const SkinImage& picture) {
        picture_ = picture;
        update();
    }
    void SetLook(ButtonLook look) {
        if (look_ == look)
            return;
        look_ = look;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        DrawSkinPicture(p, QPoint(0, 0), picture_, devicePixelRatioF());
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath outline;
        outline.addRoundedRect(r, ButtonRounding, ButtonRounding);
        switch (look_) {
        case ButtonLook::Normal:
            break;
        case ButtonLook::Hover:
            p.setPen(QPen(QColor(0x0b, 0x3a, 0x8c), 1));
            p.drawPath(outline);
            break;
        case ButtonLook::Pressed: {
            // sunken: dark above and left, light below and right, inside the rounded outline
            p.save();
            p.setClipPath(outline);
            const QRectF inner = r.adjusted(1, 1, -1, -1);
            QLinearGradient shade(r.topLeft(), r.bottomRight());
            shade.setColorAt(0, QColor(0x40, 0x40, 0x40));
            shade.setColorAt(0.5, QColor(0x80, 0x80, 0x80));
            shade.setColorAt(1, Qt::white);
            p.setPen(QPen(QBrush(shade), 2));
            p.drawRoundedRect(inner, ButtonRounding - 1, ButtonRounding - 1);
            p.restore();
            break;
        }
        }
        if (focusMark_ && HasVirtualFocus())
            DrawFocusRectangle(p, rect().adjusted(3, 3, -3, -3));
    }

private:
    SkinImage picture_;
    ButtonLook look_ = ButtonLook::Normal;
    std::function<void()> press_;
    std::function<bool()> focused_;
    bool focusMark_ = false;
};

// The due line under the buttons: its text opens the review on a click, and on Space or Enter
// once Tab has reached it, the way a screen reader presses it too.
class DueLink : public PressableWidget {
public:
    DueLink(QWidget* parent, std::function<void()> press)
        : PressableWidget(parent), label_(new QLabel(this)), press_(std::move(press)) {
        setFocusPolicy(Qt::StrongFocus);
        // Room for the focus mark before the text.
        label_->setContentsMargins(FocusMargin, 0, 0, 0);
    }
    QLabel* Label() const { return label_; }
    void Press() override { press_(); }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (IsPressKey(event)) {
            Press();
            return;
        }
        PressableWidget::keyPressEvent(event);
    }
    // Kept here: let go on to the buttons' background, Space would press a button there too.
    void keyReleaseEvent(QKeyEvent* event) override {
        if (!IsPressKey(event))
            PressableWidget::keyReleaseEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override {
        update();
        PressableWidget::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        update();
        PressableWidget::focusOutEvent(event);
    }
    void resizeEvent(QResizeEvent*) override { label_->setGeometry(rect()); }
    void paintEvent(QPaintEvent*) override {
        if (!hasFocus())
            return;
        QPainter p(this);
        const int textWidth = label_->fontMetrics().horizontalAdvance(label_->text());
        DrawFocusRectangle(p, QRect(0, 0, qMin(width(), textWidth + 3 * FocusMargin), height()));
    }

private:
    static constexpr int FocusMargin = 4;

    static bool IsPressKey(const QKeyEvent* event) {
        const int key = event->key();
        return event->modifiers() == Qt::NoModifier &&
               (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter);
    }

    QLabel* label_;
    std::function<void()> press_;
};

// The console's background picture, shown with the band for the large button let in.
class Picture : public QWidget {
public:
    explicit Picture(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

protected:
    // The banner as the picture has it, the band below it in the colour of the picture just
    // under the banner, and the rest of the picture below the band.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const qreal ratio = devicePixelRatioF();
        p.save();
        p.setClipRect(QRect(0, 0, width(), ConsoleBannerBottom));
        DrawSkinPicture(p, QPoint(0, 0), picture_, ratio);
        p.restore();
        p.fillRect(QRect(0, ConsoleBannerBottom, width(), ConsoleDailyBandHeight), bandColour_);
        p.setClipRect(
            QRect(0, ConsoleBannerBottom + ConsoleDailyBandHeight, width(), ConsoleBackHeight));
        DrawSkinPicture(p, QPoint(0, ConsoleDailyBandHeight), picture_, ratio);
    }

public:
    void SetPicture(const SkinImage& picture) {
        picture_ = picture;
        const QImage image = picture_.normal.toImage();
        bandColour_ = image.isNull() ? palette().color(QPalette::Window)
                                     : image.pixelColor(4, ConsoleBannerBottom + 6);
        update();
    }

private:
    SkinImage picture_;
    QColor bandColour_;
};

// The large button "今日学习" above the ten, drawn in the colours of the skin's first button
// picture, and pressed by a click, by Space or Enter while it has the keys, and by a screen
// reader. The console opens with the keys on it.
class LargeButton : public PressableWidget {
public:
    LargeButton(QWidget* parent, std::function<void()> press)
        : PressableWidget(parent), press_(std::move(press)) {
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
        setCursor(Qt::PointingHandCursor);
    }
    void Press() override { press_(); }
    // The colours of the top and bottom of a button picture of the skin.
    void SetColours(const SkinImage& button) {
        const QImage image = button.normal.toImage();
        if (!image.isNull()) {
            const int x = image.width() - 8;
            top_ = image.pixelColor(x, 5);
            bottom_ = image.pixelColor(x, image.height() - 5);
        }
        update();
    }
    ButtonLook Look() const { return look_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const bool sunk = look_ == ButtonLook::Pressed;
        QLinearGradient shade(0, 0, 0, height());
        shade.setColorAt(0, sunk ? bottom_ : top_);
        shade.setColorAt(0.5, (sunk ? bottom_ : top_).darker(110));
        shade.setColorAt(0.51, (sunk ? top_ : bottom_).lighter(110));
        shade.setColorAt(1, sunk ? top_ : bottom_);
        p.setPen(
            QPen(look_ == ButtonLook::Hover ? QColor(0x0b, 0x3a, 0x8c) : bottom_.darker(140), 1));
        p.setBrush(shade);
        p.drawRoundedRect(r, ButtonRounding, ButtonRounding);
        QFont caption = font();
        caption.setPixelSize(22);
        caption.setBold(true);
        p.setFont(caption);
        p.setPen(Qt::white);
        p.drawText(rect().translated(sunk ? 1 : 0, sunk ? 1 : 0), Qt::AlignCenter,
                   ConsoleDailyLabel.toString());
        if (hasFocus())
            DrawFocusRectangle(p, rect().adjusted(3, 3, -3, -3));
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (IsPressKey(event)) {
            if (!event->isAutoRepeat()) {
                keyDown_ = true;
                SetLook(ButtonLook::Pressed);
            }
            return;
        }
        PressableWidget::keyPressEvent(event);
    }
    // Only a key pressed here presses the button when let go: the let-go of a key pressed in
    // another window (Enter in a second copy's login, which brings this console forward) is not
    // a press.
    void keyReleaseEvent(QKeyEvent* event) override {
        if (!IsPressKey(event)) {
            PressableWidget::keyReleaseEvent(event);
            return;
        }
        if (event->isAutoRepeat() || !keyDown_)
            return;
        keyDown_ = false;
        SetLook(ButtonLook::Normal);
        Press();
    }
    void mouseMoveEvent(QMouseEvent*) override {
        if (look_ == ButtonLook::Normal)
            SetLook(ButtonLook::Hover);
    }
    void leaveEvent(QEvent*) override { SetLook(ButtonLook::Normal); }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            SetLook(ButtonLook::Pressed);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton)
            return;
        const bool inside = rect().contains(event->position().toPoint());
        SetLook(inside ? ButtonLook::Hover : ButtonLook::Normal);
        if (inside)
            Press();
    }
    void focusInEvent(QFocusEvent* event) override {
        update();
        PressableWidget::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        keyDown_ = false;
        SetLook(ButtonLook::Normal);
        PressableWidget::focusOutEvent(event);
    }

private:
    static bool IsPressKey(const QKeyEvent* event) {
        const int key = event->key();
        return event->modifiers() == Qt::NoModifier &&
               (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter);
    }
    void SetLook(ButtonLook look) {
        if (look_ == look)
            return;
        look_ = look;
        update();
    }

    std::function<void()> press_;
    ButtonLook look_ = ButtonLook::Normal;
    bool keyDown_ = false;
    QColor top_{0x4a, 0x8a, 0xd8};
    QColor bottom_{0x1c, 0x4e, 0x9c};
};

// The console picture `name`, with its dense picture where there is one: the skin's own when its
// folder holds one of the right size, else the installation's.
SkinImage ConsolePicture(const AppState& app, const QString& skinFolder, const QString& name,
                         QSize size) {
    SkinImage picture;
    if (LoadSkinPicture(picture, SkinFilePath(skinFolder, name)) && picture.normal.size() == size)
        return picture;
    picture = {};
    LoadSkinPicture(picture, AddBackslash(ProgramFilePath(app, QStringLiteral("Pictures"))) + name);
    return picture;
}

KeyModifiers ModifiersOf(Qt::KeyboardModifiers m) {
    return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier),
            m.testFlag(Qt::AltModifier)};
}

} // namespace

ControlForm::ControlForm(AppState& app, WindowHooks* hooks, std::function<void(Command)> runCommand,
                         std::function<bool()> canHideToTray, QWidget* parent)
    : QWidget(parent), app_(app), runCommand_(std::move(runCommand)),
      canHideToTray_(std::move(canHideToTray)) {
    setObjectName(QStringLiteral("ControlForm"));
    setWindowTitle(QStringLiteral("Lexarion - [") + app_.currentUser + u']');

    backImage_ = new Picture(this);
    backImage_->setObjectName(QStringLiteral("BackImage"));
    backImage_->setGeometry(0, 0, ConsoleBackWidth, ConsoleHeight);
    backImage_->setFocusPolicy(Qt::StrongFocus);
    backImage_->installEventFilter(this);
    for (int i = 0; i < ConsoleButtonCount; ++i) {
        auto* button = new PictureButton(
            backImage_,
            [this, i] {
                if (!app_.dialogShowing)
                    Run(i);
            },
            [this, i] { return backImage_->hasFocus() && buttons_.FocusIndex() == i; });
        button->setObjectName(QStringLiteral("ButtonImage%1").arg(i));
        button->setGeometry(ConsoleShown(ConsoleButtonRect(i)));
        button->setToolTip(ConsoleButtonTooltip(i));
        // The picture carries the caption; a screen reader reads it from here.
        button->setAccessibleName(ConsoleButtonLabel(i));
        button->installEventFilter(this);
        buttonImages_[size_t(i)] = button;
    }
    versionLabel_ = new QLabel(ProductVersion.toString(), backImage_);
    versionLabel_->setObjectName(QStringLiteral("VersionLabel"));
    versionLabel_->setGeometry(ConsoleShown(ConsoleVersionRect()));
    versionLabel_->installEventFilter(this);
    // the label keeps its own colour when the skin is applied
    SetControlTag(versionLabel_, QStringLiteral("VersionLabel"));
    // The statistics have no picture button of their own: a skinned button under the six large
    // buttons, inside their panel, placed once the skin has given the button its size.
    statsButton_ = PlaceButton(backImage_, "StatsButton", QStringLiteral("学习统计"), {});
    connect(statsButton_, &ButtonXP::Click, this, [this] {
        if (runCommand_)
            runCommand_(Command::Statistics);
    });
    auto* dueLine = new DueLink(backImage_, [this] { OpenReview(); });
    dueLine->setObjectName(QStringLiteral("DueLine"));
    dueLine->setGeometry(ConsoleShown(ConsoleDueRect()));
    dueLine->setToolTip(QStringLiteral("点击进入\"复习\""));
    // Nothing to reach while there is nothing due to tell.
    dueLine->hide();
    dueLine_ = dueLine;
    dueLabel_ = dueLine->Label();
    dueLabel_->setObjectName(QStringLiteral("DueLabel"));
    dueLabel_->setCursor(Qt::PointingHandCursor);
    dueLabel_->installEventFilter(this);
    SetControlTag(dueLabel_, QStringLiteral("DueLabel"));

    auto* daily = new LargeButton(backImage_, [this] {
        if (runCommand_ && !app_.dialogShowing)
            runCommand_(Command::OpenDailyForm);
    });
    daily->setObjectName(QStringLiteral("DailyButton"));
    daily->setGeometry(ConsoleDailyRect());
    daily->setToolTip(QStringLiteral("点击进入\"今日学习\"：今天的新词和复习"));
    daily->setAccessibleName(ConsoleDailyLabel.toString());
    dailyButton_ = daily;
    // The keys go round from the large button to the ten, the statistics and the due line.
    QWidget::setTabOrder(dailyButton_, backImage_);

    buttons_.Reset();
    // The background picture lies at the frame's client origin; the window is as large as the
    // picture with the frame round it.
    skin_ = new SkinnedWindow(this, backImage_, {.maxButton = false, .minButton = true}, hooks);
    connect(skin_, &SkinnedWindow::SkinApplied, this, &ControlForm::LoadPictures);
    connect(skin_, &SkinnedWindow::SkinApplied, this, [this] {
        const QRect panel = ConsoleShown(ConsoleButtonRect(0).united(ConsoleButtonRect(5)));
        statsButton_->move(panel.center().x() - statsButton_->width() / 2, panel.bottom() + 9);
    });
    skin_->Load(app_);
    QPalette palette = versionLabel_->palette();
    palette.setColor(QPalette::WindowText, QColor(0x50, 0x48, 0x30));
    versionLabel_->setPalette(palette);
    dueLabel_->setPalette(palette);
    dailyButton_->setFocus();
}

ControlForm::~ControlForm() {
    skin_->Unload();
}

void ControlForm::LoadPictures(const QString& skinFolder) {
    static_cast<Picture*>(backImage_)
        ->SetPicture(ConsolePicture(app_, skinFolder, QStringLiteral("Control_Back.bmp"),
                                    QSize(ConsoleBackWidth, ConsoleBackHeight)));
    for (int i = 0; i < ConsoleButtonCount; ++i) {
        QWidget* button = buttonImages_[size_t(i)];
        static_cast<PictureButton*>(button)->SetPicture(ConsolePicture(
            app_, skinFolder, QStringLiteral("Control_Button%1.bmp").arg(i), button->size()));
    }
    static_cast<LargeButton*>(dailyButton_)
        ->SetColours(ConsolePicture(app_, skinFolder, QStringLiteral("Control_Button0.bmp"),
                                    buttonImages_[0]->size()));
}

void ControlForm::ShowKeyboardFocus() {
    for (QWidget* button : buttonImages_)
        static_cast<PictureButton*>(button)->SetFocusMark(true);
    ShowLooks();
    TellFocusedButton();
}

void ControlForm::TellFocusedButton() {
    // Told after Qt's own report of the background taking the focus, so that a screen reader
    // ends on the button, not on the unnamed panel that holds them.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (backImage_->hasFocus())
                ReportAccessibleFocus(buttonImages_[size_t(buttons_.FocusIndex())]);
        },
        Qt::QueuedConnection);
}

void ControlForm::ShowLooks() {
    for (int i = 0; i < ConsoleButtonCount; ++i)
        static_cast<PictureButton*>(buttonImages_[size_t(i)])->SetLook(buttons_.Look(i));
}

void ControlForm::Run(int index) {
    if (runCommand_)
        runCommand_(ConsoleButtonCommand(index));
}

void ControlForm::SetDueText(const QString& text) {
    dueLabel_->setText(text);
    dueLine_->setAccessibleName(text);
    dueLine_->setVisible(!text.isEmpty());
    dueLine_->update();
}

void ControlForm::OpenReview() {
    if (runCommand_ && !dueLabel_->text().isEmpty())
        runCommand_(Command::OpenReviewForm);
}

void ControlForm::ShowNormal() {
    // The normal state first: a window mapped while still minimised is handed to the window
    // manager as an icon, which would hide it to the tray again at once.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

bool ControlForm::eventFilter(QObject* watched, QEvent* event) {
    const auto index = [&]() -> int {
        for (int i = 0; i < ConsoleButtonCount; ++i)
            if (watched == buttonImages_[size_t(i)])
                return i;
        return -1;
    }();
    if (watched == dueLabel_ && event->type() == QEvent::MouseButtonRelease) {
        OpenReview();
        return true;
    }
    if (watched == versionLabel_ && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const MouseButton button = mouse->button() == Qt::LeftButton    ? MouseButton::Left
                                   : mouse->button() == Qt::RightButton ? MouseButton::Right
                                                                        : MouseButton::Middle;
        QPalette palette = versionLabel_->palette();
        switch (buttons_.VersionMouseDown(button, ModifiersOf(mouse->modifiers()))) {
        case VersionClickResult::Counted:
            break;
        case VersionClickResult::OpenTextEffect:
            palette.setColor(QPalette::WindowText, Qt::white);
            versionLabel_->setPalette(palette);
            emit OpenTextEffect();
            break;
        case VersionClickResult::TurnRed:
            palette.setColor(QPalette::WindowText, Qt::red);
            versionLabel_->setPalette(palette);
            break;
        }
        return true;
    }
    if (index >= 0) {
        switch (event->type()) {
        case QEvent::MouseMove:
            buttons_.MoveOverButton(index);
            ShowLooks();
            break;
        case QEvent::MouseButtonPress:
            buttons_.PressButton(index);
            ShowLooks();
            break;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const bool inside =
                buttonImages_[size_t(index)]->rect().contains(mouse->position().toPoint());
            if (inside && buttons_.Click(app_.dialogShowing))
                Run(index);
            buttons_.Release();
            break;
        }
        default:
            break;
        }
        return false;
    }
    if (watched == backImage_) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            for (QWidget* button : buttonImages_)
                button->update();
        }
        if (event->type() == QEvent::FocusIn) {
            // Back from the controls after the buttons: the keys go on at the first button
            // (or the last, going backwards), marked and told as Tab inside them is.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
                buttons_.Enter(reason == Qt::TabFocusReason);
                ShowKeyboardFocus();
            } else {
                // The console shown after the log-in, or activated again: Space presses the
                // button that has the keys, and that is the one a screen reader names.
                TellFocusedButton();
            }
        }
        if (event->type() == QEvent::MouseMove) {
            buttons_.MoveOverBackground();
            ShowLooks();
        } else if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (event->type() == QEvent::ShortcutOverride)
                return false;
            if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
                // After the last button Tab goes on to the statistics and the due line, which
                // the keyboard could not reach otherwise.
                if (buttons_.TabLeaves()) {
                    ShowLooks();
                    focusNextChild();
                    return true;
                }
                buttons_.Tab();
                ShowKeyboardFocus();
                return true;
            }
            if (key->key() == Qt::Key_Space && !key->isAutoRepeat()) {
                buttons_.SpaceDown();
                ShowLooks();
                return true;
            }
            if (key->key() == Qt::Key_F4 && key->modifiers() == Qt::AltModifier) {
                close();
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Space && !key->isAutoRepeat()) {
                if (buttons_.SpaceUp(app_.dialogShowing))
                    Run(buttons_.FocusIndex());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ControlForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Minimised with a tray icon to come back by, the console lives on as that icon only.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && isVisible() &&
        canHideToTray_ && canHideToTray_())
        hide();
}

void ControlForm::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        closing_ = true;
        emit Closing();
    }
    event->accept();
}

} // namespace lexarion
