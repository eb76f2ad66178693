/*
 * Reads the WordNet data and index files of the four parts of speech, together with the optional
 * tagged-sense counts, into synsets and a per-word list of senses. The data files are parsed
 * first; each synset is stored under a key made of its part of speech and its file offset, and its
 * antonym pointers are held back until every synset is known. The counts are then joined to the
 * sense keys built while parsing, and each index line turns its offsets into senses of its lemma.
 * Finally, each lemma's senses across all parts of speech are sorted by tagged count, then by
 * their order in the index.
 */
#include "dictbuild/wordnet.h"

#include "platform/textfile.h"

#include <QDir>
#include <algorithm>
#include <optional>

namespace lexarion::dictbuild {

namespace {

constexpr const char* PosNames[WordNetPosCount] = {"noun", "verb", "adj", "adv"};

std::optional<WordNetPos> PosOfLetter(QByteArrayView letter) {
    // Satellite adjectives ("s") share the adjective file, so they map to Adjective, and pointers
    // to them resolve through the same key.
    if (letter == "n")
        return WordNetPos::Noun;
    if (letter == "v")
        return WordNetPos::Verb;
    if (letter == "a" || letter == "s")
        return WordNetPos::Adjective;
    if (letter == "r")
        return WordNetPos::Adverb;
    return std::nullopt;
}

// The key of a synset by its file and the offset the files point to it by.
quint64 SynsetKey(WordNetPos pos, quint32 offset) {
    // The part of speech goes in the upper 32 bits, so equal offsets in different files do not
    // collide.
    return (quint64(pos) << 32) | offset;
}

// A lemma as the program writes words: "_" as a space; an adjective's syntactic marker taken off.
QString LemmaText(QByteArrayView lemma) {
    // "able(p)" becomes "able" and "ice_cream" becomes "ice cream"; a "(" in the first place is
    // left alone.
    QString text = QString::fromLatin1(lemma);
    if (text.endsWith(u')')) {
        const qsizetype open = text.lastIndexOf(u'(');
        if (open > 0)
            text.truncate(open);
    }
    text.replace(u'_', u' ');
    return text;
}

// The blank-separated fields of a line, up to the gloss's "|".
QList<QByteArrayView> Fields(QByteArrayView text) {
    QList<QByteArrayView> fields;
    qsizetype i = 0;
    // Splits only on spaces; the callers trim lines first, which removes a trailing "\r".
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        const qsizetype start = i;
        while (i < text.size() && text[i] != ' ')
            ++i;
        if (i > start)
            fields.append(text.sliced(start, i - start));
    }
    return fields;
}

// The lines of a text, without their line breaks.
QList<QByteArrayView> Lines(QByteArrayView text) {
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    // A final "\n" yields no empty last line, but blank lines in the middle yield empty views,
    // which the callers skip.
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        lines.append(text.sliced(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool ToNumber(QByteArrayView field, int base, qint64& value) {
    bool ok = false;
    value = field.toLongLong(&ok, base);
    // Negative values are rejected, so a count or offset is never below zero.
    return ok && value >= 0;
}

struct PendingAntonym {
    qint32 synset;
    int from;
    quint64 targetKey;
    int to;
};

struct SenseKey {
    QString lemma;
    int type; // 1 noun, 2 verb, 3 adjective, 4 adverb, 5 adjective satellite
    int lexFile;
    int lexId;
};

// With lemma "dog", type 1, file 5 and id 0, this gives "dog%1:05:00", the form that the counts
// loop produces by cutting the head word off a key.
QString SenseKeyText(const SenseKey& key) {
    return key.lemma + u'%' + QString::number(key.type) + u':' +
           QStringLiteral("%1:%2")
               .arg(key.lexFile, 2, 10, QLatin1Char('0'))
               .arg(key.lexId, 2, 10, QLatin1Char('0'));
}

// Reads a synset line; the sense keys of its words are appended to `keys`.
bool ParseDataLine(QByteArrayView line, WordNetSynset& synset, quint32& offset,
                   std::vector<PendingAntonym>& antonyms, qint32 index,
                   std::vector<std::pair<QString, qint32>>& keys) {
    const qsizetype bar = line.indexOf('|');
    // Data line fields: offset, lexical file, type letter, word count in hex, then word and hex
    // lexical id pairs, then the pointer count and four fields per pointer. Any verb frames after
    // the pointers are not read.
    const QList<QByteArrayView> f = Fields(bar < 0 ? line : line.first(bar));
    qint64 n = 0;
    if (f.size() < 6 || !ToNumber(f[0], 10, n))
        return false;
    offset = quint32(n);
    qint64 lexFile = 0;
    if (!ToNumber(f[1], 10, lexFile))
        return false;
    const std::optional<WordNetPos> pos = PosOfLetter(f[2]);
    if (!pos)
        return false;
    synset.pos = *pos;
    // With the positions in PosNames order, a noun gives 1 and an adverb 4; satellites get 5.
    const int type = f[2] == "s" ? 5 : int(*pos) + 1;
    qint64 wordCount = 0;
    if (!ToNumber(f[3], 16, wordCount))
        return false;
    qsizetype at = 4;
    for (qint64 w = 0; w < wordCount; ++w, at += 2) {
        if (at + 1 >= f.size())
            return false;
        qint64 lexId = 0;
        if (!ToNumber(f[at + 1], 16, lexId))
            return false;
        const QString word = LemmaText(f[at]);
        synset.words.append(word);
        QString keyLemma = word.toLower();
        // Keys use the lower-cased lemma with underscores and without the syntactic marker, as the
        // counts' keys do.
        keyLemma.replace(u' ', u'_');
        keys.emplace_back(SenseKeyText({keyLemma, type, int(lexFile), int(lexId)}), index);
    }
    qint64 pointerCount = 0;
    if (at >= f.size() || !ToNumber(f[at], 10, pointerCount))
        return false;
    ++at;
    for (qint64 p = 0; p < pointerCount; ++p, at += 4) {
        if (at + 3 >= f.size())
            return false;
        qint64 target = 0;
        qint64 sourceTarget = 0;
        const std::optional<WordNetPos> targetPos = PosOfLetter(f[at + 2]);
        if (!ToNumber(f[at + 1], 10, target) || !targetPos ||
            !ToNumber(f[at + 3], 16, sourceTarget))
            return false;
        // The last pointer field is hex: "0102" gives word 1 to word 2, which are stored
        // zero-based as 0 and 1. "0000" marks a pointer between whole synsets, so only antonyms
        // between words are kept.
        const int from = int(sourceTarget >> 8);
        const int to = int(sourceTarget & 0xff);
        if (f[at] == "!" && from > 0 && to > 0)
            antonyms.push_back({index, from - 1, SynsetKey(*targetPos, quint32(target)), to - 1});
    }
    if (bar >= 0)
        synset.examples = GlossExamples(QString::fromLatin1(line.sliced(bar + 1)));
    return true;
}

} // namespace

QStringList GlossExamples(QStringView gloss) {
    QStringList examples;
    qsizetype i = 0;
    while (true) {
        // Each pair of double quotes gives one trimmed example; an unmatched last quote and empty
        // quotes add nothing. 'a dog; "the dog barked"' gives "the dog barked".
        const qsizetype open = gloss.indexOf(u'"', i);
        if (open < 0)
            break;
        const qsizetype close = gloss.indexOf(u'"', open + 1);
        if (close < 0)
            break;
        const QString example = gloss.sliced(open + 1, close - open - 1).trimmed().toString();
        if (!example.isEmpty())
            examples.append(example);
        i = close + 1;
    }
    return examples;
}

const std::vector<WordNetSense>* WordNet::SensesOf(const QString& word) const {
    // Senses are stored under lower-cased lemmas with spaces, so the lookup ignores the case of
    // `word`.
    const auto it = senses.constFind(word.toLower());
    return it == senses.cend() ? nullptr : &it.value();
}

WordNet ParseWordNet(const WordNetTexts& texts) {
    WordNet wordnet;
    QHash<quint64, qint32> byKey;
    std::vector<PendingAntonym> antonyms;
    std::vector<std::pair<QString, qint32>> senseKeys;
    for (int p = 0; p < WordNetPosCount; ++p) {
        for (QByteArrayView line : Lines(texts.data[p])) {
            // Empty lines and lines that begin with a blank are skipped before parsing.
            if (line.isEmpty() || line[0] == ' ')
                continue;
            WordNetSynset synset;
            quint32 offset = 0;
            const qint32 index = qint32(wordnet.synsets.size());
            if (!ParseDataLine(line.trimmed(), synset, offset, antonyms, index, senseKeys)) {
                // A failed line leaves its index unused, and the next synset takes it, so sense
                // keys and antonyms already recorded under that index are removed; otherwise they
                // would attach to the wrong synset.
                while (!senseKeys.empty() && senseKeys.back().second == index)
                    senseKeys.pop_back();
                antonyms.erase(
                    std::remove_if(antonyms.begin(), antonyms.end(),
                                   [index](const PendingAntonym& a) { return a.synset == index; }),
                    antonyms.end());
                continue;
            }
            byKey.insert(SynsetKey(WordNetPos(p), offset), index);
            wordnet.synsets.push_back(std::move(synset));
        }
    }
    // Antonyms are resolved only now, because a pointer can name a synset that a later line or
    // file defines; targets that never parsed are dropped.
    for (const PendingAntonym& a : antonyms) {
        const auto target = byKey.constFind(a.targetKey);
        if (target != byKey.cend())
            wordnet.synsets[size_t(a.synset)].antonyms.push_back({a.from, target.value(), a.to});
    }

    // Tagged counts by sense key without its head word: "lemma%type:file:id".
    QHash<QString, int> counts;
    for (QByteArrayView line : Lines(texts.counts)) {
        const QList<QByteArrayView> f = Fields(line.trimmed());
        qint64 count = 0;
        if (f.size() < 3 || !ToNumber(f[2], 10, count))
            continue;
        const QByteArrayView key = f[0];
        const qsizetype lastColons = key.lastIndexOf(':');
        // Cuts the head word and head id off a sense key: "dog%1:05:00::" and
        // "fast%5:00:00:quick:00" become "dog%1:05:00" and "fast%5:00:00".
        const qsizetype headColon = lastColons > 0 ? key.first(lastColons).lastIndexOf(':') : -1;
        if (headColon < 0)
            continue;
        counts[QString::fromLatin1(key.first(headColon))] += int(count);
    }
    // The counts of each word's senses: word -> synset -> count.
    QHash<QString, QHash<qint32, int>> countOf;
    for (const auto& [key, synset] : senseKeys) {
        const auto c = counts.constFind(key);
        if (c == counts.cend())
            continue;
        const QString lemma = key.left(key.indexOf(u'%')).replace(u'_', u' ');
        // Counts for the same lemma and synset are added together.
        countOf[lemma][synset] += c.value();
    }

    struct Ranked {
        WordNetSense sense;
        int rank; // position among the part of speech's senses
        int pos;
    };
    QHash<QString, std::vector<Ranked>> ranked;
    for (int p = 0; p < WordNetPosCount; ++p) {
        for (QByteArrayView line : Lines(texts.index[p])) {
            if (line.isEmpty() || line[0] == ' ')
                continue;
            const QList<QByteArrayView> f = Fields(line.trimmed());
            qint64 synsetCount = 0;
            qint64 pointerCount = 0;
            if (f.size() < 6 || !ToNumber(f[2], 10, synsetCount) ||
                !ToNumber(f[3], 10, pointerCount))
                continue;
            // Index fields are: lemma, part of speech, synset count, pointer count, that many
            // pointer symbols, then two counts, and then the offsets.
            const qsizetype first = 4 + pointerCount + 2;
            if (first + synsetCount > f.size())
                continue;
            QString lemma = QString::fromLatin1(f[0]).toLower();
            lemma.replace(u'_', u' ');
            const QHash<qint32, int> lemmaCounts = countOf.value(lemma);
            std::vector<Ranked>& list = ranked[lemma];
            for (qint64 s = 0; s < synsetCount; ++s) {
                qint64 offset = 0;
                if (!ToNumber(f[first + s], 10, offset))
                    continue;
                const auto synset = byKey.constFind(SynsetKey(WordNetPos(p), quint32(offset)));
                if (synset == byKey.cend())
                    continue;
                // A lemma listed in several index files collects senses from all of them in one
                // list.
                list.push_back({{synset.value(), lemmaCounts.value(synset.value())}, int(s), p});
            }
        }
    }
    for (auto it = ranked.begin(); it != ranked.end(); ++it) {
        std::vector<Ranked>& list = it.value();
        // Tagged count wins, so a verb sense counted 30 comes before a noun sense counted 5 even
        // when the noun is first in its own file. Without counts, index order and then part of
        // speech decide.
        std::stable_sort(list.begin(), list.end(), [](const Ranked& a, const Ranked& b) {
            if (a.sense.tagCount != b.sense.tagCount)
                return a.sense.tagCount > b.sense.tagCount;
            if (a.rank != b.rank)
                return a.rank < b.rank;
            return a.pos < b.pos;
        });
        std::vector<WordNetSense>& senses = wordnet.senses[it.key()];
        for (const Ranked& r : list)
            senses.push_back(r.sense);
    }
    return wordnet;
}

bool ReadWordNet(const QString& folder, WordNet& wordnet, QString* error) {
    const QDir dir(folder);
    WordNetTexts texts;
    for (int p = 0; p < WordNetPosCount; ++p) {
        const QString name = QLatin1String(PosNames[p]);
        for (const auto& [prefix, target] :
             {std::pair{QStringLiteral("data."), &texts.data[p]},
              std::pair{QStringLiteral("index."), &texts.index[p]}}) {
            const QString path = dir.filePath(prefix + name);
            std::optional<QByteArray> bytes = ReadFileBytes(path, FileKind::BuildInput).bytes;
            // Each data and index file is required; a missing one stops the read before `wordnet`
            // is touched.
            if (!bytes) {
                if (error)
                    *error = QStringLiteral("cannot read the WordNet file %1").arg(path);
                return false;
            }
            *target = std::move(*bytes);
        }
    }
    // A missing count file gives empty counts, so every tagged count is 0 and senses keep their
    // index order.
    texts.counts = ReadFileBytes(dir.filePath(QStringLiteral("cntlist.rev")), FileKind::BuildInput)
                       .bytes.value_or(QByteArray());
    wordnet = ParseWordNet(texts);
    return true;
}

} // namespace lexarion::dictbuild
