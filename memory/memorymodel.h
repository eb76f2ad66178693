#pragma once

// What the learner remembers: the study log replayed into one memory state per word, and the
// choice of what to review. A word is known by its headword without regard to letter case, so a
// word learnt in one list is known in every other.
//
// A change to what the replay makes of the log must raise MemorySnapshotFormat
// (memorysnapshot.h), so that no snapshot of the old replay is trusted.
//
// What counts as a review, and its rating:
// - "Graded" (the review window, the word window's "认识" / "不认识"): the learner's own rating.
// - The typing test: the first event of a word's trial decides it. Typed right is Good, or
//   Easy when typed within two seconds of the window appearing; a wrong try or "不懂" is Again
//   (a lapse is never graded Hard). The further events of the trial (the right entry after a
//   wrong one, the repetitions after "不懂") are not reviews of their own. A trial is the run of
//   typing events of one word, each within five minutes of the one before.
// - Shown, heard and looked up are recorded in the log but change no memory state.
// - Added to the new-word book: the word joins the review set as a new word; deleted from it:
//   the word leaves the review set until its next review.
//
// Learning and relearning steps, as FSRS's reference scheduler has them: a new word comes back
// within the day after short steps (1 and 10 minutes) until it is known (Good at the last step,
// or Easy), and a known word forgotten comes back after its relearning step (10 minutes) before
// it is due on days again. Again goes back to the first step; Hard stays on its step (between the
// first two steps on the first). Reviews on the day of the one before take FSRS's same-day
// stability. A word on a step is due at the moment of its step; a known word on its due day.
//
// Days: a study day begins at the day-start hour of the local clock (4:00 unless set), read on
// the wall clock the event was seen by. Summer-time changes therefore neither lose nor double a
// day, and after a move to another time zone a day is never counted backwards: a review
// "earlier" than the last one counts as the same day.

#include "memory/fsrs.h"
#include "memory/studylog.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace lexarion {

struct MemorySettings {
    fsrs::Parameters parameters = fsrs::Parameters::Default();
    int dayStartHour = 4;
    int newWordsPerDay = 20;
    // The lengths of the steps, in minutes.
    std::vector<int> learningStepMinutes = {1, 10};
    std::vector<int> relearningStepMinutes = {10};
};

// The longest step "学习步长" takes, in minutes (a day), and the most steps.
inline constexpr int MaxStepMinutes = 1440;
inline constexpr int MaxSteps = 10;
// Steps as the 复习 page and the settings file write them: minutes separated by spaces ("1 10"),
// commas allowed too. None when a piece is no whole number of 1 to MaxStepMinutes, or there are
// none or more than MaxSteps.
std::optional<std::vector<int>> ParseStepMinutes(QStringView text);
// "1 10".
QString StepMinutesText(const std::vector<int>& steps);

enum class MemoryPhase : quint8 {
    Learning,   // a new word on its learning steps
    Review,     // known: due on a day
    Relearning, // known, forgotten, on its relearning steps
};

struct WordMemory {
    // As its list spells it, last seen.
    QString word;
    QString list;
    bool reviewed = false;
    fsrs::MemoryState state{0.0, 0.0};
    qint64 lastReviewUtc = 0;
    int lastReviewDay = 0;
    int firstReviewDay = 0;
    MemoryPhase phase = MemoryPhase::Learning;
    // The step of a learning or relearning word, from 0.
    int step = 0;
    // When a learning or relearning word is due again, in UTC milliseconds.
    qint64 dueUtc = 0;
    // The day the word is due again: for a known word from the stability and the desired
    // retention (ScheduledDays); for a word on a step, the day of its last review.
    int dueDay = 0;
    // The stabilities that Hard and Good would have given a known word at its last review where
    // they were lower grades that made it known too (else 0): its interval stays longer than
    // theirs, so that each grade brings the word back later than the grade below.
    std::array<double, 2> belowStability{};
    int reviews = 0;
    int lapses = 0;
    bool inBook = false;
    // The word was a new word of the book when it was first reviewed.
    bool learntFromBook = false;
    // Deleted from the book since its last review.
    bool removed = false;
    // When it went into the book, for the order of the new words.
    qint64 bookOrder = 0;
};

class MemoryModel {
public:
    explicit MemoryModel(MemorySettings settings = {});

    // New parameters or day start: every due day is computed again.
    void SetSettings(const MemorySettings& settings);
    const MemorySettings& Settings() const { return settings_; }

    // One entry of the log, in the order of the log.
    void Apply(const StudyLogEntry& entry);
    // The words a review reached out of time order: older than the word's last review, as
    // reviews brought back from another program are, appended after later ones (or a clock set
    // back). Their states are as the log's order made them until ReplayInTimeOrder.
    bool HasLateReviews() const { return !late_.isEmpty(); }
    QSet<QString> LateWordKeys() const;
    // Makes the late words again from `entries`, the log's entries of those words (others are
    // passed over), in the order of their times (the log's order where two fall together);
    // their places in the book's order stay.
    void ReplayInTimeOrder(std::vector<StudyLogEntry> entries);
    // The rating `entry` gives as a review (0: none), from the entries applied before it.
    int ReviewRating(const StudyLogEntry& entry) const;
    // Words of the book file that no entry speaks of join the review set as new words (the book
    // may be older than the log).
    void AddBookWords(const QStringList& words);

    // What a replay carries from one entry to the next beside the words: the typing trial under
    // way and the count that orders the book. A snapshot of a replay keeps it with the words.
    struct ReplayCarry {
        int trialIndex = -1;
        qint64 trialLastUtc = 0;
        qint64 bookCounter = 0;
    };
    ReplayCarry Carry() const { return {trial_.index, trial_.lastUtc, bookCounter_}; }
    // The model a replay left as `words` (in their order) and `carry`, under `settings`, each
    // due day computed again. Nothing when they cannot come from a replay: a blank word, two
    // words with one key, a trial of no word, a reviewed word without a stability.
    static std::optional<MemoryModel> Restore(MemorySettings settings,
                                              std::vector<WordMemory> words, ReplayCarry carry);

    static QString Key(QStringView word);
    const WordMemory* Find(QStringView word) const;
    // The same for a word spelled as an event spelled it, found without case folding when it
    // was spelled so before.
    const WordMemory* FindSpelled(const QString& word) const;
    int Size() const { return int(words_.size()); }
    const WordMemory& At(int index) const { return words_[size_t(index)]; }

    // Reviewed words in the review set whose due day (or step) has come.
    int DueCount(const QDateTime& now) const;
    // The words on a step that come due after `now`: when the first does, and how many are due
    // within the minute after it. Nothing when no word waits on a step.
    struct Coming {
        qint64 utc = 0;
        int count = 0;
    };
    std::optional<Coming> NextOnStep(const QDateTime& now) const;
    // The moment the next study day begins after `now`.
    QDateTime NextDayStart(const QDateTime& now) const;
    // How many new words of the book may still be started today.
    int NewWordsLeftToday(const QDateTime& now) const;
    // The due word most at risk of being forgotten (lowest chance of recall now).
    std::optional<int> MostAtRiskDueWord(const QDateTime& now) const;
    // The next word to review: the due word most at risk, else the first new word of the book
    // while today's limit allows.
    std::optional<int> NextReviewWord(const QDateTime& now) const;
    // Today's whole review as of `now`: the words whose step has come, earliest first, the due
    // known words, most at risk first, then the new words of the book up to the day's limit, in
    // the order they went into the book.
    std::vector<int> ReviewQueue(const QDateTime& now) const;

    // The chance of recall of a reviewed word at `now`.
    double Retrievability(const WordMemory& memory, const QDateTime& now) const;
    // The state a review with `rating` at `now` would give the word.
    fsrs::MemoryState StateAfter(const WordMemory& memory, fsrs::Rating rating,
                                 const QDateTime& now) const;

    // What a review with a rating would make of a word: its memory state, its phase and step,
    // and when it comes back: after `stepMilliseconds` on a step, else after `intervalDays`.
    struct Outcome {
        fsrs::MemoryState state{0.0, 0.0};
        MemoryPhase phase = MemoryPhase::Learning;
        int step = 0;
        qint64 stepMilliseconds = 0;
        int intervalDays = 0;
        std::array<double, 2> belowStability{};
    };
    // The four outcomes, Again to Easy, of a review of the word at `now`.
    std::array<Outcome, 4> Outcomes(const WordMemory& memory, const QDateTime& now) const;

private:
    struct TypingTrial {
        int index = -1;
        qint64 lastUtc = 0;
    };
    // The word's place, by its spelling or its key; none for a word not met yet.
    std::optional<int> Lookup(const QString& word) const;
    // The word's place, made when new; -1 for a word that is blank.
    int Insert(const QString& word);
    int ReviewRating(const StudyLogEntry& entry, std::optional<int> index) const;
    void Review(WordMemory& memory, fsrs::Rating rating, qint64 utc, int offsetSeconds);
    void ComputeDueDays();
    bool IsDue(const WordMemory& memory, int today, qint64 nowUtc) const;
    // The outcomes of the first `count` ratings (each needs only those of the ratings below it).
    std::array<Outcome, 4> Outcomes(const WordMemory& memory, int day, int count = 4) const;
    Outcome OutcomeOf(const WordMemory& memory, fsrs::Rating rating, int day) const;
    int ScheduledDays(double stability, const std::array<double, 2>& below) const;
    bool IsNew(const WordMemory& memory) const;
    fsrs::MemoryState StateAfter(const WordMemory& memory, fsrs::Rating rating, int day) const;

    MemorySettings settings_;
    std::vector<WordMemory> words_;
    QHash<QString, int> index_;
    // Every spelling met, to its word's place.
    QHash<QString, int> spellings_;
    // The places of the spellings last looked up, by the strings themselves.
    mutable SameTextCache<int> looked_;
    TypingTrial trial_;
    qint64 bookCounter_ = 0;
    // The places of the words a review reached out of time order.
    QSet<int> late_;
};

// The entries of the log at `logPath` of the words a review reached out of time order in
// `model` (HasLateReviews), read as a stream, for ReplayInTimeOrder; nothing when the log cannot
// be read.
std::optional<std::vector<StudyLogEntry>> LateWordEntries(const MemoryModel& model,
                                                          const QString& logPath);

// The interval a rating gives, as the review buttons show it: "10分钟", "3天", "2个月", "1.5年".
QString IntervalText(int days);
// When an outcome brings the word back, as the review buttons show it: "1分钟", "6分钟",
// "1小时", "3天".
QString OutcomeText(const MemoryModel::Outcome& outcome);
// How long until `milliseconds` from now, in whole minutes rounded up: "10分钟", "2小时".
QString WaitText(qint64 milliseconds);

} // namespace lexarion
