#pragma once

// The memory model's states of a list's words, as the Anki package's writer takes them: what
// the learner knows goes into Anki as reviewed cards with their scheduling and FSRS state.

#include "memory/memorymodel.h"
#include "wordlist/ankipackage.h"
#include "wordlist/listentry.h"

#include <QDateTime>
#include <QHash>
#include <vector>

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

// The reviews done in Anki (ReadAnkiReviews) that the study log at `logPath` does not hold yet,
// as its Graded lines, oldest first: each at the review's own time, seen by this computer's
// clock. A review is in the log already when the log has a review of the same word within a
// second of it: one the export carried to Anki, or one brought back before. Each line names
// the list the log last saw its word in, else `list`, and spells the word as the log does.
struct AnkiReviewsBack {
    std::vector<StudyLogEntry> entries;
    int alreadyInLog = 0;
    int words = 0; // the words of the entries
};
AnkiReviewsBack AnkiReviewsToAppend(const AnkiCollectionReviews& anki, const QString& logPath,
                                    const QString& list);

// What an import brought back, as the import window and lexarion-lists tell it: "取回在 Anki
// 中的复习 12 次（5 个单词）", with the reviews already in the log and those passed over.
QString AnkiReviewsBackText(const AnkiCollectionReviews& anki, const AnkiReviewsBack& back);

} // namespace lexarion
