#pragma once

// WordNet 3.0's database files as the converter reads them: the synsets of data.noun, data.verb,
// data.adj and data.adv (their words, the example quotes of their glosses and the antonym
// pointers), the senses of each word in index.noun…index.adv, and the tagged counts of the
// senses in cntlist.rev, by which a word's senses are put in order of frequency.

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace lexarion::dictbuild {

// The parts of speech in the order of the files; an adjective satellite is an adjective.
enum class WordNetPos : quint8 { Noun, Verb, Adjective, Adverb };
inline constexpr int WordNetPosCount = 4;

struct WordNetSynset {
    WordNetPos pos = WordNetPos::Noun;
    QStringList words; // as written, "_" turned into a space, adjective markers "(p)" taken off
    // An antonym pointer: from the synset's word `from` (0-based) to the word `to` of the
    // synset `target` (an index into WordNet::synsets).
    struct Antonym {
        int from = 0;
        qint32 target = -1;
        int to = 0;
    };
    std::vector<Antonym> antonyms;
    QStringList examples; // the quoted examples of the gloss, in their order
};

struct WordNetSense {
    qint32 synset = -1; // index into WordNet::synsets
    int tagCount = 0;   // how often the sense was tagged in the sense-tagged texts
};

struct WordNet {
    std::vector<WordNetSynset> synsets;
    // A word's senses (the word in lower case, words of a compound joined by a space), most
    // frequent first: by tagged count, then by their order in the index files (which lists a
    // part of speech's senses by frequency), a sense of each part of speech in turn.
    QHash<QString, std::vector<WordNetSense>> senses;

    const std::vector<WordNetSense>* SensesOf(const QString& word) const;
};

// The files' texts, as read from the folder.
struct WordNetTexts {
    QByteArray data[WordNetPosCount];  // data.noun, data.verb, data.adj, data.adv
    QByteArray index[WordNetPosCount]; // index.noun…
    QByteArray counts;                 // cntlist.rev; may be empty
};

// The quoted examples of a gloss ("definition; \"example one\"; \"example two\""), their text
// between the quotes trimmed.
QStringList GlossExamples(QStringView gloss);

// Reads the database. Lines that are not understood (the licence at the head of each file among
// them) are passed over; a pointer to a synset that is not there is dropped.
WordNet ParseWordNet(const WordNetTexts& texts);

// Reads the files from `folder`. False, with `error` set, when one of the data or index files
// cannot be read (cntlist.rev may be missing: the senses then keep the index files' order).
bool ReadWordNet(const QString& folder, WordNet& wordnet, QString* error);

} // namespace lexarion::dictbuild
