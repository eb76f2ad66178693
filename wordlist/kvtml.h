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
// pronunciation given as the pronunciation.
SourceTable ReadKvtml(QByteArrayView bytes);
// An English and a Chinese identifier, an entry per word with the pronunciation on the English
// translation.
QByteArray WriteKvtml(const QList<ListEntry>& entries, const QString& title);

} // namespace lexarion
