/*
 * Runs the daily session: it picks the next card from words whose learning step has come, known
 * words due today and new words of the loaded list, makes a question for it, grades the learner's
 * answers and reports each grade as a study event. A caller calls Next for a card; a new word is
 * first shown, and the following call to Next turns it into a question. Answer, DontKnow, Hint and
 * Slip act on the current card through per-question state that StartQuestion resets. Finish
 * records the outcome in the counters and key sets that Choose, Progress and Summary read; the
 * memory model is only read here.
 */
#include "practice/dailysession.h"

#include "core/studyevents.h"
#include "memory/memorymodel.h"
#include "wordlist/wordentry.h"
#include "wordlist/wordlist.h"

#include <QTimeZone>
#include <algorithm>
#include <cmath>

namespace lexarion {

namespace {

// The cards a new word still takes: shown, asked, and asked after each of its two steps.
constexpr int CardsPerNewWord = 4;
// The time a card takes before any is answered, and the bounds of the measured one; a card
// takes the answer and a look at the entry after it.
constexpr double DefaultSecondsPerCard = 8.0;
// Progress adds this to the mean answer time: answers averaging 5 s give 7 s per card, then kept
// between the minimum and maximum below.
constexpr double ReadingSeconds = 2.0;
constexpr double MinimumSecondsPerCard = 4.0;
constexpr double MaximumSecondsPerCard = 30.0;

// Stabilities (days) from which the questions get harder.
constexpr double WordFromStability = 2.0;
constexpr double ListeningFromStability = 7.0;
constexpr double SpellingFromStability = 21.0;
// KindFor compares a review word's stability with these: at 30 days it is asked 拼写 (or 例句填空 on a
// sentence turn), and from 60 days 听写.
constexpr double DictationFromStability = 60.0;

// List positions run from 1 to Count; these lines feed a list-only QuizWords when no word source
// was given.
QStringList ListLines(const AppState& app) {
    QStringList lines;
    for (qint32 i = 1; i <= app.wordList.Count(); ++i)
        lines.append(app.wordList.Item(i));
    return lines;
}

// A word left on a step on an earlier day (the session closed before it came back) is one of
// the day's reviews, as the console counts it; a word on a step since today is still being
// learnt or relearnt within the day.
bool CarriedOver(const WordMemory& memory, int today) {
    // A learning word due on day 9 counts as carried over when today is day 10; one due on day 10
    // does not.
    return memory.phase != MemoryPhase::Review && memory.dueDay < today;
}

} // namespace

struct DailySession::Reviews {
    // Words whose step has come, the earliest first.
    std::vector<int> stepped;
    // Known words due today, the least likely to be recalled first.
    std::vector<int> due;
    // Those of `stepped` last seen on an earlier day.
    int carriedOver = 0;
};

// For example "新词 3/10 · 复习 12/40 · 约 15 分钟".
QString DailyProgress::Text() const {
    return QStringLiteral("新词 %1/%2 · 复习 %3/%4 · 约 %5 分钟")
        .arg(newDone)
        .arg(newLimit)
        .arg(reviewsDone)
        .arg(reviewsTotal)
        .arg(minutesLeft);
}

QString DailySummary::Text() const {
    // Truncated to whole seconds: 125,900 ms shows as 2 分 5 秒.
    const qint64 seconds = milliseconds / 1000;
    const QString done = QStringLiteral("答对 %1 个，答错 %2 个，用时 %3 分 %4 秒。")
                             .arg(right)
                             .arg(wrong)
                             .arg(seconds / 60)
                             .arg(seconds % 60);
    return done + (dueTomorrow > 0 ? QStringLiteral("明天有 %1 个单词要复习。").arg(dueTomorrow)
                                   : QStringLiteral("明天没有要复习的单词。"));
}

// A null or sourceless `words` is replaced by a QuizWords over the current list's lines; maker_
// and entries_ are given words_, so they use that replacement, and entries_ looks words up by
// their dictionary line.
DailySession::DailySession(AppState& app, const MemoryModel& model,
                           std::shared_ptr<const QuizWords> words, quint32 seed,
                           SentenceFinder sentences)
    : app_(app), model_(model),
      words_(words && words->HasSource() ? std::move(words)
                                         : std::make_shared<QuizWords>(nullptr, ListLines(app))),
      maker_(words_, std::move(sentences)),
      entries_(app, [words = words_](const QString& word) { return words->DictionaryLine(word); }),
      random_(seed) {}

// Memories never reviewed or removed are skipped. Words on a step whose due time has passed are
// sorted by that time. Review words due by today are sorted by the negated ratio of elapsed time
// to stability, so 10 days at stability 5 (ratio 2) comes before 3 days at stability 6 (ratio
// 0.5).
DailySession::Reviews DailySession::DueReviews(const QDateTime& now) const {
    const int today = StudyDay(now, model_.Settings().dayStartHour);
    const qint64 nowUtc = now.toMSecsSinceEpoch();
    std::vector<std::pair<qint64, int>> stepped;
    std::vector<std::pair<double, int>> due;
    Reviews reviews;
    for (int i = 0; i < model_.Size(); ++i) {
        const WordMemory& memory = model_.At(i);
        if (!memory.reviewed || memory.removed)
            continue;
        if (memory.phase != MemoryPhase::Review) {
            if (memory.dueUtc <= nowUtc) {
                stepped.emplace_back(memory.dueUtc, i);
                reviews.carriedOver += CarriedOver(memory, today);
            }
        } else if (memory.dueDay <= today) {
            // The chance of recall falls as the elapsed time over the stability grows.
            due.emplace_back(-double(std::max<qint64>(0, nowUtc - memory.lastReviewUtc)) /
                                 memory.state.stability,
                             i);
        }
    }
    std::sort(stepped.begin(), stepped.end());
    std::sort(due.begin(), due.end());
    for (const auto& [time, index] : stepped)
        reviews.stepped.push_back(index);
    for (const auto& [ratio, index] : due)
        reviews.due.push_back(index);
    return reviews;
}

// Counts every reviewed memory first reviewed today, removed ones included.
int DailySession::NewStartedToday(const QDateTime& now) const {
    const int today = StudyDay(now, model_.Settings().dayStartHour);
    int started = 0;
    for (int i = 0; i < model_.Size(); ++i)
        started += model_.At(i).reviewed && model_.At(i).firstReviewDay == today;
    return started;
}

// Returns 1-based list positions in list order, skipping lines that are not entries, empty or
// repeated keys and words already reviewed, and stops once `limit` are found.
std::vector<int> DailySession::NewWordPositions(int limit) const {
    std::vector<int> positions;
    QSet<QString> seen;
    for (qint32 i = 1; i <= app_.wordList.Count() && int(positions.size()) < limit; ++i) {
        const QString line = app_.wordList.Item(i);
        if (!IsEntryLine(line))
            continue;
        const QString key = MemoryModel::Key(EntryWord(line, QString()));
        if (key.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        const WordMemory* memory = model_.Find(key);
        if (memory && memory->reviewed)
            continue;
        positions.push_back(i);
    }
    return positions;
}

// Never below zero: 20 new words a day with 23 already started today gives 0.
int DailySession::NewLimit(const QDateTime& now) const {
    return std::max(0, model_.Settings().newWordsPerDay - NewStartedToday(now));
}

// Stepped words come first: the earliest whose key is not the current card's, or the current word
// itself when it is the only one. A new word is taken when its done share trails the reviews': 2
// of 10 new (0.2) against 6 of 20 reviews (0.3) takes a new word. A new word gives Choice{-1,
// position}, a memory Choice{index, 0}.
std::optional<DailySession::Choice> DailySession::Choose(const QDateTime& now) const {
    const Reviews reviews = DueReviews(now);
    // The word just answered waits while another has come due.
    for (const int index : reviews.stepped) {
        if (MemoryModel::Key(model_.At(index).word) != currentKey_ || reviews.stepped.size() == 1)
            return Choice{index, 0};
    }
    const std::vector<int> fresh = NewWordPositions(NewLimit(now));
    const int reviewsDone = int(reviewed_.size());
    const int reviewsLeft = int(reviews.due.size());
    const int newDone = int(started_.size());
    const int newLeft = int(fresh.size());
    // New words go in while their share done is behind the reviews', so both end together.
    const bool takeNew =
        newLeft > 0 &&
        (reviewsLeft == 0 || double(newDone) / double(newDone + newLeft) <
                                 double(reviewsDone) / double(reviewsDone + reviewsLeft));
    if (takeNew)
        return Choice{-1, fresh.front()};
    if (reviewsLeft > 0)
        return Choice{reviews.due.front(), 0};
    return std::nullopt;
}

// Without an entry line the word is kept as given, trimmed.
DailyEntry DailySession::EntryOf(const QString& word, const QString& list) const {
    const QString line = entries_.Line(word, list);
    DailyEntry entry;
    entry.word = line.isEmpty() ? word.trimmed() : EntryWord(line, word.trimmed());
    entry.list = list;
    entry.pronounce = EntryPronounce(line, QString());
    entry.explanation = EntryExplanation(line, QString());
    return entry;
}

// Unknown, unreviewed and relearning words get 看词选义; learning words get it at step 0 and 看义选词
// after. A review word of stability 10 falls between 7 and 21 and gets 听音辨词.
QuestionKind DailySession::KindFor(const WordMemory* memory, bool sentence) const {
    if (!memory || !memory->reviewed || memory->phase == MemoryPhase::Relearning)
        return QuestionKind::Meaning;
    if (memory->phase == MemoryPhase::Learning)
        return memory->step == 0 ? QuestionKind::Meaning : QuestionKind::Word;
    const double s = memory->state.stability;
    if (s < WordFromStability)
        return QuestionKind::Meaning;
    if (s < ListeningFromStability)
        return QuestionKind::Word;
    if (s < SpellingFromStability)
        return QuestionKind::Listening;
    if (sentence)
        return QuestionKind::Sentence;
    return s < DictationFromStability ? QuestionKind::Spelling : QuestionKind::Dictation;
}

// The sentence turn falls on odd review counts, so past the spelling threshold 例句填空 takes turns
// with spelling or dictation. The bare dictation at the end is used only when no kind could be
// made.
DailyQuestion DailySession::MakeQuestion(const DailyEntry& entry, const WordMemory* memory) {
    const bool sentenceTurn =
        maker_.HasSentences() && memory && memory->reviewed && memory->reviews % 2 == 1;
    const QuizWord answer{entry.word, entry.explanation, 0};
    // A kind that cannot be asked of the word (too few wrong options, no sentence) gives way
    // to spelling, which needs only the meaning, and that to dictation, which needs nothing.
    for (const QuestionKind kind :
         {KindFor(memory, sentenceTurn), QuestionKind::Spelling, QuestionKind::Dictation}) {
        if (std::optional<DailyQuestion> question = maker_.Make(kind, answer, random_))
            return *question;
    }
    DailyQuestion dictation;
    dictation.kind = QuestionKind::Dictation;
    dictation.word = entry.word;
    dictation.speak = true;
    return dictation;
}

// Called whenever a new question becomes current; without it a previous question's finished_,
// wrong try or hint would carry over into the grading of the next.
void DailySession::StartQuestion() {
    finished_ = false;
    wrongTries_ = 0;
    hinted_ = gaveUp_ = slipped_ = false;
    grade_.reset();
    hint_ = {};
    lastAnswer_ = {};
}

// The first call fixes the session's start time, from which Summary measures the time spent.
std::optional<DailyCard> DailySession::Next(const QDateTime& now) {
    if (startUtc_ == 0)
        startUtc_ = lastAnswerUtc_ = now.toMSecsSinceEpoch();
    // An unanswered question without a wrong try is returned unchanged, so calling Next again does
    // not skip or redraw it.
    if (current_ && current_->stage == DailyCard::Stage::Ask && !finished_ && wrongTries_ == 0)
        return current_;
    if (current_ && current_->stage == DailyCard::Stage::Show) {
        // The new word shown is asked now.
        current_->stage = DailyCard::Stage::Ask;
        current_->question = MakeQuestion(current_->entry, model_.Find(current_->entry.word));
        current_->speak = current_->question.speak;
        StartQuestion();
        return current_;
    }
    // No Report here: the 忘记 was already written at the wrong try.
    if (current_ && !finished_ && wrongTries_ > 0) {
        // A wrong typed try left for the next card: it stays 忘记.
        Finish(false, fsrs::Rating::Again, true);
    }
    const std::optional<Choice> choice = Choose(now);
    StartQuestion();
    if (!choice) {
        current_.reset();
        currentKey_.clear();
        currentIsReview_ = false;
        return std::nullopt;
    }
    DailyCard card;
    if (choice->memoryIndex >= 0) {
        const WordMemory& memory = model_.At(choice->memoryIndex);
        card.entry = EntryOf(memory.word, memory.list);
        card.stage = DailyCard::Stage::Ask;
        card.question = MakeQuestion(card.entry, &memory);
        card.speak = card.question.speak;
        // Only a card counted as a review adds its key to reviewed_ in Finish, which Choose and
        // Progress read as reviews done.
        currentIsReview_ = memory.phase == MemoryPhase::Review ||
                           CarriedOver(memory, StudyDay(now, model_.Settings().dayStartHour));
    } else {
        const QString line = app_.wordList.Item(choice->listPosition);
        card.entry.word = EntryWord(line, QString());
        card.entry.list = LoadedListName(app_);
        card.entry.pronounce = EntryPronounce(line, QString());
        card.entry.explanation = EntryExplanation(line, QString());
        card.stage = DailyCard::Stage::Show;
        card.isNew = true;
        card.speak = true;
        // The word counts as started from its showing, which Choose reads as new words done.
        started_.insert(MemoryModel::Key(card.entry.word));
        currentIsReview_ = false;
    }
    currentKey_ = MemoryModel::Key(card.entry.word);
    current_ = card;
    return current_;
}

// A negative time (none measured) is never fast; for typed answers the limit grows by
// FastTypingPerLetter for each character of the word.
bool DailySession::IsFast(qint64 milliseconds) const {
    if (milliseconds < 0 || !current_)
        return false;
    if (current_->question.Typed())
        return milliseconds <=
               FastTypingMilliseconds + FastTypingPerLetter * current_->question.word.size();
    return milliseconds <= FastChoiceMilliseconds;
}

// Negative times are written as -1; lastAnswerUtc_ ends the time span Summary shows.
void DailySession::Report(fsrs::Rating rating, qint64 milliseconds) {
    StudyEvent event;
    event.kind = StudyEventKind::Graded;
    event.word = current_->entry.word;
    event.list = current_->entry.list;
    event.rating = int(rating);
    event.answerMilliseconds = milliseconds < 0 ? -1 : milliseconds;
    ReportStudyEvent(app_, event);
    lastAnswerUtc_ = app_.Now().toMSecsSinceEpoch();
}

void DailySession::ReportUndo(fsrs::Rating rating) {
    StudyEvent event;
    event.kind = StudyEventKind::Undone;
    event.word = current_->entry.word;
    event.list = current_->entry.list;
    event.rating = int(rating);
    ReportStudyEvent(app_, event);
}

// Counts the answer once, right or wrong, and keeps the key in answered_ and, for a review, in
// reviewed_.
DailyAnswer DailySession::Finish(bool right, fsrs::Rating grade, bool showEntry) {
    finished_ = true;
    grade_ = grade;
    ++(right ? right_ : wrong_);
    answered_.insert(currentKey_);
    if (currentIsReview_)
        reviewed_.insert(currentKey_);
    lastAnswer_ = DailyAnswer{right, grade, true, false, showEntry};
    return lastAnswer_;
}

// Ignored unless a choice question is being asked; after the answer, calling again returns the
// same result without counting it twice. A right choice is Hard after a hint, Easy when fast,
// otherwise Good. A wrong one is reported as 忘记 and finished at once; wrongTries_ lets Slip take
// it back.
DailyAnswer DailySession::Answer(int option, qint64 milliseconds) {
    if (!current_ || current_->stage != DailyCard::Stage::Ask || current_->question.Typed())
        return {};
    if (finished_)
        return lastAnswer_;
    ++answers_;
    answerMilliseconds_ += std::max<qint64>(0, milliseconds);
    if (option == current_->question.answer) {
        const fsrs::Rating grade = hinted_                ? fsrs::Rating::Hard
                                   : IsFast(milliseconds) ? fsrs::Rating::Easy
                                                          : fsrs::Rating::Good;
        Report(grade, milliseconds);
        return Finish(true, grade, false);
    }
    Report(fsrs::Rating::Again, milliseconds);
    wrongTries_ = 1;
    return Finish(false, fsrs::Rating::Again, true);
}

// A typed answer gets two tries: the first wrong one is reported but leaves the question open; a
// right second try undoes that 忘记 and reports Hard; a wrong second one finishes without a second
// report.
DailyAnswer DailySession::Answer(const QString& typed, qint64 milliseconds) {
    if (!current_ || current_->stage != DailyCard::Stage::Ask || !current_->question.Typed())
        return {};
    if (finished_)
        return lastAnswer_;
    ++answers_;
    answerMilliseconds_ += std::max<qint64>(0, milliseconds);
    if (current_->question.IsRightTyped(typed)) {
        if (wrongTries_ > 0) {
            // Right at the second try: the 忘记 of the first is taken back.
            ReportUndo(fsrs::Rating::Again);
            Report(fsrs::Rating::Hard, milliseconds);
            return Finish(true, fsrs::Rating::Hard, false);
        }
        const fsrs::Rating grade = hinted_                ? fsrs::Rating::Hard
                                   : IsFast(milliseconds) ? fsrs::Rating::Easy
                                                          : fsrs::Rating::Good;
        Report(grade, milliseconds);
        return Finish(true, grade, false);
    }
    if (wrongTries_ == 0) {
        // Written at once, so that closing now keeps it; a right second try takes it back.
        Report(fsrs::Rating::Again, milliseconds);
        wrongTries_ = 1;
        grade_ = fsrs::Rating::Again;
        lastAnswer_ = DailyAnswer{false, std::nullopt, false, true, false};
        return lastAnswer_;
    }
    wrongTries_ = 2;
    return Finish(false, fsrs::Rating::Again, true);
}

// Reports 忘记 only when no wrong try has reported it already; gaveUp_ keeps Slip from turning it
// right.
DailyAnswer DailySession::DontKnow() {
    if (!current_ || current_->stage != DailyCard::Stage::Ask)
        return {};
    if (finished_)
        return lastAnswer_;
    if (wrongTries_ == 0)
        Report(fsrs::Rating::Again, -1);
    gaveUp_ = true;
    return Finish(false, fsrs::Rating::Again, true);
}

// A second call returns the same hint. A typed word keeps its first character and every later
// letter becomes "_", so "give up" shows "g___ __"; a choice loses two of its wrong options, drawn
// at random and kept in option order. A hinted right answer is graded Hard.
DailyHint DailySession::Hint() {
    if (!current_ || current_->stage != DailyCard::Stage::Ask || finished_)
        return {};
    if (hinted_)
        return hint_;
    hinted_ = true;
    const DailyQuestion& question = current_->question;
    if (question.Typed()) {
        QString text = question.word;
        for (qsizetype i = 1; i < text.size(); ++i) {
            if (text[i].isLetter())
                text[i] = u'_';
        }
        hint_.text = text;
    } else {
        std::vector<int> wrong;
        for (int i = 0; i < int(question.options.size()); ++i) {
            if (i != question.answer)
                wrong.push_back(i);
        }
        std::shuffle(wrong.begin(), wrong.end(), random_);
        wrong.resize(std::min<size_t>(2, wrong.size()));
        std::sort(wrong.begin(), wrong.end());
        hint_.removedOptions = wrong;
    }
    return hint_;
}

// Only after a wrong try at the current question, not after giving up, and once per question.
bool DailySession::CanSlip() const {
    return current_ && current_->stage == DailyCard::Stage::Ask && wrongTries_ > 0 && !gaveUp_ &&
           !slipped_;
}

// Replaces the reported 忘记 with Good without an answer time. A finished question moves one count
// from wrong to right; an open typed question after one wrong try is finished as right.
std::optional<fsrs::Rating> DailySession::Slip() {
    if (!CanSlip())
        return std::nullopt;
    ReportUndo(fsrs::Rating::Again);
    Report(fsrs::Rating::Good, -1);
    slipped_ = true;
    if (finished_) {
        // The answer counted wrong counts right now.
        --wrong_;
        ++right_;
        finished_ = true;
        grade_ = fsrs::Rating::Good;
        lastAnswer_ = DailyAnswer{true, fsrs::Rating::Good, true, false, false};
    } else {
        Finish(true, fsrs::Rating::Good, false);
    }
    return fsrs::Rating::Good;
}

// The time, in the zone of `now`, when the next word on a step comes due.
std::optional<QDateTime> DailySession::NextStepDue(const QDateTime& now) const {
    if (const std::optional<MemoryModel::Coming> coming = model_.NextOnStep(now))
        return QDateTime::fromMSecsSinceEpoch(coming->utc, now.timeZone());
    return std::nullopt;
}

// Not while a card is shown or its question unanswered; otherwise only when nothing can be chosen
// and no word is still waiting on a step.
bool DailySession::Finished(const QDateTime& now) const {
    if (current_ && (current_->stage == DailyCard::Stage::Show || !finished_))
        return false;
    return !Choose(now) && !model_.NextOnStep(now);
}

// Carried-over words join the review total beside the due ones. The time counts four cards per new
// word left, one per due review and one per word on a step: 3, 10 and 2 give 24 cards, which at 8
// s a card is 192 s, rounded up to 4 minutes.
DailyProgress DailySession::Progress(const QDateTime& now) const {
    const Reviews reviews = DueReviews(now);
    DailyProgress progress;
    progress.newDone = NewStartedToday(now);
    const int newLeft = int(NewWordPositions(NewLimit(now)).size());
    progress.newLimit = progress.newDone + newLeft;
    progress.reviewsDone = int(reviewed_.size());
    progress.reviewsTotal = progress.reviewsDone + int(reviews.due.size()) + reviews.carriedOver;
    // Every word still on a step is asked at least once more.
    int onSteps = 0;
    for (int i = 0; i < model_.Size(); ++i) {
        const WordMemory& memory = model_.At(i);
        onSteps += memory.reviewed && !memory.removed && memory.phase != MemoryPhase::Review;
    }
    const int cards = newLeft * CardsPerNewWord + int(reviews.due.size()) + onSteps;
    const double perCard =
        answers_ > 0 ? std::clamp(double(answerMilliseconds_) / answers_ / 1000.0 + ReadingSeconds,
                                  MinimumSecondsPerCard, MaximumSecondsPerCard)
                     : DefaultSecondsPerCard;
    progress.minutesLeft = int(std::ceil(cards * perCard / 60.0));
    return progress;
}

// The time runs from the first Next to the last reported answer; tomorrow's count is taken at the
// start of the next study day.
DailySummary DailySession::Summary(const QDateTime& now) const {
    DailySummary summary;
    summary.right = right_;
    // A wrong typed try not tried again is in the log as 忘记.
    summary.wrong = wrong_ + (current_ && !finished_ && wrongTries_ > 0 ? 1 : 0);
    summary.milliseconds = std::max<qint64>(0, lastAnswerUtc_ - startUtc_);
    summary.dueTomorrow = model_.DueCount(model_.NextDayStart(now));
    return summary;
}

} // namespace lexarion
