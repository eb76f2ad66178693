#pragma once

// "今日学习": the window of the daily session. It shows a new word first (its entry, spoken),
// then asks each word as the session chooses: four options answered with the keys 1 to 4 or the
// mouse, or the word typed into a box that takes no input method. After an answer it shows
// whether it was right, the word's entry, and speaks the word after a wrong one; "不知道" gives
// up on the word, "我认识" after a wrong answer takes it back as a slip; Enter goes on and Esc
// ends, every answer being in the study log as it is given. A line at the top tells where the
// learner stands; the end sums the session and offers 学习统计. A window left open while words
// wait on their steps asks them when they come due.

#include "practice/dailysession.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

class QLabel;
class QTimer;

namespace lexarion {

class AppState;
class ButtonXP;
class FrameXP;
class MemoryModel;
class OptionBox;
class SkinnedWindow;
class StatsForm;
class TextBoxXP;
class WindowHooks;

inline constexpr QStringView DailyTitle = u"今日学习";
inline constexpr QStringView DailyRight = u"答对了！";
inline constexpr QStringView DailyWrong = u"答错了。";
inline constexpr QStringView DailyTryAgain = u"不对，再试一次。";
inline constexpr QStringView DailyGoOnHint = u"按 Enter 继续，按 Esc 结束";
inline constexpr QStringView DailyTypeHint = u"输入单词后按 Enter";
inline constexpr QStringView DailyDone = u"今天的学习完成了！";
inline constexpr QStringView DailyNothing = u"今天没有要学习的单词了。";
inline constexpr QStringView DailyDontKnow = u"不知道";
inline constexpr QStringView DailySlip = u"我认识";

class DailyForm : public QWidget {
    Q_OBJECT
public:
    // `words` gives the questions their wrong options; `seed` draws them; `sentences` gives
    // 例句填空 its sentences.
    DailyForm(AppState& app, const MemoryModel& model, std::shared_ptr<const QuizWords> words,
              WindowHooks* hooks, QWidget* owner = nullptr, quint32 seed = std::random_device{}(),
              SentenceFinder sentences = {});
    ~DailyForm() override;

    const DailySession& Session() const { return session_; }
    SkinnedWindow& Skin() const { return *skin_; }
    QLabel* ProgressLabel() const { return progressLabel_; }
    // The kind of question ("看词选义"), or "新词" for a word shown first.
    QLabel* KindLabel() const { return kindLabel_; }
    QLabel* PromptLabel() const { return promptLabel_; }
    QLabel* PronounceLabel() const { return pronounceLabel_; }
    QLabel* ResultLabel() const { return resultLabel_; }
    QLabel* EntryLabel() const { return entryLabel_; }
    QWidget* Option(int index) const;
    TextBoxXP* AnswerBox() const { return answerBox_; }
    ButtonXP* DontKnowButton() const { return dontKnowButton_; }
    ButtonXP* SlipButton() const { return slipButton_; }
    ButtonXP* HintButton() const { return hintButton_; }
    ButtonXP* NextButton() const { return nextButton_; }
    ButtonXP* StatsButton() const { return statsButton_; }
    QTimer* StepTimer() const { return stepTimer_; }

    // What the keys and buttons do.
    void Choose(int option);
    void SubmitTyped();
    void DontKnow();
    void Slip();
    void ShowHint();
    // Enter: the next card once the one on show is answered (or shown).
    void GoOn();
    // The timer of a window waiting on steps: a word's step has come.
    void StepCame();

signals:
    // The learner asked for the statistics at the end; without a receiver the window opens its
    // own statistics window.
    void StatisticsRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class State {
        Showing,  // a new word shown before it is asked
        Asking,   // a question waiting for its answer
        Answered, // the answer told; Enter goes on
        Waiting,  // nothing due now, words waiting on their steps
        Done,     // the session is over
    };
    void ShowNext();
    void ShowCard(const DailyCard& card);
    void ShowAnswer(const DailyAnswer& answer, int picked);
    void ShowEnd();
    void ShowProgress();
    void ShowEntry(const DailyEntry& entry);
    qint64 AnswerMilliseconds() const;
    void SetPromptSize(int pixels, bool bold);
    void FocusForKeys();

    AppState& app_;
    DailySession session_;
    State state_ = State::Done;
    qint64 shownUtc_ = 0;
    SkinnedWindow* skin_;
    FrameXP* group_;
    QLabel* progressLabel_;
    QLabel* kindLabel_;
    QLabel* promptLabel_;
    QLabel* pronounceLabel_;
    QLabel* resultLabel_;
    QLabel* entryLabel_;
    QLabel* keysLabel_;
    std::array<OptionBox*, 4> options_{};
    TextBoxXP* answerBox_;
    ButtonXP* dontKnowButton_;
    ButtonXP* slipButton_;
    ButtonXP* hintButton_;
    ButtonXP* nextButton_;
    ButtonXP* statsButton_;
    QTimer* stepTimer_;
    QPointer<StatsForm> statsForm_;
};

// Opens the daily session over the user's study memory, or brings an open one forward. Nothing
// opens while no user's memory listens to the study events.
void ShowDailyForm(AppState& app, WindowHooks* hooks, QWidget* owner, QPointer<DailyForm>& form,
                   std::shared_ptr<const QuizWords> words);

} // namespace lexarion
