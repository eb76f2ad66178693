/*
 * Builds the word-information lines from the lookup entries, which are referred to by their qint32
 * positions. Forms are first related to base words from each entry's own "0:" lemma, then from
 * each base word's list of forms, and only then from the lemma list for forms still unrelated.
 * Next, every phrase is filed under each distinct headword it contains and ranked by PhraseScore.
 * One line is composed for each entry that has anything to say, and one for each related form that
 * has no headword of its own. The lines are then sorted with CompareWords, and lines for words
 * that WordsEqual treats as the same are merged.
 */
#include "dictbuild/wordinfo.h"

#include "dictbuild/chineseterms.h"
#include "dictbuild/senses.h"
#include "dictionary/lookupinfo.h"
#include "platform/textfile.h"
#include "wordlist/wordcompare.h"

#include <QHash>
#include <algorithm>

namespace lexarion::dictbuild {

// ComposeWordInfoLine writes the tag bits as they stand, so reordering these constants would
// change what existing files mean.
static_assert(TagZhongkao == 1 << 0 && TagGaokao == 1 << 1 && TagCet4 == 1 << 2 &&
                  TagCet6 == 1 << 3 && TagKaoyan == 1 << 4 && TagToefl == 1 << 5 &&
                  TagIelts == 1 << 6 && TagGre == 1 << 7 && ExamTagCount == 8,
              "the file's tag bits are the source's tags in this order");

namespace {

// Only these seven kind letters are kept; ParseForms skips items with any other letter, and Relate
// drops other letters from `kinds`.
bool IsFormKind(QChar c) {
    return QStringView(u"pdi3srt").contains(c);
}

// A word that can stand in the file's "/"-, ":"- and ","-separated fields.
bool Writable(QStringView word) {
    // An empty word, or one holding "/", "," or "#", is left out everywhere rather than escaped.
    return !word.isEmpty() && !word.contains(u'/') && !word.contains(u',') && !word.contains(u'#');
}

// One base word of a form; a form can have several, such as one from its own entry and one from
// the lemma list.
struct Relation {
    qint32 base; // entry position
    QString kinds;
    bool ownLemma; // the form's own "0:" entry names this base
};

// Relations are merged by base: if "went" is related to "go" first with "p" from its own entry and
// then again with "p" from go's list, one relation is kept, with kinds "p" and ownLemma true.
void Relate(std::vector<Relation>& relations, qint32 base, QStringView kinds, bool ownLemma) {
    auto it = std::find_if(relations.begin(), relations.end(),
                           [base](const Relation& r) { return r.base == base; });
    if (it == relations.end()) {
        relations.push_back({base, QString(), ownLemma});
        it = relations.end() - 1;
    }
    it->ownLemma = it->ownLemma || ownLemma;
    for (QChar c : kinds) {
        if (IsFormKind(c) && !it->kinds.contains(c))
            it->kinds += c;
    }
}

// "p:went/d:gone/i:going" gives three forms. Items shorter than three characters, without ":" in
// the second place, or with an unknown kind are skipped, as are forms that are not writable after
// CleanHeadword.
std::vector<WordForm> ParseForms(QStringView forms) {
    std::vector<WordForm> result;
    for (QStringView item : forms.split(u'/', Qt::SkipEmptyParts)) {
        if (item.size() < 3 || item[1] != u':' || !IsFormKind(item[0]))
            continue;
        const QString form = CleanHeadword(item.sliced(2));
        if (Writable(form))
            result.push_back({char(item[0].unicode()), form});
    }
    return result;
}

// The particles of phrasal verbs: "give up", "give in", "give away" before "give of".
bool IsParticle(QStringView word) {
    static const QStringList particles = {
        u"up"_qs,    u"down"_qs,   u"in"_qs,      u"out"_qs,     u"on"_qs,    u"off"_qs,
        u"away"_qs,  u"back"_qs,   u"over"_qs,    u"through"_qs, u"about"_qs, u"around"_qs,
        u"along"_qs, u"across"_qs, u"forward"_qs, u"apart"_qs,   u"aside"_qs, u"together"_qs};
    // The list is built once; matching ignores case, so "Up" counts.
    return particles.contains(word.toString(), Qt::CaseInsensitive);
}

// How common a phrase is, highest first. The source gives phrases no frequency, so the phrase's
// own marks count most, then a verb with its particle, then the number of its everyday senses (a
// phrase in daily use has gathered many); subject-tagged senses count for nothing.
int PhraseScore(const LookupEntry& phrase) {
    int score = 0;
    // Any rank, tag, Collins star or Oxford mark adds a flat 20, which outweighs every other part
    // of the score.
    if (phrase.sourceRank != LookupEntry::NoRank || phrase.tags != 0 || phrase.collins > 0 ||
        phrase.oxford)
        score += 20;
    const QList<QStringView> words = QStringView(phrase.word).split(u' ', Qt::SkipEmptyParts);
    if (words.size() == 2 && IsParticle(words[1]))
        score += 4;
    // Every word beyond two costs 2. "look forward to" loses 2, and "give up" with one of those
    // marks and five everyday senses scores 20 + 4 + 5 = 29. The sense count is capped at 8, so a
    // phrase scores at most 32.
    score -= 2 * int(std::max<qsizetype>(words.size() - 2, 0));
    int senses = 0;
    for (const QString& line : phrase.lines) {
        // A line whose text after its part-of-speech marker starts with a bracketed tag is a
        // subject sense, and its terms are not counted.
        if (LeadingTagLength(SplitPartOfSpeech(line).rest) == 0)
            senses += int(ChineseTerms(line).size());
    }
    return score + std::min(senses, 8);
}

} // namespace

// "go/227247 -> going,went,gone,goes" gives base "go" with four forms; the number after "/" is
// dropped. A line is skipped if it starts with ";", has no "->", or has an empty base. Empty items
// between commas are dropped.
std::vector<LemmaGroup> ParseLemmaList(QByteArrayView text) {
    std::vector<LemmaGroup> groups;
    ForEachLine(text, [&groups](QByteArrayView bytes) {
        if (bytes.startsWith(';'))
            return;
        const QString line = QString::fromUtf8(bytes);
        const qsizetype arrow = line.indexOf(QStringLiteral("->"));
        if (arrow < 0)
            return;
        QStringView left = QStringView(line).first(arrow);
        const qsizetype slash = left.indexOf(u'/');
        if (slash >= 0)
            left = left.first(slash);
        LemmaGroup group{left.trimmed().toString(), {}};
        if (group.base.isEmpty())
            return;
        for (QStringView form : QStringView(line).sliced(arrow + 2).split(u',')) {
            form = form.trimmed();
            if (!form.isEmpty())
                group.forms.append(form.toString());
        }
        groups.push_back(std::move(group));
    });
    return groups;
}

// The first two passes fill basesOf from the exchange data and the third adds lemma-list forms, so
// the order of the passes decides which source wins.
QStringList WordInfoLines(const std::vector<LookupEntry>& entries,
                          const std::vector<LemmaGroup>& lemmas, const std::vector<qint32>& meant) {
    // The base words of each form, keyed by the form in lower case; `spelling` keeps how the
    // form is written for forms that are no headword.
    QHash<QString, std::vector<Relation>> basesOf;
    QHash<QString, QString> spelling;
    // A form is never related to a base that WordsEqual treats as the same word, and the first
    // spelling seen for a lower-cased key is the one kept.
    auto relate = [&](const QString& form, qint32 base, QStringView kinds, bool ownLemma) {
        if (!Writable(form) || !Writable(entries[size_t(base)].word) ||
            WordsEqual(form, entries[size_t(base)].word))
            return;
        const QString key = form.toLower();
        Relate(basesOf[key], base, kinds, ownLemma);
        if (!spelling.contains(key))
            spelling.insert(key, form);
    };
    for (const LookupEntry& e : entries) {
        if (e.lemma.isEmpty())
            continue;
        const qint32 base = HeadwordPosition(entries, e.lemma);
        if (base >= 0)
            relate(e.word, base, e.lemmaKinds, true);
    }
    // Phrases are skipped here: their `forms` field is not read.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].word.contains(u' '))
            continue;
        for (const WordForm& f : ParseForms(entries[i].forms))
            relate(f.form, qint32(i), QString(QLatin1Char(f.kind)), false);
    }
    // The lemma list only for forms the exchange data leaves unrelated.
    QHash<QString, std::vector<Relation>> fromList;
    for (const LemmaGroup& group : lemmas) {
        const qint32 base = HeadwordPosition(entries, group.base);
        if (base < 0)
            continue;
        // A verb's forms may start with another letter ("are", "went"); the pronouns' may not.
        const bool isVerb = entries[size_t(base)].definitionCounts[VerbClass] > 0;
        for (const QString& form : group.forms) {
            const QString key = form.toLower();
            // Writable runs before form.at(0), so that call never sees an empty form; a base is
            // never empty after ParseLemmaList. For example, "they" under "it" is skipped because
            // the letters differ and "it" is no verb, while "went" under "go" is kept.
            if (form.contains(u'\'') || basesOf.contains(key) || !Writable(form) ||
                !(form.at(0).toLower() == group.base.at(0).toLower() || isVerb) ||
                WordsEqual(form, group.base) || CleanHeadword(form) != form)
                continue;
            Relate(fromList[key], base, QString(), false);
            if (!spelling.contains(key))
                spelling.insert(key, form);
        }
    }
    // No key is in both tables, because the test above skips keys that basesOf already holds, so
    // this insert adds without overwriting.
    basesOf.insert(fromList);

    // The phrases of each one-word headword.
    std::vector<std::vector<qint32>> phrasesOf(entries.size());
    std::vector<int> phraseScores(entries.size(), 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        const LookupEntry& e = entries[i];
        if (!e.word.contains(u' ') || !Writable(e.word))
            continue;
        phraseScores[i] = PhraseScore(e);
        QList<QStringView> words = QStringView(e.word).split(u' ', Qt::SkipEmptyParts);
        for (qsizetype w = 0; w < words.size(); ++w) {
            bool repeated = false;
            // A word that repeats within a phrase ("step by step") files the phrase under it only
            // once.
            for (qsizetype v = 0; v < w; ++v)
                repeated = repeated || WordsEqual(words[v], words[w]);
            const qint32 at = repeated ? -1 : HeadwordPosition(entries, words[w]);
            if (at >= 0)
                phrasesOf[size_t(at)].push_back(qint32(i));
        }
    }

    auto basesFor = [&](const QString& word) {
        std::vector<BaseWord> bases;
        auto it = basesOf.find(word.toLower());
        if (it == basesOf.end())
            return bases;
        std::vector<Relation> relations = *it;
        // Bases from the form's own entry come first, then the lower entry rank; the stable sort
        // keeps the order of the passes among equals.
        std::stable_sort(relations.begin(), relations.end(),
                         [&](const Relation& a, const Relation& b) {
                             if (a.ownLemma != b.ownLemma)
                                 return a.ownLemma;
                             return entries[size_t(a.base)].rank < entries[size_t(b.base)].rank;
                         });
        for (const Relation& r : relations)
            bases.push_back({entries[size_t(r.base)].word, r.kinds});
        return bases;
    };

    struct Line {
        QString word;
        QString text;
    };
    std::vector<Line> lines;
    lines.reserve(entries.size() / 2);
    for (size_t i = 0; i < entries.size(); ++i) {
        const LookupEntry& e = entries[i];
        WordInfo info;
        info.word = e.word;
        if (!e.word.contains(u' '))
            info.forms = ParseForms(e.forms);
        info.bases = basesFor(e.word);
        info.tags = e.tags;
        info.collins = e.collins;
        info.oxford = e.oxford;
        // A missing rank becomes 0, which the emptiness test below reads as having no rank.
        info.rank = e.sourceRank == LookupEntry::NoRank ? 0 : e.sourceRank;
        std::vector<qint32>& phrases = phrasesOf[i];
        std::vector<std::pair<int, qint32>> scored;
        for (qint32 p : phrases)
            scored.push_back({-phraseScores[size_t(p)], p});
        std::stable_sort(scored.begin(), scored.end(), [&](const auto& a, const auto& b) {
            if (a.first != b.first)
                return a.first < b.first;
            return entries[size_t(a.second)].rank < entries[size_t(b.second)].rank;
        });
        for (size_t p = 0; p < scored.size(); ++p)
            phrases[p] = scored[p].second;
        for (size_t p = 0; p < phrases.size() && p < size_t(PhrasesPerWord); ++p)
            info.phrases.append(entries[size_t(phrases[p])].word);
        // `meant` may be shorter than `entries` or empty; -1 or an unwritable target leaves
        // `meant` unset.
        if (i < meant.size() && meant[i] >= 0 && Writable(entries[size_t(meant[i])].word))
            info.meant = entries[size_t(meant[i])].word;
        // An entry with nothing to write gets no line at all.
        if (info.forms.empty() && info.bases.empty() && info.tags == 0 && info.collins == 0 &&
            !info.oxford && info.rank == 0 && info.phrases.isEmpty() && info.meant.isEmpty())
            continue;
        lines.push_back({e.word, ComposeWordInfoLine(info)});
    }
    // Forms that are no headword of their own ("studies" may be only a form).
    for (auto it = spelling.cbegin(); it != spelling.cend(); ++it) {
        // Forms that are headwords already got their bases in the loop above.
        if (HeadwordPosition(entries, it.value()) >= 0)
            continue;
        WordInfo info;
        info.word = it.value();
        info.bases = basesFor(it.value());
        if (!info.bases.empty())
            lines.push_back({info.word, ComposeWordInfoLine(info)});
    }
    // Headword lines were pushed before form lines, so this stable sort keeps a headword's line
    // ahead of a form that compares equal, and the merge below keeps the headword's line.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return CompareWords(a.word, b.word) < 0; });
    QStringList result;
    result.reserve(qsizetype(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) {
        // Two forms that differ only where CompareWords does not look share one line: the first.
        if (i > 0 && WordsEqual(lines[i - 1].word, lines[i].word))
            continue;
        result.append(std::move(lines[i].text));
    }
    return result;
}

} // namespace lexarion::dictbuild
