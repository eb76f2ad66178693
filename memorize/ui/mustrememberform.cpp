/*
 * The must-remember test window shows a word held by `test_`, hides the parts the test hides,
 * takes the typed answer and refuses to close until the test allows it. The form only displays the
 * test's state: each action (Enter, Escape or a button) calls into `test_`, and `ShowTest` then
 * reads back the texts, their visibility, the message, its colour and which buttons are enabled. A
 * close is let through only once `test_.MayClose()` holds or `Release` has set `released_`.
 * `ShowMustRememberForm` keeps one window at a time through a `QPointer` and builds it only when
 * there are test words.
 */
#include "memorize/ui/mustrememberform.h"

#include "core/appstate.h"
#include "core/speech.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/closekeys.h"
#include "skin/ui/formcontrols.h"
#include "skin/ui/framexp.h"
#include "skin/ui/placecontrol.h"
#include "skin/ui/skinnedwindow.h"
#include "skin/ui/textboxxp.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

namespace lexarion {

namespace {

// The group is centred in the client area: (440 - 424) / 2 = 8 pixels each side and (296 - 282) /
// 2 = 7 above and below.
constexpr int ClientWidth = 440;
constexpr int ClientHeight = 296;
constexpr int GroupWidth = 424;
constexpr int GroupHeight = 282;
// Where the shown texts begin, right of their captions.
constexpr int CaptionLeft = 14;
constexpr int CaptionWidth = 72;
// The captions end at 14 + 72 = 86, so the values start 4 pixels to their right.
constexpr int ValueLeft = 90;
constexpr int ValueWidth = 320;

} // namespace

MustRememberForm::MustRememberForm(AppState& app, WindowHooks* hooks, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint), app_(app), test_(app) {
    setObjectName(QStringLiteral("MustRememberForm"));
    // The test closes only once its word is typed: Alt+F4 meets the same refusal.
    AddCloseKeys(this, EscapeCloses::No);
    setWindowTitle(MustRememberTitle.toString());
    // Closing deletes the form, so the `QPointer` given to `ShowMustRememberForm` turns null and
    // the next call builds a fresh test.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* client = new QWidget(this);
    client->resize(ClientWidth, ClientHeight);
    skin_ = new SkinnedWindow(this, client, {}, hooks);

    group_ = new FrameXP(client);
    group_->setObjectName(QStringLiteral("FrameXP1"));
    group_->SetCaption(MustRememberTitle.toString());
    group_->resize(GroupWidth, GroupHeight);
    // Needs the client's size set above; centring earlier would use the client's default size.
    CentreGroup();

    PlaceLabel(group_, "WordCaption", QStringLiteral("英文单词:"),
               QRect(CaptionLeft, 30, CaptionWidth, 24));
    PlaceLabel(group_, "PronounceCaption", QStringLiteral("单词音标:"),
               QRect(CaptionLeft, 58, CaptionWidth, 24));
    PlaceLabel(group_, "ExplanationCaption", QStringLiteral("中文解释:"),
               QRect(CaptionLeft, 86, CaptionWidth, 20));
    PlaceLabel(group_, "InputCaption", QStringLiteral("输入单词:"),
               QRect(CaptionLeft, 210, CaptionWidth, 22));

    wordLabel_ = PlaceLabel(group_, "WordLabel", QString(), QRect(ValueLeft, 30, ValueWidth, 24));
    QFont wordFont = wordLabel_->font();
    wordFont.setPixelSize(18);
    wordFont.setBold(true);
    wordLabel_->setFont(wordFont);
    pronounceLabel_ =
        PlaceLabel(group_, "PronounceLabel", QString(), QRect(ValueLeft, 58, ValueWidth, 24));
    QFont phonetic(QStringLiteral("Kingsoft Phonetic Plain"));
    phonetic.setPixelSize(15);
    pronounceLabel_->setFont(phonetic);
    explanationLabel_ =
        PlaceLabel(group_, "ExplanationLabel", QString(), QRect(ValueLeft, 86, ValueWidth, 40));
    explanationLabel_->setWordWrap(true);
    explanationLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The message spans the group less both caption margins: 424 - 2 * 14 = 396 pixels.
    messageLabel_ = PlaceLabel(group_, "MessageLabel", QString(),
                               QRect(CaptionLeft, 130, GroupWidth - 2 * CaptionLeft, 72));
    messageLabel_->setWordWrap(true);
    // The message keeps its red or blue whatever the skin's text colour.
    SetControlTag(messageLabel_, QStringLiteral("MessageLabel"));
    messageLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    inputText_ = new TextBoxXP(group_);
    inputText_->setObjectName(QStringLiteral("InputText"));
    inputText_->setGeometry(ValueLeft, 208, ValueWidth, 24);
    inputText_->SetMaxLength(50);
    // The answer is an English word, and the test pops up while the learner may be typing
    // Chinese elsewhere: the keys come here as typed, without passing the input method (fcitx5
    // and IBus would compose pinyin from them whatever hints the box gave).
    inputText_->SetInputMethodEnabled(false);

    constexpr int buttonTop = 244;
    speakButton_ = PlaceButton(group_, "SpeakButton", QStringLiteral("发音"), {58, buttonTop});
    continueButton_ =
        PlaceButton(group_, "ContinueButton", QStringLiteral("继续"), {144, buttonTop});
    closeButton_ = PlaceButton(group_, "CloseButton", QStringLiteral("关闭"), {230, buttonTop});
    dontKnowButton_ =
        PlaceButton(group_, "DontKnowButton", QStringLiteral("不懂"), {316, buttonTop});
    // Both start disabled; `ShowTest` below sets them from the test's state anyway.
    continueButton_->SetEnabled(false);
    closeButton_->SetEnabled(false);

    connect(inputText_, &TextBoxXP::KeyPress, this, &MustRememberForm::InputKeyPress);
    connect(speakButton_, &ButtonXP::Click, this, [this] {
        // The word as it stands, also while it is hidden: hearing it is a hint the user asked for.
        SpeakText(app_.speech, wordLabel_->text());
        FocusInput();
    });
    connect(continueButton_, &ButtonXP::Click, this, [this] {
        Continue();
        FocusInput();
    });
    // A click still goes through `closeEvent`, but the button is only enabled while `CanContinue`
    // holds.
    connect(closeButton_, &ButtonXP::Click, this, &QWidget::close);
    connect(dontKnowButton_, &ButtonXP::Click, this, [this] {
        // After giving up, `ShowTest` redraws the labels and buttons with whatever the test now
        // reveals.
        test_.GiveUp();
        ShowTest();
        FocusInput();
    });

    // The window's load.
    test_.Load();
    // The loaded word must be in `test_` before the labels read it.
    ShowTest();
    inputText_->SetText(QString());
    skin_->Load(app_);
    move(0, 0);
}

MustRememberForm::~MustRememberForm() {
    skin_->Unload();
}

// Marks the close as forced, so `closeEvent` skips the `MayClose` check.
void MustRememberForm::Release() {
    released_ = true;
    close();
}

void MustRememberForm::CentreGroup() {
    const QWidget* client = group_->parentWidget();
    group_->move((client->width() - group_->width()) / 2,
                 (client->height() - group_->height()) / 2);
}

// Call after every change to `test_`: nothing else copies its state into the widgets.
void MustRememberForm::ShowTest() {
    wordLabel_->setText(test_.Word());
    pronounceLabel_->setText(test_.Pronounce());
    explanationLabel_->setText(test_.Explanation());
    wordLabel_->setVisible(test_.WordVisible());
    pronounceLabel_->setVisible(test_.PronounceVisible());
    explanationLabel_->setVisible(test_.ExplanationVisible());
    messageLabel_->setText(test_.Message());
    SetWidgetForeColor(messageLabel_, test_.MessageColor());
    UpdateTestButtons();
}

void MustRememberForm::UpdateTestButtons() {
    continueButton_->SetEnabled(test_.CanContinue());
    // Closing is allowed on the same condition as continuing.
    closeButton_->SetEnabled(test_.CanContinue());
    dontKnowButton_->SetEnabled(test_.CanGiveUp());
}

void MustRememberForm::CheckTypedWord() {
    // A word copied from the window cannot simply be pasted the next time.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->clear();
    // The box is emptied by the caller, `InputKeyPress`, after this returns.
    test_.CheckTypedWord(inputText_->Text());
    ShowTest();
}

void MustRememberForm::Continue() {
    test_.Continue();
    ShowTest();
    // Empties the box for the next word.
    inputText_->SetText(QString());
}

// `keyAscii` is in and out: setting it to 0 swallows the key so the box never inserts it. On Enter
// (13), a finished test moves on, otherwise the typed word is checked; either way the box is
// emptied. On Escape (27), the window closes only when closing is enabled.
void MustRememberForm::InputKeyPress(int& keyAscii) {
    if (keyAscii == 13) {
        if (test_.CanContinue()) {
            Continue();
            FocusInput();
        } else {
            CheckTypedWord();
        }
        inputText_->SetText(QString());
        keyAscii = 0;
    } else if (keyAscii == 27) {
        // Follows the close button's state, so Escape cannot close a test that is still running.
        if (closeButton_->Enabled())
            close();
        keyAscii = 0;
    }
}

void MustRememberForm::FocusInput() {
    // Focuses the inner control of the `TextBoxXP`, which is where keys are typed.
    inputText_->ControlXP()->setFocus();
}

bool MustRememberForm::event(QEvent* event) {
    // The base class handles the event first. Then each activation hands the keyboard to the
    // answer box.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate)
        FocusInput();
    return handled;
}

void MustRememberForm::closeEvent(QCloseEvent* event) {
    // A close that is neither forced nor allowed by the test is ignored, and the learner is told
    // why.
    if (!released_ && !test_.MayClose()) {
        event->ignore();
        ShowProgramMessage(app_, MustRememberCloseRefusal.toString(),
                           MustRememberCloseRefusalTitle.toString(), MessageIcon::Information);
        return;
    }
    QWidget::closeEvent(event);
}

void ShowMustRememberForm(AppState& app, WindowHooks* hooks, QWidget* owner,
                          QPointer<MustRememberForm>& form) {
    // An existing window is only raised. Without test words no window is made and nothing shows.
    if (!form) {
        if (!HasTestWords(app))
            return;
        form = new MustRememberForm(app, hooks, owner);
    }
    form->show();
    form->raise();
    form->activateWindow();
}

} // namespace lexarion
