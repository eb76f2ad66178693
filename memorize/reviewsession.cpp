/*
 * Runs one review session over the words the memory model lists as due. Start copies that queue
 * into cards, and ShowNext picks the card on show from the relearn list or the queue. Grade keeps
 * its grade pending, adds a relearn card on Again and moves on. The pending grade is reported by
 * Commit only at the next Grade or at Finish, which lets Undo restore the queues with nothing yet
 * logged. EntryLine reads a word's list file once and caches that list's entries by word key.
 */
#include "memorize/reviewsession.h"

#include "core/appstate.h"
#include "core/studyevents.h"
#include "memorize/memorymodel.h"
#include "platform/textfile.h"
#include "wordlist/wordentry.h"
#include "wordlist/wordlist.h"

#include <algorithm>

namespace lexarion {

ReviewSession::ReviewSession(AppState& app, const MemoryModel& model) : app_(app), model_(model) {}

void ReviewSession::Start() {
    const QDateTime now = app_.Now();
    // Each due index becomes a card with its word and list; notBeforeUtc stays 0 for queue cards.
    for (const int index : model_.ReviewQueue(now))
        queue_.push_back({model_.At(index).word, model_.At(index).list, 0});
    // Both start at the same moment, so the elapsed time is 0 until the first grade.
    startUtc_ = lastGradeUtc_ = now.toMSecsSinceEpoch();
    ShowNext();
}

QString ReviewSession::Word() const {
    return current_ ? current_->word : QString();
}
QString ReviewSession::List() const {
    return current_ ? current_->list : QString();
}

QString ReviewSession::EntryLine() const {
    if (!current_)
        return QString();
    const QString key = MemoryModel::Key(current_->word);
    auto list = lists_.find(current_->list);
    // A list is cached even when its name is empty or its file cannot be read, so a failed read is
    // not retried for each word.
    if (list == lists_.end()) {
        QHash<QString, QString> lines;
        if (!current_->list.isEmpty()) {
            if (const std::optional<QByteArray> bytes =
                    ReadFileBytes(WordListPathForName(app_, current_->list), FileKind::WordList)
                        .bytes) {
                for (const QString& line : DecodeLines(*bytes).lines) {
                    if (IsEntryLine(line))
                        lines.insert(MemoryModel::Key(EntryWord(line, QString())), line);
                }
            }
        }
        list = lists_.insert(current_->list, lines);
    }
    if (const auto found = list->constFind(key); found != list->cend())
        return *found;
    // When the word's own list has no entry for it, the loaded list is searched from position 1 to
    // Count, comparing word keys.
    for (qint32 i = 1; i <= app_.wordList.Count(); ++i) {
        if (MemoryModel::Key(EntryWord(app_.wordList.Item(i), QString())) == key)
            return app_.wordList.Item(i);
    }
    return QString();
}

QString ReviewSession::Pronounce() const {
    return EntryPronounce(EntryLine(), QString());
}
QString ReviewSession::Explanation() const {
    return EntryExplanation(EntryLine(), QString());
}

// The word on show counts as remaining until it is graded.
int ReviewSession::Remaining() const {
    return int(queue_.size() + relearn_.size()) + (current_ ? 1 : 0);
}

void ReviewSession::ShowNext() {
    const qint64 now = app_.Now().toMSecsSinceEpoch();
    // When several relearn cards share the same earliest time, min_element returns the first one
    // added.
    const auto earliest =
        std::min_element(relearn_.begin(), relearn_.end(), [](const Card& a, const Card& b) {
            return a.notBeforeUtc < b.notBeforeUtc;
        });
    answerShown_ = false;
    shownUtc_ = now;
    // A word to relearn whose time has come goes first; one whose time has not yet come
    // waits for the rest, and comes at the end rather than keep the learner waiting.
    if (earliest != relearn_.end() && (earliest->notBeforeUtc <= now || queue_.empty())) {
        current_ = *earliest;
        currentIsRelearn_ = true;
        relearn_.erase(earliest);
    } else if (!queue_.empty()) {
        current_ = queue_.front();
        currentIsRelearn_ = false;
        queue_.pop_front();
    } else {
        current_.reset();
    }
}

QString ReviewSession::IntervalText(fsrs::Rating rating) const {
    if (!current_)
        return QString();
    // Again needs no model step, because its card comes back within the session.
    if (rating == fsrs::Rating::Again)
        return lexarion::IntervalText(0);
    WordMemory memory;
    if (const WordMemory* known = model_.Find(current_->word))
        memory = *known;
    // The grade not yet reported counts already.
    if (pending_ && MemoryModel::Key(pending_->card.word) == MemoryModel::Key(current_->word)) {
        memory.state = model_.StateAfter(memory, pending_->rating, pending_->time);
        // A word never reviewed before counts its last review day as 0, so the pending grade's
        // study day takes its place.
        memory.lastReviewDay = std::max(memory.reviewed ? memory.lastReviewDay : 0,
                                        StudyDay(pending_->time, model_.Settings().dayStartHour));
        memory.reviewed = true;
    }
    const fsrs::MemoryState after = model_.StateAfter(memory, rating, app_.Now());
    return lexarion::IntervalText(
        fsrs::NextIntervalDays(after.stability, model_.Settings().parameters));
}

void ReviewSession::Grade(fsrs::Rating rating) {
    if (!current_)
        return;
    // The previous grade is reported before this one replaces it, so only the latest grade can be
    // taken back.
    Commit();
    const QDateTime now = app_.Now();
    const qint64 nowUtc = now.toMSecsSinceEpoch();
    const bool first = std::find(reviewed_.begin(), reviewed_.end(),
                                 MemoryModel::Key(current_->word)) == reviewed_.end();
    // The answer time is held at 0 or more, in case the clock goes back between showing and
    // grading.
    Pending pending{
        *current_,         rating, now,          std::max<qint64>(0, nowUtc - shownUtc_),
        currentIsRelearn_, first,  std::nullopt, shownUtc_};
    if (first)
        reviewed_.push_back(MemoryModel::Key(current_->word));
    if (rating == fsrs::Rating::Again) {
        Card again = *current_;
        // With RelearnMinutes at 10, a card graded at t comes back no sooner than t + 600000 ms.
        again.notBeforeUtc = nowUtc + RelearnMinutes * 60'000LL;
        relearn_.push_back(again);
        pending.relearnAdded = again;
    }
    pending_ = std::move(pending);
    lastGradeUtc_ = nowUtc;
    ShowNext();
}

void ReviewSession::Undo() {
    if (!pending_)
        return;
    // The card now on show returns to where it came from: a relearn card to the relearn list, a
    // queue card to the front of the queue.
    if (current_) {
        if (currentIsRelearn_)
            relearn_.push_back(*current_);
        else
            queue_.push_front(*current_);
    }
    if (pending_->relearnAdded) {
        // The added relearn card is found by word and time, because the list may hold other cards
        // for the same word.
        const auto added = std::find_if(relearn_.begin(), relearn_.end(), [&](const Card& c) {
            return c.word == pending_->relearnAdded->word &&
                   c.notBeforeUtc == pending_->relearnAdded->notBeforeUtc;
        });
        if (added != relearn_.end())
            relearn_.erase(added);
    }
    // The key pushed by this grade is the newest one in reviewed_, since only one grade is ever
    // pending.
    if (pending_->firstGrade)
        reviewed_.pop_back();
    current_ = pending_->card;
    currentIsRelearn_ = pending_->wasRelearn;
    // Restoring the earlier show time means the next answer time also counts the time before the
    // undo.
    shownUtc_ = pending_->previousShownUtc;
    answerShown_ = true;
    pending_.reset();
}

void ReviewSession::Commit() {
    if (!pending_)
        return;
    StudyEvent event;
    event.kind = StudyEventKind::Graded;
    event.word = pending_->card.word;
    event.list = pending_->card.list;
    event.time = pending_->time;
    event.rating = int(pending_->rating);
    event.answerMilliseconds = pending_->answerMilliseconds;
    // Cleared before reporting, so the same grade is never reported twice.
    pending_.reset();
    ReportStudyEvent(app_, event);
}

void ReviewSession::Finish() {
    Commit();
}

qint64 ReviewSession::ElapsedMilliseconds() const {
    return lastGradeUtc_ - startUtc_;
}

QString ReviewSession::Summary() const {
    // For example, 125000 ms gives 125 s, shown as 2 分 5 秒.
    const qint64 seconds = ElapsedMilliseconds() / 1000;
    return QStringLiteral("本次复习了 %1 个单词,用时 %2 分 %3 秒")
        .arg(Reviewed())
        .arg(seconds / 60)
        .arg(seconds % 60);
}

} // namespace lexarion
