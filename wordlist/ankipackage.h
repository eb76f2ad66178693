#pragma once

// Anki's packages (.apkg, .colpkg): a zip archive holding the collection, an SQLite database, as
// collection.anki2 or collection.anki21 (the older format) or zstd-compressed as
// collection.anki21b (the current one). A note's fields are one text, separated by U+001F, in
// the order of its note type's fields; the texts are HTML.

#include "wordlist/listentry.h"
#include "wordlist/listsource.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

namespace lexarion {

// The notes as rows (a row's line is the note's place, from 1), the fields' text with the HTML
// reduced, the columns named after the fields of the note type of the first note, at most
// MaxSourceColumns fields of a note. The suggested choice is the first, second and third field.
// The collection is unpacked only up to AnkiCollectionLimit of the package's size.
SourceTable ReadAnkiPackage(QByteArrayView bytes, const RowSink& sink = {});

// The most a package of `packageSize` bytes may unpack its collection into: a hundred times the
// package (a collection packs to a fifth or a tenth of its size), but at least 64 MB, where a
// collection of mostly empty pages may pack tighter, and never past MaxZipMemberSize. A member
// that unpacks a thousand times larger is a bomb, not a collection.
qint64 AnkiCollectionLimit(qint64 packageSize);

// One review of a word, a row of Anki's review log.
struct AnkiReview {
    qint64 utcMilliseconds = 0;
    int rating = 0;                 // 1 again, 2 hard, 3 good, 4 easy
    int intervalDays = 0;           // the interval the review gave
    int lastIntervalDays = 0;       // the one before it; 0 for the first review
    qint64 answerMilliseconds = -1; // -1 when not known
};

// A word's memory state as the memory model holds it, handed in by the caller so that the writer
// needs no scheduler of its own. Anki (23.10 and later) keeps the same three numbers of its own
// FSRS in the card's data; the rest becomes the card's scheduling columns.
struct AnkiMemoryState {
    double stability = 0;  // days until recall falls to 90 %
    double difficulty = 0; // 1 to 10
    double desiredRetention = 0.9;
    double decay = 0; // the forgetting curve's decay (FSRS-6's last parameter); 0: not written
    int intervalDays = 0;
    // Days from the day of the export until the word is due; negative when overdue.
    int dueInDays = 0;
    int reviews = 0;
    int lapses = 0;
    // The reviews, oldest first; Anki's FSRS can compute the state again from them.
    QList<AnkiReview> history;
};

struct AnkiExportOptions {
    QString deckName;
    qint64 nowMilliseconds = 0; // the time the ids and the collection's creation are taken from
    // The memory states by the entries' words, exactly as the entries spell them; an entry
    // without one becomes a new card.
    QHash<QString, AnkiMemoryState> memory;
};

// The data column of a reviewed card, as Anki stores its FSRS memory state there: JSON with the
// stability "s", the difficulty "d", the desired retention "dr" (and the decay "decay").
QString AnkiCardData(const AnkiMemoryState& state);

// The global id the export gives a word's note: the same for the word in every list and every
// export (letter case aside), so that Anki updates the note it has rather than adding another,
// and so that the note is known again when its reviews come back.
QString AnkiNoteGuid(const QString& word);

// The reviews done in Anki on the cards of the notes Lexarion's export wrote: notes of the note
// type "Lexarion", or whose global id is the one the export gives their first field's word
// (AnkiNoteGuid); the word is that first field. Only reviews that moved the card's memory count:
// learning, review and relearning, and reviews in a filtered deck that reschedules; the entries
// of a date set by hand, a reset, a rescheduling or a cram without rescheduling are passed over.
// The buttons are read as the collection's scheduler has them (the oldest had three buttons on
// learning cards).
struct AnkiCardReviews {
    QString word;
    QList<AnkiReview> reviews; // oldest first
};
struct AnkiCollectionReviews {
    QList<AnkiCardReviews> cards; // the cards of the export's notes with a review
    int exportNotes = 0;          // the notes of the export in the collection
    int reviews = 0;              // the reviews taken, in all cards
    int notReviews = 0;           // entries passed over as no review of the memory
    int invalid = 0;              // entries with a button or a time that cannot be
    int pastLimit = 0;            // reviews past MaxAnkiReviews, left out
    QString error;                // why the collection could not be read
};
// The most reviews taken from one collection: a learner's decades of daily study; a crafted
// review log of more is read only this far.
inline constexpr int MaxAnkiReviews = 1'000'000;
// A review later than `nowMilliseconds` by more than an hour (a clock ahead) or before Anki
// existed is invalid.
AnkiCollectionReviews ReadAnkiReviews(QByteArrayView bytes, qint64 nowMilliseconds);
// The same from the package at `path`.
AnkiCollectionReviews ReadAnkiReviewsFile(const QString& path, qint64 nowMilliseconds);

// A package in the older format (collection.anki2, which every Anki since 2.1 and the other
// programs that read Anki's packages open): one deck, one note type "Lexarion" with the fields
// 单词, 释义 and 音标 and one card per note. Empty when SQLite or the archive fails.
QByteArray WriteAnkiPackage(const QList<ListEntry>& entries, const AnkiExportOptions& options);

} // namespace lexarion
