/*
 * Builds, for each word of the given entries, the memory state an Anki card would carry, from a
 * memory model. Only words the model has reviewed and not removed get a state; each copies
 * stability and difficulty, the settings' retention and decay, and day counts measured against
 * today's study day. The log-based variant first replays the whole study log into a fresh model
 * built from the settings.
 */
#include "memorize/ankimemory.h"

#include "memorize/studylog.h"

namespace lexarion {

QHash<QString, AnkiMemoryState>
AnkiMemoryStates(const MemoryModel& model, const QList<ListEntry>& entries, const QDateTime& now) {
    const MemorySettings& settings = model.Settings();
    // Due offsets count from this study day, whose start is shifted by the settings' day-start
    // hour.
    const int today = StudyDay(now, settings.dayStartHour);
    QHash<QString, AnkiMemoryState> states;
    for (const ListEntry& entry : entries) {
        const WordMemory* memory = model.Find(entry.word);
        // A word deleted from the book is out of the review set until its next review; a new
        // card in Anki says the same.
        if (!memory || !memory->reviewed || memory->removed)
            continue;
        // A word listed twice fills the same entry again with the same values.
        AnkiMemoryState& state = states[entry.word];
        state.stability = memory->state.stability;
        state.difficulty = memory->state.difficulty;
        state.desiredRetention = settings.parameters.desiredRetention;
        state.decay = settings.parameters.w[20];
        // Due day 40 after a review on day 30 gives 10; with today 45, dueInDays is -5, an overdue
        // card.
        state.intervalDays = memory->dueDay - memory->lastReviewDay;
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
    MemoryModel model(settings);
    // Entries are applied in the order the log returns them.
    for (const StudyLogEntry& entry : ReadStudyLog(logPath).entries)
        model.Apply(entry);
    return AnkiMemoryStates(model, entries, now);
}

} // namespace lexarion
