/*
 * Replays study-log entries into one WordMemory per word and chooses what to review next. Apply
 * finds a word through a cache of recent lookups, a map of exact spellings and a case-folded key
 * map, then turns the entry into a rating. It passes reviews to Review, which takes its result
 * from Outcomes and OutcomeOf over the FSRS state. An entry older than the word's last review
 * marks the word late, and ReplayInTimeOrder later resets those words and applies their entries
 * sorted by time. The queries read the words by study day and UTC time: step words first, then due
 * known words by elapsed time over stability, then new book words up to the daily limit.
 */
#include "memory/memorymodel.h"

#include "platform/vectorstate.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace lexarion {

namespace {

// Turns elapsed milliseconds into fractional days for Retrievability.
constexpr qint64 MillisecondsPerDay = 86'400'000;
// Typing events of one word this close together belong to one showing of the test window.
constexpr qint64 TrialGapMilliseconds = 5 * 60 * 1000;
// Typed right this fast after the window appeared: the word is known at sight.
constexpr qint64 EasyAnswerMilliseconds = 2000;

// Apply records these kinds in trial_ even when they rate 0, so they can continue a trial.
bool IsTyping(StudyEventKind kind) {
    return kind == StudyEventKind::TypedRight || kind == StudyEventKind::TypedWrong ||
           kind == StudyEventKind::GaveUp;
}

} // namespace

MemoryModel::MemoryModel(MemorySettings settings) : settings_(std::move(settings)) {}

// Due days depend on the parameters and the day-start hour, so they are recomputed; the due times
// of words on a step stay as they were.
void MemoryModel::SetSettings(const MemorySettings& settings) {
    settings_ = settings;
    ComputeDueDays();
}

// Unreviewed words keep their dueDay. A known word gets ScheduledDays of its stored stability and
// belowStability; a word on a step is due on the day of its last review.
void MemoryModel::ComputeDueDays() {
    for (WordMemory& memory : words_) {
        if (!memory.reviewed)
            continue;
        memory.dueDay = memory.lastReviewDay +
                        (memory.phase == MemoryPhase::Review
                             ? ScheduledDays(memory.state.stability, memory.belowStability)
                             : 0);
    }
}

// " Apple" and "apple" share one key; a blank word gives an empty key, which Insert rejects.
QString MemoryModel::Key(QStringView word) {
    return word.trimmed().toString().toCaseFolded();
}

// Goes by key only, so any spelling or letter case finds the word.
const WordMemory* MemoryModel::Find(QStringView word) const {
    const auto found = index_.constFind(Key(word));
    return found == index_.cend() ? nullptr : &words_[size_t(*found)];
}

const WordMemory* MemoryModel::FindSpelled(const QString& word) const {
    const std::optional<int> found = Lookup(word);
    return found ? &words_[size_t(*found)] : nullptr;
}

// Tries the cheapest lookups first: the cache keyed by the exact string, then the spellings met so
// far, then the case-folded key, which builds a new string on each call.
std::optional<int> MemoryModel::Lookup(const QString& word) const {
    if (const int* looked = looked_.Find(word))
        return *looked;
    // Most events spell a word as before: no case folding for those.
    if (const auto spelled = spellings_.constFind(word); spelled != spellings_.cend()) {
        looked_.Keep(word, *spelled);
        return *spelled;
    }
    // A match on the key alone is neither cached nor added to spellings_ here.
    if (const auto found = index_.constFind(Key(word)); found != index_.cend())
        return *found;
    return std::nullopt;
}

// A new key gets the vector size before the append as its place, e.g. 0 for the first word. In
// both cases the exact spelling is mapped to that place, so later lookups of it skip case folding.
int MemoryModel::Insert(const QString& word) {
    const QString key = Key(word);
    if (key.isEmpty())
        return -1;
    auto found = index_.constFind(key);
    if (found == index_.cend()) {
        found = index_.insert(key, int(words_.size()));
        words_.emplace_back();
    }
    spellings_.insert(word, *found);
    return *found;
}

// The word is looked up first so the trial check can compare places.
int MemoryModel::ReviewRating(const StudyLogEntry& entry) const {
    return ReviewRating(entry, Lookup(entry.word));
}

// Graded entries pass their rating through when it is 1 to 4 and give 0 otherwise. Typing entries
// depend on trial_, which Apply moves after each typing entry, so the answer depends on the
// entries applied before.
int MemoryModel::ReviewRating(const StudyLogEntry& entry, std::optional<int> index) const {
    switch (entry.kind) {
    case StudyEventKind::Graded:
        return entry.rating >= 1 && entry.rating <= 4 ? entry.rating : 0;
    case StudyEventKind::TypedRight:
    case StudyEventKind::TypedWrong:
    case StudyEventKind::GaveUp: {
        // A wrong try at 10:00:00 gives Again and the right entry at 10:00:30 gives 0. Another
        // right entry at 10:06:30 is more than five minutes after the last event, so it starts a
        // new trial.
        const bool sameTrial = index && trial_.index == *index &&
                               entry.utcMilliseconds - trial_.lastUtc <= TrialGapMilliseconds &&
                               entry.utcMilliseconds >= trial_.lastUtc;
        if (sameTrial)
            return 0;
        // Typed wrong and gave up both rate Again.
        if (entry.kind != StudyEventKind::TypedRight)
            return int(fsrs::Rating::Again);
        // A negative answer time gives Good, as does any answer slower than two seconds.
        const bool quick =
            entry.answerMilliseconds >= 0 && entry.answerMilliseconds <= EasyAnswerMilliseconds;
        return int(quick ? fsrs::Rating::Easy : fsrs::Rating::Good);
    }
    default:
        return 0;
    }
}

// A deletion only flags a word already met; it never creates one.
void MemoryModel::Apply(const StudyLogEntry& entry) {
    const std::optional<int> found = Lookup(entry.word);
    const int rating = ReviewRating(entry, found);
    if (entry.kind == StudyEventKind::DeletedFromBook) {
        if (found) {
            words_[size_t(*found)].inBook = false;
            words_[size_t(*found)].removed = true;
        }
        return;
    }
    const bool adds = entry.kind == StudyEventKind::AddedToBook;
    // Other kinds that rate 0 return before a word is created, so they add nothing to words_.
    if (!adds && rating == 0 && !IsTyping(entry.kind))
        return;
    const int index = found ? *found : Insert(entry.word);
    // Insert gives -1 for a blank word, which is dropped.
    if (index < 0)
        return;
    // The word's hash lookup can leave the vector registers in a state that slows the
    // scheduler's floating-point steps below several times over (see vectorstate.h).
    platform::ClearUpperVectorState();
    // Every typing entry moves the trial, including those that rated 0, so the five-minute gap
    // runs from the trial's latest event.
    if (IsTyping(entry.kind))
        trial_ = {index, entry.utcMilliseconds};
    WordMemory& memory = words_[size_t(index)];
    // Spelled as last seen.
    memory.word = entry.word.trimmed();
    memory.list = entry.list;
    // Adding a word already in the book keeps its order; a new word, or one added back after a
    // deletion, takes the next counter value.
    if (adds) {
        if (!memory.inBook)
            memory.bookOrder = ++bookCounter_;
        memory.inBook = true;
        memory.removed = false;
    } else if (rating != 0) {
        // The review is still applied now in log order; marking the word late lets
        // ReplayInTimeOrder apply its entries in time order later.
        if (memory.reviewed && entry.utcMilliseconds < memory.lastReviewUtc)
            late_.insert(index);
        Review(memory, fsrs::Rating(rating), entry.utcMilliseconds, entry.offsetSeconds);
    }
}

// The whole log is read, keeping entries whose key belongs to a late word; a failed read gives
// nullopt rather than a partial list.
std::optional<std::vector<StudyLogEntry>> LateWordEntries(const MemoryModel& model,
                                                          const QString& logPath) {
    const QSet<QString> late = model.LateWordKeys();
    std::vector<StudyLogEntry> entries;
    if (!ForEachStudyLogEntryInFile(logPath, [&](const StudyLogEntry& entry) {
            if (late.contains(MemoryModel::Key(entry.word)))
                entries.push_back(entry);
        }))
        return std::nullopt;
    return entries;
}

// Keys come from the stored spelling, so they equal Key(entry.word) for every spelling of the same
// word.
QSet<QString> MemoryModel::LateWordKeys() const {
    QSet<QString> keys;
    for (const int index : late_)
        keys.insert(Key(words_[size_t(index)].word));
    return keys;
}

void MemoryModel::ReplayInTimeOrder(std::vector<StudyLogEntry> entries) {
    const QSet<QString> keys = LateWordKeys();
    // Entries of other words are dropped, and the stable sort keeps the log's order among equal
    // times.
    std::erase_if(entries, [&](const StudyLogEntry& e) { return !keys.contains(Key(e.word)); });
    std::ranges::stable_sort(entries, {}, &StudyLogEntry::utcMilliseconds);
    std::vector<std::pair<int, qint64>> bookOrders;
    // Each late word becomes a fresh WordMemory keeping only its spelling and list, so the replay
    // starts as if it were new. Book orders are saved first because a replayed addition takes a
    // new counter value.
    for (const int index : std::as_const(late_)) {
        WordMemory& memory = words_[size_t(index)];
        bookOrders.emplace_back(index, memory.bookOrder);
        memory = WordMemory{memory.word, memory.list};
    }
    // The typing trial under way and the book's count are the log's, not these entries'.
    const TypingTrial trial = trial_;
    const qint64 counter = bookCounter_;
    // Cleared so the first replayed typing entry does not join the trial of the log's last typing
    // event.
    trial_ = {};
    for (const StudyLogEntry& entry : entries)
        Apply(entry);
    trial_ = trial;
    bookCounter_ = counter;
    // The saved order comes back only for words the replay left in the book and that had one.
    for (const auto& [index, order] : bookOrders) {
        WordMemory& memory = words_[size_t(index)];
        if (memory.inBook && order > 0)
            memory.bookOrder = order;
    }
    late_.clear();
}

// Outcomes is computed up to this rating and the last is taken, because each rating's interval
// needs those of the ratings below it.
void MemoryModel::Review(WordMemory& memory, fsrs::Rating rating, qint64 utc, int offsetSeconds) {
    const int day = StudyDay(utc, offsetSeconds, settings_.dayStartHour);
    const Outcome outcome = Outcomes(memory, day, int(rating))[size_t(int(rating) - 1)];
    // learntFromBook is fixed at the first review; NewWordsLeftToday counts such words against the
    // daily limit.
    if (!memory.reviewed) {
        memory.firstReviewDay = day;
        memory.learntFromBook = memory.inBook && !memory.removed;
    } else if (rating == fsrs::Rating::Again) {
        ++memory.lapses;
    }
    memory.state = outcome.state;
    memory.phase = outcome.phase;
    memory.step = outcome.step;
    memory.belowStability = outcome.belowStability;
    memory.reviewed = true;
    // The maxima keep the last review from moving backwards when a late entry applies, so an
    // earlier review counts as the same day.
    memory.lastReviewDay = std::max(memory.lastReviewDay, day);
    memory.lastReviewUtc = std::max(memory.lastReviewUtc, utc);
    // Known words are due on a day and have no due time; words on a step are due at a moment, and
    // their due day is their last review's.
    if (outcome.phase == MemoryPhase::Review) {
        memory.dueUtc = 0;
        memory.dueDay = memory.lastReviewDay + outcome.intervalDays;
    } else {
        memory.dueUtc = utc + outcome.stepMilliseconds;
        memory.dueDay = memory.lastReviewDay;
    }
    memory.removed = false;
    ++memory.reviews;
}

// An unreviewed word takes the rating's initial state. Otherwise a review dated before the last
// one counts as 0 elapsed days, like a same-day review.
fsrs::MemoryState MemoryModel::StateAfter(const WordMemory& memory, fsrs::Rating rating,
                                          int day) const {
    if (!memory.reviewed)
        return fsrs::InitialState(rating, settings_.parameters);
    return fsrs::NextState(memory.state, std::max(0, day - memory.lastReviewDay), rating,
                           settings_.parameters);
}

fsrs::MemoryState MemoryModel::StateAfter(const WordMemory& memory, fsrs::Rating rating,
                                          const QDateTime& now) const {
    return StateAfter(memory, rating, StudyDay(now, settings_.dayStartHour));
}

MemoryModel::Outcome MemoryModel::OutcomeOf(const WordMemory& memory, fsrs::Rating rating,
                                            int day) const {
    Outcome outcome;
    outcome.state = StateAfter(memory, rating, day);
    const auto known = [&] {
        outcome.phase = MemoryPhase::Review;
        outcome.step = 0;
        outcome.intervalDays =
            fsrs::NextIntervalDays(outcome.state.stability, settings_.parameters);
        return outcome;
    };
    const auto onStep = [&](MemoryPhase phase, int step, qint64 milliseconds) {
        outcome.phase = phase;
        outcome.step = step;
        outcome.stepMilliseconds = milliseconds;
        return outcome;
    };
    constexpr qint64 Minute = 60'000;
    // An unreviewed word starts on learning step 0 whatever phase is stored.
    const MemoryPhase phase = memory.reviewed ? memory.phase : MemoryPhase::Learning;
    const int step = memory.reviewed ? memory.step : 0;
    // Only Again with relearning steps set sends a known word to relearning step 0; every other
    // case keeps it known with a new interval.
    if (phase == MemoryPhase::Review) {
        const std::vector<int>& relearning = settings_.relearningStepMinutes;
        if (rating == fsrs::Rating::Again && !relearning.empty())
            return onStep(MemoryPhase::Relearning, 0, relearning[0] * Minute);
        return known();
    }
    const std::vector<int>& steps = phase == MemoryPhase::Learning
                                        ? settings_.learningStepMinutes
                                        : settings_.relearningStepMinutes;
    const int count = int(steps.size());
    // Steps set shorter since the word went on them: a word past the last one is known.
    if (count == 0 || (step >= count && rating != fsrs::Rating::Again))
        return known();
    switch (rating) {
    case fsrs::Rating::Again:
        return onStep(phase, 0, steps[0] * Minute);
    case fsrs::Rating::Hard:
        // With steps 1 and 10, Hard on the first step waits (1 + 10) / 2 = 5.5 minutes; with the
        // single step 10 it waits 10 × 3 / 2 = 15.
        if (step == 0)
            return onStep(phase, 0,
                          count == 1 ? steps[0] * Minute * 3 / 2
                                     : (steps[0] + steps[1]) * Minute / 2);
        // On a later step Hard repeats that step's length without advancing.
        return onStep(phase, step, steps[size_t(step)] * Minute);
    case fsrs::Rating::Good:
        // With steps 1 and 10, Good at step 0 waits 10 minutes on step 1, and Good there makes the
        // word known.
        if (step + 1 >= count)
            return known();
        return onStep(phase, step + 1, steps[size_t(step + 1)] * Minute);
    // Easy falls through to known on any step.
    case fsrs::Rating::Easy:
        break;
    }
    return known();
}

// Each nonzero lower stability sets a floor of its own interval, at least one day past the floor
// before it. The result is at least one day past the last floor: if Hard's stability gives 3 days
// and this one also gives 3, the result is 4.
int MemoryModel::ScheduledDays(double stability, const std::array<double, 2>& below) const {
    int previous = 0;
    for (const double s : below) {
        if (s > 0.0)
            previous = std::max(fsrs::NextIntervalDays(s, settings_.parameters), previous + 1);
    }
    const int days = fsrs::NextIntervalDays(stability, settings_.parameters);
    return previous > 0 ? std::max(days, previous + 1) : days;
}

// Each rating's outcome is computed on its own; then the known outcomes from Hard upward get
// ordered intervals.
std::array<MemoryModel::Outcome, 4> MemoryModel::Outcomes(const WordMemory& memory, int day,
                                                          int count) const {
    std::array<Outcome, 4> outcomes;
    for (int i = 0; i < count; ++i)
        outcomes[size_t(i)] = OutcomeOf(memory, fsrs::Rating(i + 1), day);
    // Hard, Good and Easy, where they make the word known, bring it back at least a day later
    // than the grade below, as FSRS's reference schedulers order their intervals.
    std::array<double, 2> below{};
    // The loop starts at Hard, so Again sets no floor. Hard fills slot 0 and Good slot 1; Easy has
    // no slot. A grade that did not make the word known leaves its slot 0, which means no floor.
    for (size_t i = 1; i < size_t(count); ++i) {
        Outcome& outcome = outcomes[i];
        if (outcome.phase != MemoryPhase::Review)
            continue;
        outcome.belowStability = below;
        outcome.intervalDays = ScheduledDays(outcome.state.stability, below);
        if (i - 1 < below.size())
            below[i - 1] = outcome.state.stability;
    }
    return outcomes;
}

std::array<MemoryModel::Outcome, 4> MemoryModel::Outcomes(const WordMemory& memory,
                                                          const QDateTime& now) const {
    return Outcomes(memory, StudyDay(now, settings_.dayStartHour));
}

// Words already known under their key in any spelling are skipped. New book words take counter
// values in list order, after every earlier addition.
void MemoryModel::AddBookWords(const QStringList& words) {
    for (const QString& word : words) {
        if (Key(word).isEmpty() || index_.contains(Key(word)))
            continue;
        const int index = Insert(word);
        WordMemory& memory = words_[size_t(index)];
        memory.word = word.trimmed();
        memory.inBook = true;
        memory.bookOrder = ++bookCounter_;
    }
}

// A trial index outside -1 to size - 1, an empty or duplicate key, a reviewed word with non-finite
// or non-positive stability or non-finite difficulty, an unknown phase, a negative step or a
// negative or non-finite below-stability rejects the whole list.
std::optional<MemoryModel> MemoryModel::Restore(MemorySettings settings,
                                                std::vector<WordMemory> words, ReplayCarry carry) {
    if (carry.trialIndex < -1 || carry.trialIndex >= qsizetype(words.size()))
        return std::nullopt;
    MemoryModel model(std::move(settings));
    model.index_.reserve(qsizetype(words.size()));
    model.spellings_.reserve(qsizetype(words.size()));
    for (size_t i = 0; i < words.size(); ++i) {
        const WordMemory& memory = words[i];
        const QString key = Key(memory.word);
        if (key.isEmpty() || model.index_.contains(key))
            return std::nullopt;
        if (memory.reviewed &&
            !(std::isfinite(memory.state.stability) && memory.state.stability > 0.0 &&
              std::isfinite(memory.state.difficulty)))
            return std::nullopt;
        if (memory.phase > MemoryPhase::Relearning || memory.step < 0 ||
            std::ranges::any_of(memory.belowStability,
                                [](double s) { return !std::isfinite(s) || s < 0.0; }))
            return std::nullopt;
        model.index_.insert(key, int(i));
        // Only the stored spelling is mapped; other spellings take the key path until Insert meets
        // them.
        model.spellings_.insert(memory.word, int(i));
    }
    model.words_ = std::move(words);
    model.trial_ = {carry.trialIndex, carry.trialLastUtc};
    model.bookCounter_ = carry.bookCounter;
    model.ComputeDueDays();
    return model;
}

// Unreviewed and deleted words are never due; a known word compares its day, a word on a step its
// exact time.
bool MemoryModel::IsDue(const WordMemory& memory, int today, qint64 nowUtc) const {
    if (!memory.reviewed || memory.removed)
        return false;
    return memory.phase == MemoryPhase::Review ? memory.dueDay <= today : memory.dueUtc <= nowUtc;
}

// A deleted word stops being new until a review clears removed.
bool MemoryModel::IsNew(const WordMemory& memory) const {
    return !memory.reviewed && memory.inBook && !memory.removed;
}

// Elapsed time is clamped at zero, so a last review in the future reads as just reviewed.
double MemoryModel::Retrievability(const WordMemory& memory, const QDateTime& now) const {
    const double elapsed =
        double(std::max<qint64>(0, now.toMSecsSinceEpoch() - memory.lastReviewUtc)) /
        double(MillisecondsPerDay);
    return fsrs::Retrievability(elapsed, memory.state.stability, settings_.parameters);
}

int MemoryModel::DueCount(const QDateTime& now) const {
    const int today = StudyDay(now, settings_.dayStartHour);
    const qint64 nowUtc = now.toMSecsSinceEpoch();
    return int(std::count_if(words_.begin(), words_.end(),
                             [&](const WordMemory& m) { return IsDue(m, today, nowUtc); }));
}

// Only step words whose time is still ahead count. With due times 10:00:00, 10:00:40 and 10:01:10,
// first is 10:00:00 and the count is 2.
std::optional<MemoryModel::Coming> MemoryModel::NextOnStep(const QDateTime& now) const {
    const qint64 nowUtc = now.toMSecsSinceEpoch();
    const auto waiting = [&](const WordMemory& m) {
        return m.reviewed && !m.removed && m.phase != MemoryPhase::Review && m.dueUtc > nowUtc;
    };
    std::optional<qint64> first;
    for (const WordMemory& memory : words_) {
        if (waiting(memory) && (!first || memory.dueUtc < *first))
            first = memory.dueUtc;
    }
    if (!first)
        return std::nullopt;
    const int count = int(std::count_if(words_.begin(), words_.end(), [&](const WordMemory& m) {
        return waiting(m) && m.dueUtc < *first + 60'000;
    }));
    return Coming{*first, count};
}

QDateTime MemoryModel::NextDayStart(const QDateTime& now) const {
    // The day start on the date of the study day after today's, on the clock of `now`.
    const int tomorrow = StudyDay(now, settings_.dayStartHour) + 1;
    QDateTime start = now;
    // StudyDay's number is read as a Julian day here.
    start.setDate(QDate::fromJulianDay(tomorrow));
    start.setTime(QTime(settings_.dayStartHour, 0));
    return start;
}

// Limit 20 with 18 started today and 5 waiting gives 2; with 25 started it gives 0, and never more
// than the words waiting.
int MemoryModel::NewWordsLeftToday(const QDateTime& now) const {
    const int today = StudyDay(now, settings_.dayStartHour);
    int started = 0;
    int waiting = 0;
    for (const WordMemory& memory : words_) {
        started += memory.reviewed && memory.learntFromBook && memory.firstReviewDay == today;
        waiting += IsNew(memory);
    }
    return std::clamp(settings_.newWordsPerDay - started, 0, waiting);
}

std::optional<int> MemoryModel::MostAtRiskDueWord(const QDateTime& now) const {
    // The chance of recall falls as elapsed time over stability grows, so the word most at
    // risk has the largest ratio; no power function per word.
    const int today = StudyDay(now, settings_.dayStartHour);
    const qint64 nowUtc = now.toMSecsSinceEpoch();
    std::optional<int> best;
    double bestRatio = -1.0;
    for (size_t i = 0; i < words_.size(); ++i) {
        const WordMemory& memory = words_[i];
        if (!IsDue(memory, today, nowUtc))
            continue;
        const double ratio =
            double(std::max<qint64>(0, nowUtc - memory.lastReviewUtc)) / memory.state.stability;
        // The strict comparison keeps the lowest index on a tie.
        if (ratio > bestRatio) {
            bestRatio = ratio;
            best = int(i);
        }
    }
    return best;
}

std::optional<int> MemoryModel::NextReviewWord(const QDateTime& now) const {
    // The order of ReviewQueue without sorting: a word whose step has come first.
    const int today = StudyDay(now, settings_.dayStartHour);
    const qint64 nowUtc = now.toMSecsSinceEpoch();
    std::optional<int> stepped;
    for (size_t i = 0; i < words_.size(); ++i) {
        const WordMemory& memory = words_[i];
        // A step word is chosen by earliest due time, and ties keep the lower index, as in
        // ReviewQueue's first group.
        if (memory.phase != MemoryPhase::Review && IsDue(memory, today, nowUtc) &&
            (!stepped || memory.dueUtc < words_[size_t(*stepped)].dueUtc))
            stepped = int(i);
    }
    if (stepped)
        return stepped;
    if (const std::optional<int> due = MostAtRiskDueWord(now))
        return due;
    // New words are offered only while the daily limit has room, smallest bookOrder first.
    if (NewWordsLeftToday(now) <= 0)
        return std::nullopt;
    std::optional<int> first;
    for (size_t i = 0; i < words_.size(); ++i) {
        if (IsNew(words_[i]) && (!first || words_[i].bookOrder < words_[size_t(*first)].bookOrder))
            first = int(i);
    }
    return first;
}

// The three groups are sorted once each: step words by due time, and due known words by the
// negated ratio so the largest comes first. New words go by book order, and the index breaks ties
// in every group.
std::vector<int> MemoryModel::ReviewQueue(const QDateTime& now) const {
    const int today = StudyDay(now, settings_.dayStartHour);
    const qint64 nowUtc = now.toMSecsSinceEpoch();
    std::vector<std::pair<qint64, int>> stepped;
    std::vector<std::pair<double, int>> due;
    std::vector<std::pair<qint64, int>> fresh;
    for (size_t i = 0; i < words_.size(); ++i) {
        const WordMemory& memory = words_[i];
        // IsDue needs a review, so a due word is never new; of the words not due, only new ones
        // are kept.
        if (!IsDue(memory, today, nowUtc)) {
            if (IsNew(memory))
                fresh.emplace_back(memory.bookOrder, int(i));
        } else if (memory.phase != MemoryPhase::Review) {
            stepped.emplace_back(memory.dueUtc, int(i));
        } else {
            due.emplace_back(-double(std::max<qint64>(0, nowUtc - memory.lastReviewUtc)) /
                                 memory.state.stability,
                             int(i));
        }
    }
    std::sort(stepped.begin(), stepped.end());
    std::sort(due.begin(), due.end());
    std::sort(fresh.begin(), fresh.end());
    // The cut comes after sorting, so the earliest-added new words stay.
    fresh.resize(std::min(fresh.size(), size_t(NewWordsLeftToday(now))));
    std::vector<int> queue;
    queue.reserve(stepped.size() + due.size() + fresh.size());
    for (const auto& [time, index] : stepped)
        queue.push_back(index);
    for (const auto& [ratio, index] : due)
        queue.push_back(index);
    for (const auto& [order, index] : fresh)
        queue.push_back(index);
    return queue;
}

std::optional<std::vector<int>> ParseStepMinutes(QStringView text) {
    // Splits on whitespace, ASCII commas and the two other separators in the pattern, dropping
    // empty pieces. "1, 10" gives {1, 10}, while "0 10" or more than MaxSteps pieces give nullopt.
    static const QRegularExpression separators(QStringLiteral("[\\s,，、]+"));
    const QStringList pieces = text.toString().split(separators, Qt::SkipEmptyParts);
    if (pieces.isEmpty() || pieces.size() > MaxSteps)
        return std::nullopt;
    std::vector<int> steps;
    for (const QString& piece : pieces) {
        bool ok = false;
        const int minutes = piece.toInt(&ok);
        if (!ok || minutes < 1 || minutes > MaxStepMinutes)
            return std::nullopt;
        steps.push_back(minutes);
    }
    return steps;
}

// Joined with single spaces, so ParseStepMinutes reads the result back.
QString StepMinutesText(const std::vector<int>& steps) {
    QStringList pieces;
    for (const int minutes : steps)
        pieces << QString::number(minutes);
    return pieces.join(u' ');
}

// Zero or fewer days gives the fixed ten-minute text, and under 30 days gives days. Under a year
// gives months of 30 days, at least 1, else years to one decimal: 45 days is 2 months (1.5 rounds
// up), and 548 days is 1.5 years.
QString IntervalText(int days) {
    if (days <= 0)
        return QStringLiteral("10分钟");
    if (days < 30)
        return QStringLiteral("%1天").arg(days);
    if (days < 365)
        return QStringLiteral("%1个月").arg(std::max(1, int(std::lround(days / 30.0))));
    const double years = std::round(days / 36.5) / 10.0;
    return QStringLiteral("%1年").arg(years);
}

} // namespace lexarion

namespace lexarion {

namespace {

// Under an hour shows whole minutes, at least 1; from 60 up, hours rounded to nearest: 89 minutes
// gives 1 hour, 90 gives 2.
QString MinutesText(qint64 minutes) {
    if (minutes < 60)
        return QStringLiteral("%1分钟").arg(std::max<qint64>(1, minutes));
    return QStringLiteral("%1小时").arg((minutes + 30) / 60);
}

} // namespace

// Rounds up to whole minutes: 61 seconds gives 2 minutes, and 0 gives 0, which MinutesText shows
// as 1.
QString WaitText(qint64 milliseconds) {
    return MinutesText((milliseconds + 59'999) / 60'000);
}

// Known outcomes show their day interval. Step waits round to the nearest minute, so 330000 ms
// (5.5 minutes) shows 6.
QString OutcomeText(const MemoryModel::Outcome& outcome) {
    if (outcome.phase == MemoryPhase::Review)
        return IntervalText(outcome.intervalDays);
    return MinutesText((outcome.stepMilliseconds + 30'000) / 60'000);
}

} // namespace lexarion
