#pragma once

// Anki's packages (.apkg, .colpkg): a zip archive holding the collection, an SQLite database, as
// collection.anki2 or collection.anki21 (the older format) or zstd-compressed as
// collection.anki21b (the current one). A note's fields are one text, separated by U+001F, in
// the order of its note type's fields; the texts are HTML.

#include "wordlist/listentry.h"
#include "wordlist/listsource.h"

#include <QByteArray>
#include <QByteArrayView>
#include <functional>
#include <optional>

namespace lexarion {

// The notes as rows (a row's line is the note's place, from 1), the fields' text with the HTML
// reduced, the columns named after the fields of the note type of the first note. The
// suggested choice is the first, second and third field.
SourceTable ReadAnkiPackage(QByteArrayView bytes);

// A card's scheduling as Anki stores it in its cards table (type and queue 0 new, 2 review; due
// a day counted from the collection's creation for a review card, a position for a new one;
// the interval in days, the ease factor in permille).
struct AnkiCardSchedule {
    int type = 0;
    int queue = 0;
    qint64 due = 0;
    int interval = 0;
    int factor = 0;
    int reps = 0;
    int lapses = 0;
};

struct AnkiExportOptions {
    QString deckName;
    qint64 nowMilliseconds = 0; // the time the ids and the collection's creation are taken from
    // The memory state of an entry as Anki's scheduling, given the collection's creation time (in
    // seconds since the epoch); nothing makes it a new card.
    std::function<std::optional<AnkiCardSchedule>(const ListEntry& entry, qint64 creation)>
        schedule;
};

// A package in the older format (collection.anki2, which every Anki since 2.1 and the other
// programs that read Anki's packages open): one deck, one note type "Lexarion" with the fields
// 单词, 释义 and 音标 and one card per note. Empty when SQLite or the archive fails.
QByteArray WriteAnkiPackage(const QList<ListEntry>& entries, const AnkiExportOptions& options);

} // namespace lexarion
