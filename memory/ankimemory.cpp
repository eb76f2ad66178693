#include "memory/ankimemory.h"

#include "memory/studylog.h"

#include <QSet>
#include <algorithm>

namespace lexarion {

QHash<QString, AnkiMemoryState>
AnkiMemoryStates(const MemoryModel& model, const QList<ListEntry>& entries, const QDateTime& now) {
    const MemorySettings& settings = model.Settings();
    const int today = StudyDay(now, settings.dayStartHour);
    QHash<QString, AnkiMemoryState> states;
    for (const ListEntry& entry : entries) {
        const WordMemory* memory = model.Find(entry.word);
        // A word deleted from the book is out of the review set until its next review; a new
        // card in Anki says the same.
        if (!memory || !memory->reviewed || memory->removed)
            continue;
        AnkiMemoryState& state = states[entry.word];
        state.stability = memory->state.stability;
        state.difficulty = memory->state.difficulty;
        state.desiredRetention = settings.parameters.desiredRetention;
        state.decay = settings.parameters.w[20];
        // A word on a learning or relearning step goes in as a review card due on the day of
        // its step, with an interval of a day at least (Anki's steps are its own settings).
        state.intervalDays = std::max(1, memory->dueDay - memory->lastReviewDay);
        state.dueInDays = memory->dueDay - today;
        state.reviews = memory->reviews;
        state.lapses = memory->lapses;
    }
    return states;
}

QHash<QString, AnkiMemoryState> AnkiMemoryStatesFromLog(const QString& logPath,
                                                        const MemorySettings& settings,
                                                        const QList<ListEntry>& entries,
                                                        const QDateTime& now) {
    // The log replayed as at log-in (read as a stream), each review's rating and intervals kept
    // for Anki's review log.
    MemoryModel model(settings);
    QHash<QString, QList<AnkiReview>> history;
    const auto apply = [&history](MemoryModel& to, const StudyLogEntry& entry) {
        const int rating = to.ReviewRating(entry);
        const WordMemory* before = rating ? to.Find(entry.word) : nullptr;
        const int lastInterval =
            before && before->reviewed ? before->dueDay - before->lastReviewDay : 0;
        to.Apply(entry);
        if (!rating)
            return;
        const WordMemory* after = to.Find(entry.word);
        if (!after)
            return;
        history[MemoryModel::Key(entry.word)].append(
            AnkiReview{entry.utcMilliseconds, rating, after->dueDay - after->lastReviewDay,
                       lastInterval, entry.answerMilliseconds});
    };
    ForEachStudyLogEntryInFile(logPath, [&](const StudyLogEntry& entry) { apply(model, entry); });
    // Words a review reached out of time order (brought back from Anki) go in as their reviews
    // in time order make them, with their history in that order.
    std::optional<std::vector<StudyLogEntry>> theirs;
    if (model.HasLateReviews() && (theirs = LateWordEntries(model, logPath))) {
        std::ranges::stable_sort(*theirs, {}, &StudyLogEntry::utcMilliseconds);
        for (const QString& key : model.LateWordKeys())
            history.remove(key);
        MemoryModel ordered(settings);
        for (const StudyLogEntry& entry : *theirs)
            apply(ordered, entry);
        model.ReplayInTimeOrder(std::move(*theirs));
    }
    QHash<QString, AnkiMemoryState> states = AnkiMemoryStates(model, entries, now);
    for (auto it = states.begin(); it != states.end(); ++it)
        it->history = history.value(MemoryModel::Key(it.key()));
    return states;
}

AnkiReviewsBack AnkiReviewsToAppend(const AnkiCollectionReviews& anki, const QString& logPath,
                                    const QString& list) {
    struct Known {
        QString word;
        QString list;
        std::vector<qint64> times; // of the word's reviews in the log
    };
    QHash<QString, Known> known;
    for (const AnkiCardReviews& card : anki.cards)
        known.insert(MemoryModel::Key(card.word), {});
    ForEachStudyLogEntryInFile(logPath, [&](const StudyLogEntry& entry) {
        const auto found = known.find(MemoryModel::Key(entry.word));
        if (found == known.end())
            return;
        found->word = entry.word;
        found->list = entry.list;
        if (entry.kind == StudyEventKind::Graded || entry.kind == StudyEventKind::TypedRight ||
            entry.kind == StudyEventKind::TypedWrong || entry.kind == StudyEventKind::GaveUp)
            found->times.push_back(entry.utcMilliseconds);
    });
    for (Known& word : known)
        std::ranges::sort(word.times);
    // A review the export carried may have moved a millisecond or two, where two fell together.
    constexpr qint64 SameReview = 1000;
    AnkiReviewsBack back;
    QSet<QString> words;
    for (const AnkiCardReviews& card : anki.cards) {
        const QString key = MemoryModel::Key(card.word);
        Known& word = known[key];
        for (const AnkiReview& review : card.reviews) {
            const auto near =
                std::ranges::lower_bound(word.times, review.utcMilliseconds - SameReview + 1);
            if (near != word.times.end() && *near < review.utcMilliseconds + SameReview) {
                ++back.alreadyInLog;
                continue;
            }
            StudyLogEntry entry;
            entry.kind = StudyEventKind::Graded;
            entry.rating = review.rating;
            entry.word = word.word.isEmpty() ? card.word : word.word;
            entry.list = word.word.isEmpty() ? list : word.list;
            entry.answerMilliseconds = review.answerMilliseconds;
            entry.utcMilliseconds = review.utcMilliseconds;
            entry.offsetSeconds =
                QDateTime::fromMSecsSinceEpoch(review.utcMilliseconds).offsetFromUtc();
            back.entries.push_back(entry);
            words.insert(key);
        }
    }
    std::ranges::stable_sort(back.entries, {}, &StudyLogEntry::utcMilliseconds);
    back.words = int(words.size());
    return back;
}

QString AnkiReviewsBackText(const AnkiCollectionReviews& anki, const AnkiReviewsBack& back) {
    QString text = QStringLiteral("取回在 Anki 中的复习 %1 次（%2 个单词）。")
                       .arg(back.entries.size())
                       .arg(back.words);
    if (back.alreadyInLog > 0)
        text += QStringLiteral("已在学习记录中的 %1 次没有重复记入。").arg(back.alreadyInLog);
    if (anki.notReviews > 0)
        text += QStringLiteral("%1 条手动改期或不计进度的练习没有计入。").arg(anki.notReviews);
    if (anki.invalid > 0)
        text += QStringLiteral("%1 条复习记录的按钮或时间无效，没有读取。").arg(anki.invalid);
    if (anki.pastLimit > 0)
        text += QStringLiteral("复习记录超过 %1 次，其余 %2 次没有读取。")
                    .arg(MaxAnkiReviews)
                    .arg(anki.pastLimit);
    if (!anki.error.isEmpty())
        text += anki.error;
    return text;
}

} // namespace lexarion
