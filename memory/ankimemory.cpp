#include "memory/ankimemory.h"

#include "memory/studylog.h"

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
    ForEachStudyLogEntryInFile(logPath, [&](const StudyLogEntry& entry) {
        const int rating = model.ReviewRating(entry);
        const WordMemory* before = rating ? model.Find(entry.word) : nullptr;
        const int lastInterval =
            before && before->reviewed ? before->dueDay - before->lastReviewDay : 0;
        model.Apply(entry);
        if (!rating)
            return;
        const WordMemory* after = model.Find(entry.word);
        if (!after)
            return;
        history[MemoryModel::Key(entry.word)].append(
            AnkiReview{entry.utcMilliseconds, rating, after->dueDay - after->lastReviewDay,
                       lastInterval, entry.answerMilliseconds});
    });
    QHash<QString, AnkiMemoryState> states = AnkiMemoryStates(model, entries, now);
    for (auto it = states.begin(); it != states.end(); ++it)
        it->history = history.value(MemoryModel::Key(it.key()));
    return states;
}

} // namespace lexarion
