/*
 * Window for the daily session: it holds a DailySession, asks it for each card and redraws from
 * the card or answer it returns. The form moves through Showing (a new word's entry), Asking
 * (options or a typed box), Answered (result, entry, maybe "我认识"), Waiting (a single-shot timer
 * until a step comes) and Done. Every action checks state_ first, so a key or click in the wrong
 * stage does nothing. Keys 1–4 and Enter reach keyPressEvent. Enter in the answer box is caught by
 * eventFilter. ShowDailyForm reuses one window through a QPointer.
 */
#include "practice/ui/dailyform.h"

#include "core/appstate.h"
#include "core/speech.h"
#include "memory/memorymodel.h"
#include "memory/studymemory.h"
#include "memory/ui/statsform.h"
#include "skin/ui/accessibleskin.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/framexp.h"
#include "skin/ui/placecontrol.h"
#include "skin/ui/skinnedwindow.h"
#include "skin/ui/textboxxp.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPainter>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace lexarion {

// One of the four options: its number and text in a rounded box, green once known right, red
// when picked wrong; pressed by a click and by a screen reader.
class OptionBox : public PressableWidget {
public:
    // Gone is an option a hint took away: it keeps its place but paints nothing, and Choose
    // refuses it.
    enum class Look { Normal, Right, Wrong, Gone };

    OptionBox(QWidget* parent, std::function<void()> press)
        : PressableWidget(parent), press_(std::move(press)) {
        setCursor(Qt::PointingHandCursor);
        setMouseTracking(true);
    }
    // Clicks and screen readers both come here; a disabled box (answered, or taken away) ignores
    // them.
    void Press() override {
        if (isEnabled())
            press_();
    }
    void SetText(const QString& text) {
        text_ = text;
        setAccessibleName(text);
        update();
    }
    QString Text() const { return text_; }
    void SetLook(Look look) {
        look_ = look;
        update();
    }
    Look CurrentLook() const { return look_; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (look_ == Look::Gone)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = palette().color(QPalette::Base);
        QColor border = palette().color(QPalette::Mid);
        if (look_ == Look::Right) {
            fill = QColor(0xd8, 0xf0, 0xd0);
            border = QColor(0x2e, 0x8b, 0x30);
        } else if (look_ == Look::Wrong) {
            fill = QColor(0xf8, 0xd8, 0xd4);
            border = QColor(0xc0, 0x30, 0x20);
        } else if (hover_) {
            border = QColor(0x0b, 0x3a, 0x8c);
        }
        // Only a plain box that is not hovered gets a 1-pixel border; hover, right and wrong get
        // 2.
        p.setPen(QPen(border, look_ == Look::Normal && !hover_ ? 1 : 2));
        p.setBrush(fill);
        // Inset by a pixel so the wider border is not clipped at the widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
        p.setPen(palette().color(QPalette::WindowText));
        QFont shown = font();
        shown.setPixelSize(15);
        p.setFont(shown);
        const QRect inner = rect().adjusted(10, 0, -8, 0);
        // Long meanings are cut with an ellipsis to fit the box.
        p.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(text_, Qt::ElideRight, inner.width()));
    }
    void mouseMoveEvent(QMouseEvent*) override {
        // Mouse tracking makes moves without a button arrive here; hover is set once and cleared
        // on leave.
        if (!hover_) {
            hover_ = true;
            update();
        }
    }
    void leaveEvent(QEvent*) override {
        hover_ = false;
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Only a release inside the box presses it, so dragging off cancels the press.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            Press();
    }

private:
    std::function<void()> press_;
    QString text_;
    Look look_ = Look::Normal;
    bool hover_ = false;
};

namespace {

constexpr int ClientWidth = 500;
constexpr int ClientHeight = 372;
constexpr int GroupWidth = 484;
constexpr int GroupHeight = 358;
constexpr int Margin = 14;
// 484 − 28 = 456, and each of the two option columns is (456 − 12) / 2 = 222 wide.
constexpr int InnerWidth = GroupWidth - 2 * Margin;
constexpr int OptionTop = 140;
constexpr int OptionWidth = (InnerWidth - 12) / 2;
constexpr int OptionHeight = 34;
constexpr int ButtonTop = 318;

} // namespace

DailyForm::DailyForm(AppState& app, const MemoryModel& model,
                     std::shared_ptr<const QuizWords> words, WindowHooks* hooks, QWidget* owner,
                     quint32 seed, SentenceFinder sentences)
    : QWidget(owner, Qt::Window), app_(app),
      session_(app, model, std::move(words), seed, std::move(sentences)) {
    setObjectName(QStringLiteral("DailyForm"));
    setWindowTitle(DailyTitle.toString());
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    auto* client = new QWidget(this);
    client->resize(ClientWidth, ClientHeight);
    skin_ = new SkinnedWindow(this, client, {}, hooks);

    group_ = new FrameXP(client);
    group_->setObjectName(QStringLiteral("FrameXP1"));
    group_->SetCaption(DailyTitle.toString());
    // The group is centred in the client area: x = (500 − 484) / 2 = 8, y = (372 − 358) / 2 = 7.
    group_->setGeometry((ClientWidth - GroupWidth) / 2, (ClientHeight - GroupHeight) / 2,
                        GroupWidth, GroupHeight);

    kindLabel_ = PlaceLabel(group_, "KindLabel", QString(), QRect(Margin, 24, 120, 20));
    progressLabel_ = PlaceLabel(group_, "ProgressLabel", QString(),
                                QRect(Margin + 120, 24, InnerWidth - 120, 20));
    progressLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    promptLabel_ = PlaceLabel(group_, "PromptLabel", QString(), QRect(Margin, 48, InnerWidth, 58));
    promptLabel_->setAlignment(Qt::AlignCenter);
    promptLabel_->setWordWrap(true);
    pronounceLabel_ =
        PlaceLabel(group_, "PronounceLabel", QString(), QRect(Margin, 108, InnerWidth, 24));
    QFont phonetic(QStringLiteral("Kingsoft Phonetic Plain"));
    phonetic.setPixelSize(16);
    pronounceLabel_->setFont(phonetic);
    pronounceLabel_->setAlignment(Qt::AlignCenter);

    for (int i = 0; i < 4; ++i) {
        // Every way of choosing (click, screen reader, keys 1–4) ends in Choose with the box's
        // index.
        auto* option = new OptionBox(group_, [this, i] { Choose(i); });
        option->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        // A 2×2 grid: option i=3 lands in column 1, row 1, at x = 14 + 234 = 248, y = 140 + 42 =
        // 182.
        option->setGeometry(Margin + (i % 2) * (OptionWidth + 12),
                            OptionTop + (i / 2) * (OptionHeight + 8), OptionWidth, OptionHeight);
        options_[size_t(i)] = option;
    }
    answerBox_ = new TextBoxXP(group_);
    answerBox_->setObjectName(QStringLiteral("AnswerBox"));
    // The box is centred at x = (484 − 240) / 2 = 122, over the options' area; a card shows either
    // the box or the options.
    answerBox_->setGeometry((GroupWidth - 240) / 2, OptionTop + 14, 240, 28);
    // English words only: an input method for Chinese would hold the letters back.
    answerBox_->SetInputMethodEnabled(false);
    QFont typed = answerBox_->Fonts();
    typed.setPixelSize(18);
    answerBox_->SetFonts(typed);
    // The filter sits on the inner control so that Enter there is handled before the window sees
    // it.
    answerBox_->ControlXP()->installEventFilter(this);

    resultLabel_ = PlaceLabel(group_, "ResultLabel", QString(), QRect(Margin, 222, InnerWidth, 22));
    resultLabel_->setAlignment(Qt::AlignCenter);
    entryLabel_ = PlaceLabel(group_, "EntryLabel", QString(), QRect(Margin, 246, InnerWidth, 46));
    entryLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    entryLabel_->setWordWrap(true);
    keysLabel_ = PlaceLabel(group_, "KeysLabel", QString(), QRect(Margin, 294, InnerWidth, 20));
    keysLabel_->setAlignment(Qt::AlignCenter);

    // All buttons start at the left margin; row() moves them once the skin has sized them.
    dontKnowButton_ =
        PlaceButton(group_, "DontKnowButton", DailyDontKnow.toString(), {Margin, ButtonTop});
    hintButton_ = PlaceButton(group_, "HintButton", QStringLiteral("提示"), {Margin, ButtonTop});
    slipButton_ = PlaceButton(group_, "SlipButton", DailySlip.toString(), {Margin, ButtonTop});
    nextButton_ = PlaceButton(group_, "NextButton", QStringLiteral("继续"), {Margin, ButtonTop});
    statsButton_ =
        PlaceButton(group_, "StatsButton", QStringLiteral("学习统计"), {Margin, ButtonTop});
    connect(dontKnowButton_, &ButtonXP::Click, this, &DailyForm::DontKnow);
    connect(hintButton_, &ButtonXP::Click, this, &DailyForm::ShowHint);
    connect(slipButton_, &ButtonXP::Click, this, &DailyForm::Slip);
    connect(nextButton_, &ButtonXP::Click, this, &DailyForm::GoOn);
    connect(statsButton_, &ButtonXP::Click, this, [this, hooks] {
        // The shell opens its one statistics window; a window on its own opens one.
        if (isSignalConnected(QMetaMethod::fromSignal(&DailyForm::StatisticsRequested)))
            emit StatisticsRequested();
        else
            ShowStatsForm(app_, hooks, nullptr, statsForm_);
    });
    // With WA_DeleteOnClose, Esc deletes the window, and the destructor unloads the skin.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    stepTimer_ = new QTimer(this);
    stepTimer_->setSingleShot(true);
    connect(stepTimer_, &QTimer::timeout, this, &DailyForm::StepCame);

    // The first card is set up before the skin loads.
    ShowNext();
    skin_->Load(app_);
    // The buttons have their skin's size now: they are set out in a row from the right.
    const auto row = [this] {
        int right = GroupWidth - Margin;
        // Placed right to left: 继续, 我认识, 提示, 不知道. Each keeps its slot whether shown or not.
        for (ButtonXP* button : {nextButton_, slipButton_, hintButton_, dontKnowButton_}) {
            button->move(right - button->width(), ButtonTop);
            right -= button->width() + 10;
        }
        statsButton_->move((GroupWidth - statsButton_->width()) / 2, ButtonTop);
    };
    row();
    // A new skin changes button sizes, so the row is laid out again.
    connect(skin_, &SkinnedWindow::SkinApplied, this, row);
    FocusForKeys();
}

DailyForm::~DailyForm() {
    skin_->Unload();
}

QWidget* DailyForm::Option(int index) const {
    return options_[size_t(index)];
}

qint64 DailyForm::AnswerMilliseconds() const {
    // Measured from shownUtc_, which ShowCard sets when each card appears.
    return app_.Now().toMSecsSinceEpoch() - shownUtc_;
}

void DailyForm::SetPromptSize(int pixels, bool bold) {
    QFont font = promptLabel_->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    promptLabel_->setFont(font);
}

void DailyForm::FocusForKeys() {
    // A typed question takes focus in the box. Otherwise the window takes it, so 1–4 and Enter
    // reach keyPressEvent.
    if (state_ == State::Asking && !answerBox_->isHidden())
        answerBox_->ControlXP()->setFocus();
    else
        setFocus();
}

void DailyForm::ShowProgress() {
    progressLabel_->setText(session_.Progress(app_.Now()).Text());
}

void DailyForm::ShowNext() {
    // Stopped so that a pending wait cannot fire over the card about to be shown.
    stepTimer_->stop();
    const std::optional<DailyCard> card = session_.Next(app_.Now());
    // No card means nothing is due now; ShowEnd tells waiting apart from done.
    if (!card) {
        ShowEnd();
        return;
    }
    ShowCard(*card);
}

void DailyForm::ShowEntry(const DailyEntry& entry) {
    pronounceLabel_->setText(entry.pronounce);
    entryLabel_->setText(entry.explanation);
}

void DailyForm::ShowCard(const DailyCard& card) {
    shownUtc_ = app_.Now().toMSecsSinceEpoch();
    resultLabel_->clear();
    entryLabel_->clear();
    pronounceLabel_->clear();
    statsButton_->hide();
    slipButton_->hide();
    const bool show = card.stage == DailyCard::Stage::Show;
    const DailyQuestion& question = card.question;
    const bool typed = !show && question.Typed();
    for (int i = 0; i < 4; ++i) {
        OptionBox* option = options_[size_t(i)];
        // A question with fewer than four options hides and disables the rest.
        const bool shown = !show && !typed && i < question.options.size();
        option->setVisible(shown);
        option->setEnabled(shown);
        option->SetLook(OptionBox::Look::Normal);
        // Numbered from 1 to match keys 1–4, while Choose takes 0–3.
        option->SetText(shown ? QStringLiteral("%1. %2").arg(i + 1).arg(question.options[i])
                              : QString());
    }
    answerBox_->setVisible(typed);
    answerBox_->SetText(QString());
    // The box was locked by the previous answer.
    answerBox_->SetLocked(false);
    dontKnowButton_->setVisible(!show);
    hintButton_->setVisible(!show);
    nextButton_->setVisible(show);
    if (show) {
        state_ = State::Showing;
        kindLabel_->setText(QStringLiteral("新词"));
        SetPromptSize(30, true);
        promptLabel_->setText(card.entry.word);
        ShowEntry(card.entry);
        keysLabel_->setText(DailyGoOnHint.toString());
    } else {
        state_ = State::Asking;
        kindLabel_->setText(QuestionKindName(question.kind));
        // Only a Meaning question shows its prompt at the word's size, bold; the others use 18
        // pixels, plain.
        const bool wordShown = question.kind == QuestionKind::Meaning;
        SetPromptSize(wordShown ? 30 : 18, wordShown);
        // A question with no prompt text gets a placeholder, so the prompt area is not blank.
        promptLabel_->setText(question.prompt.isEmpty() ? QStringLiteral("（听读音）")
                                                        : question.prompt);
        keysLabel_->setText(typed ? DailyTypeHint.toString()
                                  : QStringLiteral("按 1–4 选择，或点击选项"));
    }
    ShowProgress();
    FocusForKeys();
    if (card.speak)
        SpeakText(app_.speech, card.entry.word);
}

void DailyForm::ShowAnswer(const DailyAnswer& answer, int picked) {
    const std::optional<DailyCard>& card = session_.Current();
    if (!card)
        return;
    // A first wrong typed try keeps state_ at Asking: the box is cleared for the second try.
    if (answer.canTryAgain && !answer.finished) {
        resultLabel_->setText(DailyTryAgain.toString());
        answerBox_->SetText(QString());
        FocusForKeys();
        return;
    }
    state_ = State::Answered;
    const DailyQuestion& question = card->question;
    // The right option turns green and a wrongly picked one red. `picked` is −1 for typed answers
    // and 不知道, so nothing turns red then.
    for (int i = 0; i < 4; ++i) {
        OptionBox* option = options_[size_t(i)];
        option->setEnabled(false);
        if (i == question.answer)
            option->SetLook(OptionBox::Look::Right);
        else if (i == picked)
            option->SetLook(OptionBox::Look::Wrong);
    }
    answerBox_->SetLocked(true);
    resultLabel_->setText(answer.right ? DailyRight.toString()
                                       : DailyWrong.toString() + QStringLiteral("正确答案：") +
                                             card->entry.word);
    // The word itself with its entry once the question is over.
    if (question.kind != QuestionKind::Meaning) {
        SetPromptSize(30, true);
        promptLabel_->setText(card->entry.word);
    }
    ShowEntry(card->entry);
    dontKnowButton_->hide();
    hintButton_->hide();
    // Shown only when the session would accept a slip for this answer.
    slipButton_->setVisible(session_.CanSlip());
    nextButton_->show();
    keysLabel_->setText(DailyGoOnHint.toString());
    ShowProgress();
    FocusForKeys();
    // Spoken only when the session asks for it: a wrong answer or 不知道.
    if (answer.showEntry)
        SpeakText(app_.speech, card->entry.word);
}

void DailyForm::ShowEnd() {
    const QDateTime now = app_.Now();
    for (OptionBox* option : options_)
        option->hide();
    answerBox_->hide();
    dontKnowButton_->hide();
    hintButton_->hide();
    slipButton_->hide();
    nextButton_->hide();
    pronounceLabel_->clear();
    resultLabel_->clear();
    kindLabel_->clear();
    keysLabel_->setText(QStringLiteral("按 Esc 关闭"));
    SetPromptSize(20, true);
    const DailySummary summary = session_.Summary(now);
    const bool answered = summary.right + summary.wrong > 0;
    const std::optional<QDateTime> next = session_.NextStepDue(now);
    // Words on a step make the window wait rather than end.
    if (next) {
        // Words wait on their steps: the window asks them when they come.
        state_ = State::Waiting;
        promptLabel_->setText(
            QStringLiteral("%1后还有单词要学习").arg(WaitText(now.msecsTo(*next))));
        // Fires 500 ms after the due time, so the word is due when Next looks. A time already past
        // becomes 0, and a far one is clamped to QTimer's int range.
        stepTimer_->start(
            int(std::clamp<qint64>(now.msecsTo(*next) + 500, 0, std::numeric_limits<int>::max())));
    } else {
        state_ = State::Done;
        promptLabel_->setText(answered ? DailyDone.toString() : DailyNothing.toString());
    }
    // The summary appears only once something was answered.
    entryLabel_->setText(answered ? summary.Text() : QString());
    // The statistics button appears only when the session is done, not while waiting.
    statsButton_->setVisible(!next);
    ShowProgress();
    FocusForKeys();
}

void DailyForm::Choose(int option) {
    // Only a choice question on show counts, and only a valid option not taken away. So key 4 on a
    // three-option question does nothing.
    if (state_ != State::Asking || !session_.Current() || session_.Current()->question.Typed() ||
        option < 0 || option >= session_.Current()->question.options.size() ||
        options_[size_t(option)]->CurrentLook() == OptionBox::Look::Gone)
        return;
    ShowAnswer(session_.Answer(option, AnswerMilliseconds()), option);
}

void DailyForm::SubmitTyped() {
    if (state_ != State::Asking || !session_.Current() || !session_.Current()->question.Typed())
        return;
    // Trimmed, and an empty box is ignored, so Enter on nothing is not graded wrong.
    const QString typed = answerBox_->Text().trimmed();
    if (typed.isEmpty())
        return;
    ShowAnswer(session_.Answer(typed, AnswerMilliseconds()), -1);
}

void DailyForm::DontKnow() {
    if (state_ != State::Asking)
        return;
    ShowAnswer(session_.DontKnow(), -1);
}

void DailyForm::Slip() {
    if (state_ != State::Answered || !session_.CanSlip())
        return;
    // The rating returned is not needed: the form only changes its label.
    session_.Slip();
    slipButton_->hide();
    resultLabel_->setText(QStringLiteral("已记为认识。"));
    ShowProgress();
    FocusForKeys();
}

void DailyForm::ShowHint() {
    if (state_ != State::Asking)
        return;
    const DailyHint hint = session_.Hint();
    if (!hint.text.isEmpty())
        resultLabel_->setText(QStringLiteral("提示：") + hint.text);
    // Indices outside 0–3 are skipped; a removed option becomes Gone and disabled, out of reach of
    // both click and key.
    for (const int removed : hint.removedOptions) {
        if (removed >= 0 && removed < 4) {
            options_[size_t(removed)]->SetLook(OptionBox::Look::Gone);
            options_[size_t(removed)]->setEnabled(false);
        }
    }
    FocusForKeys();
}

void DailyForm::GoOn() {
    // Enter and 继续 act only after a shown word or an answer; while asking they do nothing.
    if (state_ == State::Showing || state_ == State::Answered)
        ShowNext();
}

void DailyForm::StepCame() {
    // The session may still have nothing due; ShowNext then waits again through ShowEnd.
    if (state_ == State::Waiting)
        ShowNext();
}

void DailyForm::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Plain keys and the keypad only, so the number pad picks options while Ctrl+1 and the like
    // pass on.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (key >= Qt::Key_1 && key <= Qt::Key_4) {
            Choose(key - Qt::Key_1);
            return;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            GoOn();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

bool DailyForm::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the answer box answers; it must not reach the window as well, which would go on
    // past the answer at once.
    if (watched == answerBox_->ControlXP() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (state_ == State::Asking)
                SubmitTyped();
            else
                GoOn();
            // Consumed either way, so the same Enter cannot answer and then go on.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ShowDailyForm(AppState& app, WindowHooks* hooks, QWidget* owner, QPointer<DailyForm>& form,
                   std::shared_ptr<const QuizWords> words) {
    // The QPointer is null after the window deleted itself on close, so a new one is made. Without
    // the study memory, nothing opens.
    if (!form) {
        const StudyMemory* memory = StudyMemoryOf(app);
        if (!memory)
            return;
        // The session gets a random seed and no sentence finder.
        form = new DailyForm(app, memory->Model(), std::move(words), hooks, owner);
    }
    form->show();
    form->raise();
    form->activateWindow();
}

} // namespace lexarion
