/*
 * Builds the review window's labels and buttons at fixed pixel positions inside a skinned frame,
 * ties the grade buttons, the keys 1 to 4, Space, Undo and Esc to the review session, and redraws
 * the whole card through ShowCard after each action. All progress lives in ReviewSession; every
 * handler first changes the session and then calls ShowCard, which only reads it back. When the
 * session is finished but a word still waits on its learning step, a single-shot timer calls
 * StepCame, which refreshes the session and shows the word. ShowReviewForm keeps at most one
 * window per QPointer.
 */
#include "practice/ui/reviewform.h"

#include "core/appstate.h"
#include "core/speech.h"
#include "memory/studymemory.h"
#include "memory/ui/statsform.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/framexp.h"
#include "skin/ui/placecontrol.h"
#include "skin/ui/skinnedwindow.h"

#include <QLabel>
#include <QMetaMethod>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace lexarion {

namespace {

constexpr int ClientWidth = 440;
constexpr int ClientHeight = 356;
constexpr int GroupWidth = 424;
constexpr int GroupHeight = 342;
constexpr int Margin = 14;
// 424 - 2 * 14 = 396 pixels, the width of every label across the group.
constexpr int InnerWidth = GroupWidth - 2 * Margin;
constexpr int ButtonTop = 268;
// With Margin + 8 = 22, the four grade buttons start at 22, 122, 222 and 322.
constexpr int ButtonPitch = 100;

// Index i is fsrs::Rating i + 1 and the key i + 1, so "忘记" is rating 1 and key 1.
constexpr std::array<const char*, 4> GradeCaptions = {"忘记", "困难", "良好", "简单"};
constexpr std::array<const char*, 4> GradeButtonNames = {"AgainButton", "HardButton", "GoodButton",
                                                         "EasyButton"};

} // namespace

ReviewForm::ReviewForm(AppState& app, const MemoryModel& model, WindowHooks* hooks, QWidget* owner,
                       DictionaryEntryFinder dictionary, ExampleFinder examples)
    : QWidget(owner, Qt::Window), app_(app), session_(app, model, std::move(dictionary)),
      examples_(std::move(examples)) {
    setObjectName(QStringLiteral("ReviewForm"));
    setWindowTitle(ReviewTitle.toString());
    setAttribute(Qt::WA_DeleteOnClose);
    auto* client = new QWidget(this);
    client->resize(ClientWidth, ClientHeight);
    skin_ = new SkinnedWindow(this, client, {}, hooks);

    group_ = new FrameXP(client);
    group_->setObjectName(QStringLiteral("FrameXP1"));
    group_->SetCaption(ReviewTitle.toString());
    // Centres the group in the client: (440 - 424) / 2 = 8 across and (356 - 342) / 2 = 7 down.
    group_->setGeometry((ClientWidth - GroupWidth) / 2, (ClientHeight - GroupHeight) / 2,
                        GroupWidth, GroupHeight);

    progressLabel_ =
        PlaceLabel(group_, "ProgressLabel", QString(), QRect(Margin, 24, InnerWidth, 20));
    progressLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    wordLabel_ = PlaceLabel(group_, "WordLabel", QString(), QRect(Margin, 46, InnerWidth, 40));
    QFont wordFont = wordLabel_->font();
    wordFont.setPixelSize(28);
    wordFont.setBold(true);
    wordLabel_->setFont(wordFont);
    wordLabel_->setAlignment(Qt::AlignCenter);
    pronounceLabel_ =
        PlaceLabel(group_, "PronounceLabel", QString(), QRect(Margin, 88, InnerWidth, 24));
    // When this font is not installed, Qt substitutes another font, and the phonetic symbols may
    // then look different.
    QFont phonetic(QStringLiteral("Kingsoft Phonetic Plain"));
    phonetic.setPixelSize(16);
    pronounceLabel_->setFont(phonetic);
    pronounceLabel_->setAlignment(Qt::AlignCenter);
    explanationLabel_ =
        PlaceLabel(group_, "ExplanationLabel", QString(), QRect(Margin, 118, InnerWidth, 68));
    explanationLabel_->setWordWrap(true);
    explanationLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    noteLabel_ = PlaceLabel(group_, "NoteLabel", QString(), QRect(Margin, 188, InnerWidth, 20));
    noteLabel_->setAlignment(Qt::AlignCenter);
    exampleLabel_ =
        PlaceLabel(group_, "ExampleLabel", QString(), QRect(Margin, 210, InnerWidth, 54));
    exampleLabel_->setWordWrap(true);
    // Rich text, because each sentence comes from MarkedSentenceHtml as HTML and the sentences are
    // joined with "<br>".
    exampleLabel_->setTextFormat(Qt::RichText);
    exampleLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    stepTimer_ = new QTimer(this);
    // Single shot: ShowCard stops it on every redraw and starts it again only for a finished
    // session that has a step waiting.
    stepTimer_->setSingleShot(true);
    connect(stepTimer_, &QTimer::timeout, this, &ReviewForm::StepCame);

    for (int i = 0; i < 4; ++i) {
        const int left = Margin + 8 + i * ButtonPitch;
        gradeButtons_[size_t(i)] = PlaceButton(
            group_, GradeButtonNames[size_t(i)],
            QStringLiteral("%1 %2").arg(i + 1).arg(QString::fromUtf8(GradeCaptions[size_t(i)])),
            {left, ButtonTop});
        // The interval label is 20 pixels wider than its button (10 on each side) and sits 32
        // pixels below the button's top.
        intervalLabels_[size_t(i)] = PlaceLabel(
            group_, "IntervalLabel", QString(),
            QRect(left - 10, ButtonTop + 32, gradeButtons_[size_t(i)]->width() + 20, 20));
        // PlaceLabel gets the same name for all four labels, so each one is renamed here, to
        // IntervalLabel1 through IntervalLabel4.
        intervalLabels_[size_t(i)]->setObjectName(QStringLiteral("IntervalLabel%1").arg(i + 1));
        intervalLabels_[size_t(i)]->setAlignment(Qt::AlignCenter);
        // The rating is captured by value, so each button and each key grades with its own rating
        // and not with the loop's last one.
        const auto rating = fsrs::Rating(i + 1);
        connect(gradeButtons_[size_t(i)], &ButtonXP::Click, this,
                [this, rating] { Grade(rating); });
        auto* key = new QShortcut(QKeySequence(Qt::Key_1 + i), this);
        connect(key, &QShortcut::activated, this, [this, rating] { Grade(rating); });
    }
    statsButton_ = PlaceButton(group_, "StatsButton", QStringLiteral("学习统计"), {0, ButtonTop});
    // The button is placed at 0 first so that its width is known, and is then centred: x = (424 -
    // width) / 2.
    statsButton_->move((GroupWidth - statsButton_->width()) / 2, ButtonTop);
    // isSignalConnected is checked at click time, so a receiver connected after construction is
    // still used.
    connect(statsButton_, &ButtonXP::Click, this, [this, hooks] {
        // The shell opens its one statistics window; a review window on its own opens one.
        if (isSignalConnected(QMetaMethod::fromSignal(&ReviewForm::StatisticsRequested)))
            emit StatisticsRequested();
        else
            ShowStatsForm(app_, hooks, nullptr, statsForm_);
    });
    connect(new QShortcut(QKeySequence(Qt::Key_Space), this), &QShortcut::activated, this,
            &ReviewForm::ShowAnswer);
    connect(new QShortcut(QKeySequence::Undo, this), &QShortcut::activated, this,
            &ReviewForm::Undo);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);

    // The session is started before the first ShowCard, so the first card reads a filled session;
    // the first word is spoken.
    session_.Start();
    ShowCard(true);
    skin_->Load(app_);
}

ReviewForm::~ReviewForm() {
    // Unloads the skin that the constructor loaded.
    skin_->Unload();
}

void ReviewForm::ShowCard(bool speak) {
    // A finished session hides the grade buttons, their intervals and the pronunciation, and shows
    // only the statistics button.
    const bool finished = session_.Finished();
    for (int i = 0; i < 4; ++i) {
        gradeButtons_[size_t(i)]->setVisible(!finished);
        intervalLabels_[size_t(i)]->setVisible(!finished);
    }
    pronounceLabel_->setVisible(!finished);
    statsButton_->setVisible(finished);
    // Stopped on every redraw, so a timer armed for an earlier finished state cannot fire over a
    // new card.
    stepTimer_->stop();
    QFont wordFont = wordLabel_->font();
    // Only the "nothing due" sentence uses 16 pixels; words and the two end titles use 28.
    wordFont.setPixelSize(finished && !session_.Reviewed() ? 16 : 28);
    wordLabel_->setFont(wordFont);
    if (finished) {
        const std::optional<QDateTime> next = session_.NextStepDue();
        // Nothing reviewed gives ReviewNothingDue even while a step waits; reviewed with a step
        // waiting gives ReviewRoundDone; reviewed with nothing waiting gives ReviewDone.
        wordLabel_->setText(!session_.Reviewed() ? ReviewNothingDue.toString()
                            : next               ? ReviewRoundDone.toString()
                                                 : ReviewDone.toString());
        // The summary line is added only once at least one word has been reviewed; the text about
        // the next words always follows.
        explanationLabel_->setText((session_.Reviewed() ? session_.Summary() + u'\n' : QString()) +
                                   session_.NextText());
        noteLabel_->clear();
        exampleLabel_->clear();
        progressLabel_->clear();
        // The window left open shows the next word when its step comes.
        if (next)
            stepTimer_->start(int(std::clamp<qint64>(app_.Now().msecsTo(*next) + 500, 0,
                                                     std::numeric_limits<int>::max())));
        return;
    }
    wordLabel_->setText(session_.Word());
    pronounceLabel_->setText(session_.Pronounce());
    // The explanation replaces the Space hint only after ShowAnswer.
    explanationLabel_->setText(session_.AnswerShown() ? session_.Explanation()
                                                      : ReviewShowAnswerHint.toString());
    progressLabel_->setText(QStringLiteral("已复习 %1 个，还剩 %2 个")
                                .arg(session_.Reviewed())
                                .arg(session_.Remaining()));
    for (int i = 0; i < 4; ++i)
        intervalLabels_[size_t(i)]->setText(session_.IntervalText(fsrs::Rating(i + 1)));
    noteLabel_->setText(session_.SameIntervalNote());
    QStringList sentences;
    // Example sentences show only once the answer is shown and only if a finder was given, at most
    // ReviewCardSentences (2) of them.
    if (session_.AnswerShown() && examples_) {
        for (const ExampleSentence& sentence : examples_(session_.Word())) {
            if (sentences.size() >= ReviewCardSentences)
                break;
            sentences.append(MarkedSentenceHtml(sentence));
        }
    }
    exampleLabel_->setText(sentences.join(QStringLiteral("<br>")));
    // A card is spoken only when asked: a new card after a grade or a step, not for Space or Undo.
    if (speak)
        SpeakText(app_.speech, session_.Word());
}

void ReviewForm::StepCame() {
    session_.Refresh();
    // Speaks only when the refresh produced a card to show.
    ShowCard(!session_.Finished());
}

void ReviewForm::ShowAnswer() {
    // The Space shortcut stays live after the end, so this guard makes it do nothing there.
    if (session_.Finished())
        return;
    session_.ShowAnswer();
    ShowCard(false);
}

void ReviewForm::Grade(fsrs::Rating rating) {
    // The keys 1 to 4 stay live while the buttons are hidden, so grading after the end is ignored
    // here.
    if (session_.Finished())
        return;
    session_.Grade(rating);
    ShowCard(true);
}

void ReviewForm::Undo() {
    if (!session_.CanUndo())
        return;
    session_.Undo();
    // The card comes back unspoken.
    ShowCard(false);
}

void ShowReviewForm(AppState& app, WindowHooks* hooks, QWidget* owner, QPointer<ReviewForm>& form,
                    DictionaryEntryFinder dictionary, ExampleFinder examples) {
    // The QPointer is null before the first call and again after the window closes, because
    // WA_DeleteOnClose deletes it; a new window then starts a new session.
    if (!form) {
        const StudyMemory* memory = StudyMemoryOf(app);
        // The memory is checked only when a window has to be created; without one nothing is
        // shown.
        if (!memory)
            return;
        form = new ReviewForm(app, memory->Model(), hooks, owner, std::move(dictionary),
                              std::move(examples));
    }
    form->show();
    form->raise();
    form->activateWindow();
}

} // namespace lexarion
