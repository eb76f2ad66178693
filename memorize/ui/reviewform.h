#pragma once

// "复习": the review window. It shows today's words one after another, those most at risk of
// being forgotten first, then the new words of the new-word book; the word and its
// pronunciation, spoken; Space shows the explanation; keys 1 to 4 or the four buttons grade the
// word, each button's interval written under it; Ctrl+Z takes the last grade back; the end
// shows how many words were reviewed and how long it took.

#include "memorize/reviewsession.h"

#include <QPointer>
#include <QWidget>
#include <array>

class QLabel;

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
inline constexpr QStringView ReviewNothingDue = u"今天没有要复习的单词了.";

class ReviewForm : public QWidget {
    Q_OBJECT
public:
    ReviewForm(AppState& app, const MemoryModel& model, WindowHooks* hooks,
               QWidget* owner = nullptr);
    ~ReviewForm() override;

    const ReviewSession& Session() const { return session_; }
    SkinnedWindow& Skin() const { return *skin_; }
    QLabel* WordLabel() const { return wordLabel_; }
    QLabel* PronounceLabel() const { return pronounceLabel_; }
    QLabel* ExplanationLabel() const { return explanationLabel_; }
    QLabel* ProgressLabel() const { return progressLabel_; }
    QLabel* IntervalLabel(int rating) const { return intervalLabels_[size_t(rating - 1)]; }
    ButtonXP* GradeButton(int rating) const { return gradeButtons_[size_t(rating - 1)]; }
    // "学习统计", shown at the end of the session.
    ButtonXP* StatsButton() const { return statsButton_; }

    void ShowAnswer();
    void Grade(fsrs::Rating rating);
    void Undo();

signals:
    // The learner asked for the statistics at the end of the session; without a receiver the
    // window opens its own statistics window.
    void StatisticsRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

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
    std::array<ButtonXP*, 4> gradeButtons_{};
    std::array<QLabel*, 4> intervalLabels_{};
    ButtonXP* statsButton_;
    QPointer<StatsForm> statsForm_;
};

// Opens the review window over the user's study memory, or brings an open one forward. Nothing
// opens while no user's memory listens to the study events.
void ShowReviewForm(AppState& app, WindowHooks* hooks, QWidget* owner, QPointer<ReviewForm>& form);

} // namespace lexarion
