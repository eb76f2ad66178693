#pragma once

// The daily session "今日学习" without its window: one sitting of the day's reviews and new
// words, each word tested rather than self-graded.
//
// The order of the cards (Next):
// 1. a word whose learning or relearning step has come (new and forgotten words come back
//    after their steps, 1 and 10 minutes unless set; a step still waiting when the session
//    closes is in the study log, so the word is due at its step after a restart too);
// 2. the known words due today, the least likely to be recalled first, with the new words of
//    the current list interleaved among them (in the list's order, up to the day's limit less
//    the words started today), so that both run out together and a review comes first.
// Nothing is on show while the remaining words wait on their steps (NextStepDue says until
// when); the session is over when nothing waits either.
//
// A new word is first shown (its entry, spoken), then asked. The kind of question follows how
// well the word is known (its stability S, in days):
//   a new word, a word on a learning or relearning step, S < 2     看词选义
//   on the second learning step, 2 <= S < 7                        看义选词
//   7 <= S < 21                                                    听音辨词
//   21 <= S < 60                                                   拼写, or 例句填空 every other
//   60 <= S                                                        听写, or 例句填空 every other
// 例句填空 only where the word has a sentence; a choice the dictionary cannot fill with three
// wrong options becomes 拼写.
//
// Grades from the answers, each written to the study log at once (through the application's
// study events, as the review's are):
// - right at the first try: 良好; within FastChoiceMilliseconds for a choice, or
//   FastTypingMilliseconds plus FastTypingPerLetter a letter for a typed answer: 简单;
// - right after a wrong try (a typed answer may be tried twice) or after a hint: 困难; the
//   忘记 of the wrong try is taken back in the log (an undo line) and 困难 given;
// - wrong (the second typed try, or a choice) or "不知道": 忘记, and the card shows the entry
//   and speaks it;
// - "我认识" after a wrong answer (a slip: a mistyped letter, a misplaced click) takes the 忘记
//   back and gives 良好 instead.

#include "core/appstate.h"
#include "memory/fsrs.h"
#include "practice/dailyquestion.h"
#include "practice/wordentryfinder.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace lexarion {

class MemoryModel;
struct WordMemory;

// A right choice within this time is 简单.
inline constexpr qint64 FastChoiceMilliseconds = 3000;
// A right typed answer within this time plus FastTypingPerLetter for each letter is 简单.
inline constexpr qint64 FastTypingMilliseconds = 1500;
inline constexpr qint64 FastTypingPerLetter = 300;

// The entry a card shows: the word, its pronunciation and explanation, from the word's list,
// else the new-word book, else the current list, else the dictionary.
struct DailyEntry {
    QString word;
    // The file name of the list the word is studied from ("cet-4.wsl"); the study log's LIST.
    QString list;
    QString pronounce;
    QString explanation;
};

struct DailyCard {
    enum class Stage : quint8 {
        Show, // a new word, shown before it is asked: its entry, spoken
        Ask,  // a question
    };
    Stage stage = Stage::Ask;
    DailyEntry entry;
    // The question, for Ask.
    DailyQuestion question;
    // The learner meets the word for the first time today (it counts as one of 新词).
    bool isNew = false;
    // Speak the word when the card appears: a shown word, and the questions that speak.
    bool speak = false;
};

// What an answer did.
struct DailyAnswer {
    bool right = false;
    // The grade the log now holds for the question; none after a first wrong typed try, which
    // may be tried again (the log holds 忘记 for it meanwhile).
    std::optional<fsrs::Rating> grade;
    // The question is over: the window shows the entry (and speaks it after a wrong answer)
    // and Enter goes on.
    bool finished = false;
    // A typed answer may be tried once more.
    bool canTryAgain = false;
    // Show the entry and speak the word: the answer was wrong, or "不知道".
    bool showEntry = false;
};

// A hint: for a typed answer the first letter and the length ("a______"); for a choice two
// wrong options taken away. A right answer after it is 困难.
struct DailyHint {
    QString text;
    std::vector<int> removedOptions;
};

// Where the learner stands.
struct DailyProgress {
    int newDone = 0;
    int newLimit = 0;
    int reviewsDone = 0;
    int reviewsTotal = 0;
    int minutesLeft = 0;
    // "新词 8/20 · 复习 35/80 · 约 12 分钟"
    QString Text() const;
};

// The end of the session.
struct DailySummary {
    int right = 0;
    int wrong = 0;
    // From the first card to the last answer.
    qint64 milliseconds = 0;
    // Words due at the start of the next study day.
    int dueTomorrow = 0;
    // "答对 30 个，答错 5 个，用时 12 分 5 秒。明天有 42 个单词要复习。"
    QString Text() const;
};

class DailySession {
public:
    // `model` is the one the application's study events reach (StudyMemory's); the new words
    // come from the current list (app.wordList, app.loadedWordListPath); the steps and the day's
    // limit of new words are the model's settings. `words` gives the questions their wrong
    // options and the dictionary's entries (null, or without a dictionary: the current list's
    // words give the options);
    // `seed` draws them (and places the right option); `sentences` gives 例句填空 its sentences.
    DailySession(AppState& app, const MemoryModel& model, std::shared_ptr<const QuizWords> words,
                 quint32 seed = std::random_device{}(), SentenceFinder sentences = {});

    // The next card at `now` (see the order above), which is then on show; the card on show
    // while its question is not answered. None while nothing is due now.
    std::optional<DailyCard> Next(const QDateTime& now);
    const std::optional<DailyCard>& Current() const { return current_; }

    // Answers the question on show with the option 0 to 3, or with typed text; `milliseconds`
    // is the time from the question's appearing to the answer. Nothing happens once the
    // question is over (the result of its answer is given again).
    DailyAnswer Answer(int option, qint64 milliseconds);
    DailyAnswer Answer(const QString& typed, qint64 milliseconds);
    // "不知道": 忘记, the entry shown.
    DailyAnswer DontKnow();
    DailyHint Hint();
    // "我认识" after a wrong answer: the 忘记 taken back and 良好 given. False when the last
    // answer was no wrong answer of the card on show (or was taken back already).
    bool CanSlip() const;
    std::optional<fsrs::Rating> Slip();

    // When the next word waiting on its step comes due; none when none waits.
    std::optional<QDateTime> NextStepDue(const QDateTime& now) const;
    // Nothing is due now and nothing waits on a step.
    bool Finished(const QDateTime& now) const;

    DailyProgress Progress(const QDateTime& now) const;
    DailySummary Summary(const QDateTime& now) const;

private:
    struct Choice {
        int memoryIndex = -1; // the model's word, or -1 for a new word of the list
        int listPosition = 0; // the new word's position in the current list
    };
    struct Reviews;
    std::optional<Choice> Choose(const QDateTime& now) const;
    Reviews DueReviews(const QDateTime& now) const;
    // The current list's new words not yet started, in the list's order, at most `limit`.
    std::vector<int> NewWordPositions(int limit) const;
    int NewStartedToday(const QDateTime& now) const;
    int NewLimit(const QDateTime& now) const;
    DailyEntry EntryOf(const QString& word, const QString& list) const;
    QuestionKind KindFor(const WordMemory* memory, bool sentence) const;
    DailyQuestion MakeQuestion(const DailyEntry& entry, const WordMemory* memory);
    // A new question on show: nothing answered yet.
    void StartQuestion();
    void Report(fsrs::Rating rating, qint64 milliseconds);
    void ReportUndo(fsrs::Rating rating);
    DailyAnswer Finish(bool right, fsrs::Rating grade, bool showEntry);
    bool IsFast(qint64 milliseconds) const;

    AppState& app_;
    const MemoryModel& model_;
    std::shared_ptr<const QuizWords> words_;
    QuestionMaker maker_;
    WordEntryFinder entries_;
    std::mt19937 random_;
    std::optional<DailyCard> current_;
    QString currentKey_;
    // The word on show is a known word due today (it counts as one of 复习).
    bool currentIsReview_ = false;
    DailyHint hint_;
    // The state of the question on show.
    bool finished_ = false;
    int wrongTries_ = 0;
    bool hinted_ = false;
    bool gaveUp_ = false;
    bool slipped_ = false;
    std::optional<fsrs::Rating> grade_;
    DailyAnswer lastAnswer_;
    qint64 startUtc_ = 0;
    qint64 lastAnswerUtc_ = 0;
    // Keys of the words answered, and of the due known words among them.
    QSet<QString> answered_;
    QSet<QString> reviewed_;
    // Keys of the new words shown.
    QSet<QString> started_;
    int reviewsAtStart_ = -1;
    int right_ = 0;
    int wrong_ = 0;
    qint64 answerMilliseconds_ = 0;
    int answers_ = 0;
};

} // namespace lexarion
