#pragma once

// "复习": the review window. It shows today's words one after another, the words whose learning
// step has come first, then those most at risk of being forgotten, then the new words of the
// new-word book; the word and its pronunciation, spoken; Space shows the explanation; keys 1 to
// 4 or the four buttons grade the word, when each brings it back written under it; Ctrl+Z takes
// the last grade back; the end shows how many words were reviewed, how long it took and when
// the next come due, and shows the next word when its step comes while the window is open.

#include "dictionary/wordcontext.h"
#include "practice/reviewsession.h"

#include <QPointer>
#include <QWidget>
#include <array>

class QLabel;
class QTimer;

namespace lexarion {

class AppState;
class ButtonXP;
class FrameXP;
class MemoryModel;
class SkinnedWindow;
class StatsForm;
class WindowHooks;

inline constexpr QStringView ReviewTitle = u"复习";
inline constexpr QStringView ReviewShowAnswerHint = u"按空格键显示解释";
inline constexpr QStringView ReviewNothingDue = u"现在没有要复习的单词了。";
// The end of the words due, while words wait on their steps; and the end of the day's words.
inline constexpr QStringView ReviewRoundDone = u"这一轮复习完了";
inline constexpr QStringView ReviewDone = u"复习完成";

// A card shows at most this many of them.
inline constexpr int ReviewCardSentences = 2;

class ReviewForm : public QWidget {
    Q_OBJECT
public:
    ReviewForm(AppState& app, const MemoryModel& model, WindowHooks* hooks,
               QWidget* owner = nullptr, DictionaryEntryFinder dictionary = {},
               ExampleFinder examples = {});
    ~ReviewForm() override;

    const ReviewSession& Session() const { return session_; }
    SkinnedWindow& Skin() const { return *skin_; }
    QLabel* WordLabel() const { return wordLabel_; }
    QLabel* PronounceLabel() const { return pronounceLabel_; }
    QLabel* ExplanationLabel() const { return explanationLabel_; }
    // The word's example sentences, the word in bold, once the answer shows.
    QLabel* ExampleLabel() const { return exampleLabel_; }
    QLabel* ProgressLabel() const { return progressLabel_; }
    // Why two grades give the same result, when they do.
    QLabel* NoteLabel() const { return noteLabel_; }
    QLabel* IntervalLabel(int rating) const { return intervalLabels_[size_t(rating - 1)]; }
    ButtonXP* GradeButton(int rating) const { return gradeButtons_[size_t(rating - 1)]; }
    // "学习统计", shown at the end of the session.
    ButtonXP* StatsButton() const { return statsButton_; }

    void ShowAnswer();
    void Grade(fsrs::Rating rating);
    void Undo();
    // The finished window's timer: the step of a word has come.
    void StepCame();
    QTimer* StepTimer() const { return stepTimer_; }

signals:
    // The learner asked for the statistics at the end of the session; without a receiver the
    // window opens its own statistics window.
    void StatisticsRequested();

private:
    void ShowCard(bool speak);

    AppState& app_;
    ReviewSession session_;
    SkinnedWindow* skin_;
    FrameXP* group_;
    QLabel* progressLabel_;
    QLabel* wordLabel_;
    QLabel* pronounceLabel_;
    QLabel* explanationLabel_;
    QLabel* exampleLabel_;
    ExampleFinder examples_;
    QLabel* noteLabel_;
    // Wakes the finished window when the next word's step comes.
    QTimer* stepTimer_;
    std::array<ButtonXP*, 4> gradeButtons_{};
    std::array<QLabel*, 4> intervalLabels_{};
    ButtonXP* statsButton_;
    QPointer<StatsForm> statsForm_;
};

// Opens the review window over the user's study memory, or brings an open one forward. Nothing
// opens while no user's memory listens to the study events.
void ShowReviewForm(AppState& app, WindowHooks* hooks, QWidget* owner, QPointer<ReviewForm>& form,
                    DictionaryEntryFinder dictionary = {}, ExampleFinder examples = {});

} // namespace lexarion
