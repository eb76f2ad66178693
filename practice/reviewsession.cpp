/*
 * Runs a review over the memory model. Start sets both clocks and shows the first due word. Each
 * Grade reports a Graded study event, timed from when the card appeared, keeps it for Undo and
 * moves on to whatever word the model offers next. Undo reports an Undone event and puts the
 * graded card back with its answer shown. The word's entry and the interval texts are looked up
 * afresh on each call. They follow the model and the entry finder rather than a cached copy.
 */
#include "practice/reviewsession.h"

#include "core/appstate.h"
#include "core/studyevents.h"
#include "memory/memorymodel.h"
#include "memory/studymemory.h"
#include "wordlist/wordentry.h"

#include <QTimeZone>
#include <algorithm>

namespace lexarion {

namespace {

// Indexed by rating minus one, from 忘记 (1) to 简单 (4), the same order as the model's outcomes.
constexpr std::array<QStringView, 4> GradeNames = {u"忘记", u"困难", u"良好", u"简单"};

} // namespace

ReviewSession::ReviewSession(AppState& app, const MemoryModel& model,
                             DictionaryEntryFinder dictionary)
    : app_(app), model_(model), entries_(app, std::move(dictionary)) {}

void ReviewSession::Start() {
    // Both clocks start together, so ElapsedMilliseconds is 0 until the first grade.
    startUtc_ = lastGradeUtc_ = app_.Now().toMSecsSinceEpoch();
    ShowNext();
}

void ReviewSession::Refresh() {
    if (!current_)
        ShowNext();
}

QString ReviewSession::Word() const {
    return current_ ? current_->word : QString();
}
QString ReviewSession::List() const {
    return current_ ? current_->list : QString();
}

QString ReviewSession::EntryLine() const {
    return current_ ? entries_.Line(current_->word, current_->list) : QString();
}

QString ReviewSession::Pronounce() const {
    return EntryPronounce(EntryLine(), QString());
}

QString ReviewSession::Explanation() const {
    const QString line = EntryLine();
    return line.isEmpty() ? ReviewNoEntry.toString() : EntryExplanation(line, QString());
}

int ReviewSession::Remaining() const {
    return int(model_.ReviewQueue(app_.Now()).size());
}

void ReviewSession::ShowNext() {
    const QDateTime now = app_.Now();
    answerShown_ = false;
    shownUtc_ = now.toMSecsSinceEpoch();
    // Reset first so that, when the model offers no word, the session reads as finished.
    current_.reset();
    if (const std::optional<int> next = model_.NextReviewWord(now))
        current_ = Card{model_.At(*next).word, model_.At(*next).list};
}

QString ReviewSession::IntervalText(fsrs::Rating rating) const {
    if (!current_)
        return QString();
    // A word the model does not know yet is priced as a default WordMemory.
    WordMemory memory;
    if (const WordMemory* known = model_.Find(current_->word))
        memory = *known;
    return OutcomeText(model_.Outcomes(memory, app_.Now())[size_t(int(rating) - 1)]);
}

QString ReviewSession::SameIntervalNote() const {
    if (!current_)
        return QString();
    QStringList texts;
    for (int i = 1; i <= 4; ++i)
        texts << IntervalText(fsrs::Rating(i));
    // The note is made for the first grade whose text some later grade shares. That grade's name
    // is gathered with every later grade's that matches it. With texts 1分钟, 10分钟, 10分钟, 3天, the
    // grade i=0 has no match, and i=1 gives "困难和良好都是10分钟后：…".
    for (int i = 0; i < 4; ++i) {
        QStringList names;
        for (int j = i; j < 4; ++j) {
            if (texts[j] == texts[i])
                names << GradeNames[size_t(j)].toString();
        }
        if (names.size() < 2)
            continue;
        const QString last = names.takeLast();
        // Three names join as "忘记、困难和良好".
        const QString which = names.join(u'、') + QStringLiteral("和") + last;
        const WordMemory* memory = model_.Find(current_->word);
        const int today = StudyDay(app_.Now(), model_.Settings().dayStartHour);
        // A new word starts short; reviewed already today, the memory hardly grows; a word still
        // weak grows slowly.
        const QString why = !memory || !memory->reviewed ? QStringLiteral("新词先从短间隔开始")
                            : memory->lastReviewDay >= today
                                ? QStringLiteral("今天已复习过，记忆不会再加长")
                                : QStringLiteral("这个单词还记得不牢，间隔增长得慢");
        return QStringLiteral("%1都是%2后：%3。").arg(which, texts[i], why);
    }
    return QString();
}

void ReviewSession::Grade(fsrs::Rating rating) {
    if (!current_)
        return;
    const QDateTime now = app_.Now();
    const qint64 nowUtc = now.toMSecsSinceEpoch();
    const QString key = MemoryModel::Key(current_->word);
    // reviewed_ holds each word once, however often it is graded (a relearned word comes back).
    // `first` records whether this grade added it, so Undo removes exactly that key.
    const bool first = std::find(reviewed_.begin(), reviewed_.end(), key) == reviewed_.end();
    if (first)
        reviewed_.push_back(key);
    last_ = LastGrade{*current_, rating, first, shownUtc_};
    lastGradeUtc_ = nowUtc;
    StudyEvent event;
    event.kind = StudyEventKind::Graded;
    event.word = current_->word;
    event.list = current_->list;
    event.time = now;
    event.rating = int(rating);
    // Clamped so that a clock set back gives no negative answer time.
    event.answerMilliseconds = std::max<qint64>(0, nowUtc - shownUtc_);
    ReportStudyEvent(app_, event);
    ShowNext();
}

void ReviewSession::Undo() {
    if (!last_)
        return;
    StudyEvent event;
    event.kind = StudyEventKind::Undone;
    event.word = last_->card.word;
    event.list = last_->card.list;
    event.rating = int(last_->rating);
    ReportStudyEvent(app_, event);
    // Only the latest grade can be undone, and last_ is cleared afterwards. So a key this grade
    // added is still the last one in reviewed_.
    if (last_->firstGrade)
        reviewed_.pop_back();
    current_ = last_->card;
    // The original appearance time comes back, so a regrade is timed from when the card was first
    // shown.
    shownUtc_ = last_->shownUtc;
    answerShown_ = true;
    last_.reset();
}

qint64 ReviewSession::ElapsedMilliseconds() const {
    return lastGradeUtc_ - startUtc_;
}

QString ReviewSession::Summary() const {
    // Whole seconds: 725000 ms gives 725 s, which is "12 分 5 秒".
    const qint64 seconds = ElapsedMilliseconds() / 1000;
    return QStringLiteral("本次复习了 %1 个单词，用时 %2 分 %3 秒。")
        .arg(Reviewed())
        .arg(seconds / 60)
        .arg(seconds % 60);
}

QString ReviewSession::NextText() const {
    const QString next = NextDueText(model_, app_.Now());
    // The full stop goes only on a non-empty text, so "none due" stays empty.
    return next.isEmpty() ? next : next + u'。';
}

std::optional<QDateTime> ReviewSession::NextStepDue() const {
    const QDateTime now = app_.Now();
    if (const std::optional<MemoryModel::Coming> coming = model_.NextOnStep(now))
        return QDateTime::fromMSecsSinceEpoch(coming->utc, now.timeZone());
    return std::nullopt;
}

} // namespace lexarion
