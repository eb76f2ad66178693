#pragma once

// KVTML 2, the vocabulary format of KDE's trainers (KWordQuiz, Parley): an XML document of
// identifiers (the languages) and entries, each entry a translation per identifier with its
// text and, optionally, its pronunciation.

#include "wordlist/listentry.h"
#include "wordlist/listsource.h"

#include <QByteArray>
#include <QByteArrayView>

namespace lexarion {

// The columns: each identifier's text, then each identifier's pronunciation. The suggested
// choice: the first language's text as the word, the second's as the explanation, the first
// pronunciation given as the pronunciation. A document whose entity references would expand
// past MaxEntityExpansion (a "billion laughs", or one entity referenced a million times) is
// refused whole, before any row is read.
SourceTable ReadKvtml(QByteArrayView bytes, const RowSink& sink = {});

// The most characters the entity references of a document of `size` bytes may expand into: a
// few times the document, and never more than 16 Mi characters. KDE's trainers write no
// entities of their own; the five of XML and character references are not counted.
qint64 MaxEntityExpansion(qint64 size);
// The characters the references to the entities a document declares in its internal subset
// would expand into, counted without expanding them and stopping past `limit` (which is
// returned then, plus one). Also `limit` + 1 for entities that refer to themselves and for
// parameter entities, which no vocabulary file needs and which would hide declarations from
// the count.
qint64 EntityExpansion(QByteArrayView bytes, qint64 limit);
// An English and a Chinese identifier, an entry per word with the pronunciation on the English
// translation.
QByteArray WriteKvtml(const QList<ListEntry>& entries, const QString& title);

} // namespace lexarion
