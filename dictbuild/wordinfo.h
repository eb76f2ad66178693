#pragma once

// The lines of Dicts/All_info.idx (format in dictionary/lookupinfo.h): each word's own inflected
// forms, the base words of an inflected form, the exam tags, Collins stars, Oxford mark and
// frequency rank, and the common phrases that hold the word.

#include "dictbuild/dictionarybuilder.h"

#include <QByteArrayView>
#include <QStringList>
#include <vector>

namespace lexarion::dictbuild {

// One group of the source's lemma list (lemma.en.txt: "go/227247 -> going,went,gone,goes").
struct LemmaGroup {
    QString base;
    QStringList forms;
};

// The groups of the lemma list; comment lines (";") and lines without "->" are skipped.
std::vector<LemmaGroup> ParseLemmaList(QByteArrayView text);

// At most this many phrases are listed under a word.
inline constexpr int PhrasesPerWord = 12;

// The lines, sorted by the word under CompareWords. A form's base words come from the exchange
// data: the base word's list of its forms and the form's own "0:" entry (the latter first, as the
// source's choice among several: "better" is good's comparative before well's); then, for a
// form the exchange data does not relate, from the lemma list when the form shares its first
// letter with the base word or the base word is a verb (the list also relates pronouns, "they"
// to "it"). Only base words
// that are headwords are given. The phrases of a word are the kept phrases that hold it as one
// of their words, most frequent first. `meant` gives, per entry, the position of the word a
// misspelt headword means (MisspeltWords), -1 for the others; it may be empty.
QStringList WordInfoLines(const std::vector<LookupEntry>& entries,
                          const std::vector<LemmaGroup>& lemmas,
                          const std::vector<qint32>& meant = {});

} // namespace lexarion::dictbuild
