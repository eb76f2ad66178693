#pragma once

// The review session of the "复习" window, without the window: the word on show, taken from the
// memory model whenever one is wanted (a word whose step has come first, then the due words
// most at risk, then the new words of the book), whether its explanation is shown, the four
// grades and what each would give, taking the last grade back, and the count and time at the
// end with when the next words come due.
//
// Every grade is reported at once (to the study log and the model), so that nothing is lost
// when the program ends; taking it back reports an undo, which the log keeps as well.

#include "memory/fsrs.h"
#include "practice/wordentryfinder.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace lexarion {

class AppState;
class MemoryModel;

// What a card says when no list, the book nor the dictionary holds the word.
inline constexpr QStringView ReviewNoEntry = u"词库、生词本和词典里都没有这个单词的解释。";

class ReviewSession {
public:
    // `model` is the one the application's study events reach (StudyMemory's); `dictionary`
    // finds the entries of words no list holds.
    ReviewSession(AppState& app, const MemoryModel& model, DictionaryEntryFinder dictionary = {});

    // Shows the first word due at the program's clock.
    void Start();
    // When nothing is on show: the next word due by now, if one has come due since.
    void Refresh();
    bool Finished() const { return !current_; }
    // The word on show, as its list spells it, and its list; empty when finished.
    QString Word() const;
    QString List() const;
    // The pronunciation and the explanation of the word on show, from its entry: the list the
    // word came from, else the new-word book, else the loaded list, else the lookup dictionary.
    // With none, the explanation says so.
    QString Pronounce() const;
    QString Explanation() const;
    bool AnswerShown() const { return answerShown_; }
    void ShowAnswer() { answerShown_ = true; }
    // When `rating` would bring the word on show back: "1分钟", "10分钟", "3天", "2个月".
    QString IntervalText(fsrs::Rating rating) const;
    // Why two grades bring the word back at the same time, empty when all four differ.
    QString SameIntervalNote() const;
    // Grades the word on show, reports it and shows the next one.
    void Grade(fsrs::Rating rating);
    bool CanUndo() const { return last_.has_value(); }
    // Takes the last grade back: its word is on show again, as it was.
    void Undo();

    // Words graded at least once, and the words due now (the one on show included).
    int Reviewed() const { return int(reviewed_.size()); }
    int Remaining() const;
    // From the start to the last grade.
    qint64 ElapsedMilliseconds() const;
    // "本次复习了 N 个单词，用时 M 分 S 秒。"
    QString Summary() const;
    // When the next words come due: "10分钟后还有 2 个。", "明天 35 个。"; empty when none.
    QString NextText() const;
    // When a word waiting on its step comes due, for a window waiting with nothing on show.
    std::optional<QDateTime> NextStepDue() const;

private:
    struct Card {
        QString word;
        QString list;
    };
    struct LastGrade {
        Card card;
        fsrs::Rating rating;
        bool firstGrade;
        qint64 shownUtc;
    };
    void ShowNext();
    // The entry line of the word on show, empty when nothing has it.
    QString EntryLine() const;

    AppState& app_;
    const MemoryModel& model_;
    WordEntryFinder entries_;
    std::optional<Card> current_;
    bool answerShown_ = false;
    qint64 shownUtc_ = 0;
    qint64 startUtc_ = 0;
    qint64 lastGradeUtc_ = 0;
    std::optional<LastGrade> last_;
    std::vector<QString> reviewed_;
};

} // namespace lexarion
