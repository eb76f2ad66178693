#pragma once

// The memory model's states of a list's words, as the Anki package's writer takes them: what
// the learner knows goes into Anki as reviewed cards with their scheduling and FSRS state.

#include "memory/memorymodel.h"
#include "wordlist/ankipackage.h"
#include "wordlist/listentry.h"

#include <QDateTime>
#include <QHash>

namespace lexarion {

// The state of each entry whose word the model has seen reviewed (and not deleted from the
// new-word book since), by the entry's own spelling; days counted from the study day of `now`.
QHash<QString, AnkiMemoryState>
AnkiMemoryStates(const MemoryModel& model, const QList<ListEntry>& entries, const QDateTime& now);

// The same, from the study log at `logPath` replayed with `settings`, with each word's reviews
// for Anki's review log; empty when there is no log.
QHash<QString, AnkiMemoryState> AnkiMemoryStatesFromLog(const QString& logPath,
                                                        const MemorySettings& settings,
                                                        const QList<ListEntry>& entries,
                                                        const QDateTime& now);

} // namespace lexarion
