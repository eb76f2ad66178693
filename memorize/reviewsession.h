#pragma once

// The review session of the "复习" window, without the window: today's queue taken from the
// memory model when the session starts, the word on show and whether its explanation is shown,
// the four grades and the interval each would give, the relearning of a word graded Again
// within the session, taking the last grade back, and the count and time at the end.
//
// A grade is reported (to the study log and the model) only when the next grade is given or the
// session ends, so that taking it back leaves nothing in the log.

#include "memorize/fsrs.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <deque>
#include <optional>
#include <vector>

namespace lexarion {

class AppState;
class MemoryModel;

// A word graded Again comes back after this many minutes, or sooner when nothing else is left.
inline constexpr int RelearnMinutes = 10;

class ReviewSession {
public:
    // `model` is the one the application's study events reach (StudyMemory's).
    ReviewSession(AppState& app, const MemoryModel& model);

    // Takes today's queue from the model at the program's clock and shows its first word.
    void Start();
    bool Finished() const { return !current_; }
    // The word on show, as its list spells it, and its list; empty when finished.
    QString Word() const;
    QString List() const;
    // The pronunciation and the explanation of the word on show, from the entry of its list
    // (the loaded list when the word's own list has none for it).
    QString Pronounce() const;
    QString Explanation() const;
    bool AnswerShown() const { return answerShown_; }
    void ShowAnswer() { answerShown_ = true; }
    // The interval `rating` would give the word on show: "10分钟", "3天", "2个月".
    QString IntervalText(fsrs::Rating rating) const;
    // Grades the word on show and shows the next one.
    void Grade(fsrs::Rating rating);
    bool CanUndo() const { return pending_.has_value(); }
    // Takes the last grade back: its word is on show again, as it was.
    void Undo();
    // Reports the last grade; the end of the session.
    void Finish();

    // Words graded at least once, and the words still to come (relearning ones included).
    int Reviewed() const { return int(reviewed_.size()); }
    int Remaining() const;
    // From the start to the last grade.
    qint64 ElapsedMilliseconds() const;
    // "复习了 N 个单词,用时 M 分 S 秒".
    QString Summary() const;

private:
    struct Card {
        QString word;
        QString list;
        // Relearning: not before this moment.
        qint64 notBeforeUtc = 0;
    };
    struct Pending {
        Card card;
        fsrs::Rating rating;
        QDateTime time;
        qint64 answerMilliseconds;
        bool wasRelearn;
        bool firstGrade;
        std::optional<Card> relearnAdded;
        qint64 previousShownUtc;
    };
    void Commit();
    void ShowNext();
    // The entry line of the word on show, empty when no list has it.
    QString EntryLine() const;

    AppState& app_;
    const MemoryModel& model_;
    std::deque<Card> queue_;
    std::vector<Card> relearn_;
    std::optional<Card> current_;
    bool currentIsRelearn_ = false;
    bool answerShown_ = false;
    qint64 shownUtc_ = 0;
    qint64 startUtc_ = 0;
    qint64 lastGradeUtc_ = 0;
    std::optional<Pending> pending_;
    std::vector<QString> reviewed_;
    // The entry lines of each list read so far, by word key.
    mutable QHash<QString, QHash<QString, QString>> lists_;
};

} // namespace lexarion
