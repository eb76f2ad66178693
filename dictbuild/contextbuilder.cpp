#include "dictbuild/contextbuilder.h"

#include "dictbuild/textclean.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace lexarion::dictbuild {

namespace {

struct Token {
    qsizetype start = 0;
    qsizetype length = 0;
    QString text; // in lower case
};

bool IsWordCharacter(QChar c) {
    return c.isLetterOrNumber();
}

// The words of a text: runs of letters and digits, a hyphen between two of them kept inside
// ("well-known"); an apostrophe parts them ("dog's": dog, s).
std::vector<Token> Tokenize(QStringView text) {
    std::vector<Token> tokens;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!IsWordCharacter(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() &&
               (IsWordCharacter(text[i]) ||
                (text[i] == u'-' && i + 1 < text.size() && IsWordCharacter(text[i + 1]))))
            ++i;
        tokens.push_back({start, i - start, text.sliced(start, i - start).toString().toLower()});
    }
    return tokens;
}

// The words of a text as written, letter case kept.
QStringList WrittenWords(QStringView text) {
    QStringList words;
    for (const Token& t : Tokenize(text))
        words.append(text.sliced(t.start, t.length).toString());
    return words;
}

// True when the word at `start` of `text` begins a sentence: nothing but spaces, quotes and
// opening brackets before it, back to the start of the text or to a stop.
bool StartsSentence(QStringView text, qsizetype start) {
    for (qsizetype i = start - 1; i >= 0; --i) {
        const QChar c = text[i];
        if (c.isSpace() || QStringView(u"\"'([\u201C\u2018").contains(c))
            continue;
        return QStringView(u".!?:").contains(c);
    }
    return true;
}

// True when the word `written` of a sentence is the word `word` as a reader takes it: written
// the same, letter for letter and case for case, or, at the start of a sentence, with the
// capital a sentence begins with ("Aid was sent" uses "aid"). An acronym or a proper noun
// is another word: "AIDS" is no form of "aid", nor "Polish" of "polish".
bool IsSameWord(QStringView written, QStringView word, bool sentenceStart) {
    if (written == word)
        return true;
    return sentenceStart && !written.isEmpty() && written.size() == word.size() &&
           word.front().isLower() && written.front() == word.front().toUpper() &&
           written.sliced(1) == word.sliced(1);
}

// The forms of the source's "p:went/d:gone" field.
QStringList FormsOf(const LookupEntry& entry) {
    QStringList forms;
    for (QStringView item : QStringView(entry.forms).split(u'/', Qt::SkipEmptyParts)) {
        const qsizetype colon = item.indexOf(u':');
        if (colon >= 0 && colon + 1 < item.size())
            forms.append(item.sliced(colon + 1).toString());
    }
    return forms;
}

struct Example {
    QString text; // without the characters the file's fields are separated by
    qint32 synset = -1;
    std::vector<Token> tokens;
    bool whole = false;
};

bool IsPronoun(const QString& word) {
    static const QSet<QString> words = {QStringLiteral("i"),    QStringLiteral("you"),
                                        QStringLiteral("he"),   QStringLiteral("she"),
                                        QStringLiteral("it"),   QStringLiteral("we"),
                                        QStringLiteral("they"), QStringLiteral("there"),
                                        QStringLiteral("who"),  QStringLiteral("this")};
    return words.contains(word);
}

// A form of "be", "have", "do", a modal or a past tense: a finite verb after a subject.
bool IsFiniteVerb(const QString& word) {
    static const QSet<QString> words = {
        QStringLiteral("is"),    QStringLiteral("are"),    QStringLiteral("was"),
        QStringLiteral("were"),  QStringLiteral("am"),     QStringLiteral("has"),
        QStringLiteral("have"),  QStringLiteral("had"),    QStringLiteral("do"),
        QStringLiteral("does"),  QStringLiteral("did"),    QStringLiteral("will"),
        QStringLiteral("would"), QStringLiteral("can"),    QStringLiteral("could"),
        QStringLiteral("shall"), QStringLiteral("should"), QStringLiteral("may"),
        QStringLiteral("might"), QStringLiteral("must")};
    return words.contains(word) || (word.size() >= 5 && word.endsWith(u"ed"));
}

bool EndsWithStop(QStringView text) {
    return !text.isEmpty() && QStringView(u".!?").contains(text.back());
}

// The examples of every synset, with their words, cleaned for the file.
std::vector<Example> CollectExamples(const WordNet& wordnet) {
    std::vector<Example> examples;
    for (size_t s = 0; s < wordnet.synsets.size(); ++s) {
        for (const QString& quote : wordnet.synsets[s].examples) {
            QString text = CleanField(quote);
            text.remove(u'{').remove(u'}').replace(u'|', u'/');
            text = text.simplified();
            if (text.isEmpty() || text.size() > LongestSentence)
                continue;
            Example e;
            e.synset = qint32(s);
            e.tokens = Tokenize(text);
            if (qsizetype(e.tokens.size()) < FewestSentenceWords)
                continue;
            e.whole = IsWholeSentence(text);
            e.text = std::move(text);
            examples.push_back(std::move(e));
        }
    }
    return examples;
}

// Where the words `words` (as written) stand in a row in the example: the first token's
// number, or -1.
qsizetype FindRun(const Example& example, const QStringList& words) {
    const std::vector<Token>& tokens = example.tokens;
    const QStringView text(example.text);
    for (size_t i = 0; i + size_t(words.size()) <= tokens.size(); ++i) {
        bool match = true;
        for (qsizetype w = 0; w < words.size() && match; ++w) {
            const Token& t = tokens[i + size_t(w)];
            match =
                IsSameWord(text.sliced(t.start, t.length), words[w], StartsSentence(text, t.start));
        }
        if (match)
            return qsizetype(i);
    }
    return -1;
}

// The ways the entry's word can be written in a sentence, letter case as in the source: itself,
// its forms, and for a compound the forms of its first word with the rest ("gave up").
std::vector<QStringList> Spellings(const std::vector<LookupEntry>& entries, const LookupEntry& e) {
    std::vector<QStringList> spellings;
    auto add = [&spellings](const QStringList& words) {
        if (!words.isEmpty() &&
            std::find(spellings.begin(), spellings.end(), words) == spellings.end())
            spellings.push_back(words);
    };
    const QStringList words = WrittenWords(e.word);
    add(words);
    for (const QString& form : FormsOf(e))
        add(WrittenWords(form));
    if (words.size() > 1 && e.word.contains(u' ')) {
        const qint32 first = HeadwordPosition(entries, words.first());
        if (first >= 0) {
            for (const QString& form : FormsOf(entries[size_t(first)])) {
                QStringList inflected = words;
                inflected.first() = form;
                add(inflected);
            }
        }
    }
    return spellings;
}

bool IsCommon(const LookupEntry& e) {
    return e.tags != 0 || e.rank <= EverydayWords::CommonRank;
}

// The entry's headword for `word` when it is a common one, else an empty text.
QString CommonHeadword(const std::vector<LookupEntry>& entries, const QString& word) {
    const qint32 at = HeadwordPosition(entries, word);
    if (at < 0 || !IsCommon(entries[size_t(at)]))
        return QString();
    return entries[size_t(at)].word;
}

// Adds `word` to `words` when it is a common headword other than the entry's own and its forms
// and is not listed yet.
void AddRelated(const std::vector<LookupEntry>& entries, const LookupEntry& e, const QString& word,
                QStringList& words) {
    const QString headword = CommonHeadword(entries, word);
    if (headword.isEmpty() || headword.contains(u',') || headword.contains(u'|') ||
        headword.compare(e.word, Qt::CaseInsensitive) == 0 ||
        FormsOf(e).contains(headword, Qt::CaseInsensitive) ||
        words.contains(headword, Qt::CaseInsensitive))
        return;
    words.append(headword);
}

// The word's senses; none for a word WordNet does not hold.
const std::vector<WordNetSense>& SensesOrNone(const WordNet& wordnet, const QString& word) {
    static const std::vector<WordNetSense> none;
    const std::vector<WordNetSense>* senses = wordnet.SensesOf(word);
    return senses ? *senses : none;
}

qsizetype WordInSynset(const WordNetSynset& synset, const QString& word) {
    for (qsizetype i = 0; i < synset.words.size(); ++i) {
        if (synset.words[i].compare(word, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

bool IsWholeSentence(QStringView example) {
    const std::vector<Token> tokens = Tokenize(example);
    if (tokens.size() < 4)
        return false;
    if (example.front().isUpper() && EndsWithStop(example))
        return true;
    // A finite verb at the start has no subject before it: "was a big tipper".
    return std::any_of(tokens.begin(), tokens.end(),
                       [](const Token& t) { return IsPronoun(t.text); }) ||
           std::any_of(tokens.begin() + 1, tokens.end(),
                       [](const Token& t) { return IsFiniteVerb(t.text); });
}

QString ShownExample(const QString& example, bool whole) {
    if (!whole || example.isEmpty())
        return example;
    QString shown = example;
    shown[0] = shown[0].toUpper();
    if (!EndsWithStop(shown))
        shown += u'.';
    return shown;
}

std::vector<std::vector<ExampleSentence>> ChooseSentences(const std::vector<LookupEntry>& entries,
                                                          const WordNet& wordnet) {
    const std::vector<Example> examples = CollectExamples(wordnet);
    QHash<QString, std::vector<qint32>> byWord;
    for (size_t i = 0; i < examples.size(); ++i) {
        for (const Token& t : examples[i].tokens) {
            std::vector<qint32>& list = byWord[t.text];
            if (list.empty() || list.back() != qint32(i))
                list.push_back(qint32(i));
        }
    }

    struct Candidate {
        bool foreign;
        bool fragment;
        int sense;
        qsizetype length;
        qint32 example;
        qsizetype firstToken;
        qsizetype tokenCount;
        auto Key() const { return std::tie(foreign, fragment, sense, length, example); }
    };
    std::vector<std::vector<ExampleSentence>> result(entries.size());
    std::vector<Candidate> candidates;
    for (size_t n = 0; n < entries.size(); ++n) {
        const LookupEntry& e = entries[n];
        QHash<qint32, int> senseOrder;
        if (const std::vector<WordNetSense>* senses = wordnet.SensesOf(e.word)) {
            for (size_t s = 0; s < senses->size(); ++s)
                senseOrder.insert((*senses)[s].synset, int(s));
        }
        candidates.clear();
        QSet<qint32> seen;
        for (const QStringList& spelling : Spellings(entries, e)) {
            const auto hits = byWord.constFind(spelling.first().toLower());
            if (hits == byWord.cend())
                continue;
            for (qint32 id : hits.value()) {
                if (seen.contains(id))
                    continue;
                const Example& x = examples[size_t(id)];
                const qsizetype at = FindRun(x, spelling);
                if (at < 0)
                    continue;
                seen.insert(id);
                const auto order = senseOrder.constFind(x.synset);
                candidates.push_back({order == senseOrder.cend(), !x.whole,
                                      order == senseOrder.cend() ? 0 : order.value(), x.text.size(),
                                      id, at, spelling.size()});
            }
        }
        std::sort(candidates.begin(), candidates.end(),
                  [](const Candidate& a, const Candidate& b) { return a.Key() < b.Key(); });
        QSet<QString> shownTexts;
        for (const Candidate& c : candidates) {
            if (result[n].size() >= size_t(SentencesPerWord))
                break;
            const Example& x = examples[size_t(c.example)];
            ExampleSentence sentence;
            sentence.text = ShownExample(x.text, x.whole);
            if (shownTexts.contains(sentence.text.toLower()))
                continue;
            shownTexts.insert(sentence.text.toLower());
            const Token& first = x.tokens[size_t(c.firstToken)];
            const Token& last = x.tokens[size_t(c.firstToken + c.tokenCount - 1)];
            sentence.markStart = first.start;
            sentence.markLength = last.start + last.length - first.start;
            result[n].push_back(std::move(sentence));
        }
    }
    return result;
}

QStringList NearWordsOf(const std::vector<LookupEntry>& entries, qint32 entry,
                        const WordNet& wordnet) {
    const LookupEntry& e = entries[size_t(entry)];
    QStringList words;
    const std::vector<WordNetSense>& senses = SensesOrNone(wordnet, e.word);
    int taken = 0;
    for (size_t s = 0; s < senses.size() && taken < NearSenses; ++s) {
        const WordNetSynset& synset = wordnet.synsets[size_t(senses[s].synset)];
        // Of the part of speech of its most frequent sense: a noun's near words are nouns.
        const WordNetPos pos = wordnet.synsets[size_t(senses.front().synset)].pos;
        if (synset.pos != pos)
            continue;
        ++taken;
        for (const QString& word : synset.words) {
            if (words.size() >= NearWordsPerWord)
                return words;
            AddRelated(entries, e, word, words);
        }
    }
    return words;
}

QStringList OppositeWordsOf(const std::vector<LookupEntry>& entries, qint32 entry,
                            const WordNet& wordnet) {
    const LookupEntry& e = entries[size_t(entry)];
    QStringList words;
    for (const WordNetSense& sense : SensesOrNone(wordnet, e.word)) {
        const WordNetSynset& synset = wordnet.synsets[size_t(sense.synset)];
        const qsizetype own = WordInSynset(synset, e.word);
        for (const WordNetSynset::Antonym& a : synset.antonyms) {
            if (a.from != own || words.size() >= OppositeWordsPerWord)
                continue;
            const QStringList& targetWords = wordnet.synsets[size_t(a.target)].words;
            if (a.to < targetWords.size())
                AddRelated(entries, e, targetWords[a.to], words);
        }
    }
    return words;
}

QStringList WordContextLines(const std::vector<LookupEntry>& entries, const WordNet& wordnet,
                             std::vector<bool>* coverage) {
    std::vector<std::vector<ExampleSentence>> sentences = ChooseSentences(entries, wordnet);
    if (coverage)
        coverage->assign(entries.size(), false);
    QStringList lines;
    for (size_t n = 0; n < entries.size(); ++n) {
        WordContext context;
        context.word = entries[n].word;
        context.sentences = std::move(sentences[n]);
        context.nearWords = NearWordsOf(entries, qint32(n), wordnet);
        context.oppositeWords = OppositeWordsOf(entries, qint32(n), wordnet);
        if (coverage)
            (*coverage)[n] = !context.sentences.empty();
        if (context.sentences.empty() && context.nearWords.isEmpty() &&
            context.oppositeWords.isEmpty())
            continue;
        lines.append(ComposeWordContextLine(context));
    }
    return lines;
}

} // namespace lexarion::dictbuild
