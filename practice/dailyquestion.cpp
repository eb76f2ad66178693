/*
 * Builds vocabulary questions, either multiple choice or typed. QuizWords indexes its words once,
 * on the first call of Size, Find or Distractors. It takes them from the dictionary and
 * information files, or from fallback lines when those give nothing, and groups the entries into
 * rank-ordered lists by part of speech. Distractors walks candidates ordered by spelling closeness
 * and by nearness in rank, drops any that could pass for the answer, and draws three wrong options
 * from the best. QuestionMaker::Make shapes a question for each kind. DrawQuestions shuffles the
 * words with a seed and asks each key at most once.
 */
#include "practice/dailyquestion.h"

#include "dictionary/wordcontext.h"
#include "memory/memorymodel.h"
#include "platform/textcodec.h"
#include "wordlist/wordentry.h"
#include "wordlist/wordlist.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace lexarion {

namespace {

// How far from the answer's rank (in places of its part of speech's list) a word close in
// spelling is looked for, and how many near words are weighed before the draw.
constexpr int SpellingWindow = 1500;
// The largest edit distance allowed for a close spelling. It also bounds the difference in length,
// and twice it bounds the differing LetterSet bits.
constexpr int SpellingLimit = 3;
// The wrong options are drawn among this many of the best candidates for each one wanted.
constexpr int DrawFactor = 3;
// At most this many words of a list are looked at for one question.
constexpr int MaxExamined = 600;

// Full-width and ASCII semicolons separate groups of senses; each group may begin with its own
// part-of-speech mark.
bool IsSegmentBreak(QChar c) {
    return c == u'；' || c == u';';
}

// Commas, full-width commas and the enumeration comma split a group into senses.
bool IsSenseBreak(QChar c) {
    return c == u',' || c == u'，' || c == u'、' || IsSegmentBreak(c);
}

// The explanation without "[医]" and "(…)" notes.
QString WithoutNotes(QStringView text) {
    QString out;
    out.reserve(text.size());
    // Any opener starts a level and any closer ends one, whatever its kind, so "a(b[c])d" keeps
    // "ad". A stray closer never drives the depth below 0.
    int depth = 0;
    for (QChar c : text) {
        if (c == u'[' || c == u'(' || c == u'（' || c == u'【') {
            ++depth;
        } else if (c == u']' || c == u')' || c == u'）' || c == u'】') {
            depth = std::max(0, depth - 1);
        } else if (depth == 0) {
            out += c;
        }
    }
    return out;
}

// The length of a leading part-of-speech mark ("vt. ", "a. ", "vt.& vi. "), 0 when none.
qsizetype PosMarkLength(QStringView text) {
    // Consumes one mark after another. For "vt.& vi. 跑" the first pass marks 5 characters ("vt.&
    // "), the second 9 ("vi. "), and the third finds no letters and returns 9.
    qsizetype i = 0;
    qsizetype marked = 0;
    while (true) {
        qsizetype j = i;
        while (j < text.size() && text[j] == u' ')
            ++j;
        const qsizetype start = j;
        while (j < text.size() && text[j].unicode() >= 'a' && text[j].unicode() <= 'z')
            ++j;
        // A mark is 1 to 6 lower-case ASCII letters followed by a dot; anything else ends the
        // scan, so a bare word with no dot gives 0.
        if (j == start || j - start > 6 || j >= text.size() || text[j] != u'.')
            return marked;
        ++j;
        while (j < text.size() && (text[j] == u' ' || text[j] == u'&' || text[j] == u'/'))
            ++j;
        marked = j;
        i = j;
    }
}

PartOfSpeech PosOfMark(QStringView mark) {
    static const QHash<QString, PartOfSpeech> names = {
        {QStringLiteral("n"), Noun},           {QStringLiteral("pl"), Noun},
        {QStringLiteral("na"), Noun},          {QStringLiteral("v"), Verb},
        {QStringLiteral("vt"), Verb},          {QStringLiteral("vi"), Verb},
        {QStringLiteral("vbl"), Verb},         {QStringLiteral("aux"), Verb},
        {QStringLiteral("a"), Adjective},      {QStringLiteral("adj"), Adjective},
        {QStringLiteral("adv"), Adverb},       {QStringLiteral("ad"), Adverb},
        {QStringLiteral("prep"), Preposition}, {QStringLiteral("conj"), Conjunction},
        {QStringLiteral("pron"), Pronoun},     {QStringLiteral("num"), Numeral},
        {QStringLiteral("int"), Interjection}, {QStringLiteral("interj"), Interjection},
    };
    // Only the name before the first dot counts, so "vt.& vi." reads as "vt", a Verb. An unknown
    // name gives OtherPartOfSpeech, and an empty one gives NoPartOfSpeech.
    const qsizetype dot = mark.indexOf(u'.');
    const QString name = mark.first(dot < 0 ? mark.size() : dot).trimmed().toString();
    return names.value(name, name.isEmpty() ? NoPartOfSpeech : OtherPartOfSpeech);
}

// The pieces of `bytes` between the `separator`s, at most `most` (the last one cut there).
std::vector<QByteArrayView> Pieces(QByteArrayView bytes, char separator, size_t most = 64) {
    // Empty `bytes` still gives one empty piece, because the end itself closes a piece.
    std::vector<QByteArrayView> pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= bytes.size() && pieces.size() < most; ++i) {
        if (i == bytes.size() || bytes[i] == separator) {
            pieces.push_back(bytes.sliced(start, i - start));
            start = i + 1;
        }
    }
    return pieces;
}

QByteArray Latin(const QString& word) {
    return word.toLower().toLatin1();
}

// `sentence` with the word (or a form of it) left out as "____": the stretch marked "{…}"
// where the sentence marks it, else the first whole-word match of a spelling; empty when it
// holds none.
QString Gapped(const QString& sentence, const QStringList& spellings) {
    const qsizetype open = sentence.indexOf(u'{');
    const qsizetype close = open < 0 ? -1 : sentence.indexOf(u'}', open);
    // The marked stretch must hold at least one character, so "{}" falls through to the spelling
    // search. For "He {ran} home" the result is "He ____ home".
    if (close > open + 1) {
        QString gapped = sentence;
        gapped.replace(open, close - open + 1, QStringLiteral("____"));
        return gapped.remove(u'{').remove(u'}');
    }
    const QString plain = QString(sentence).remove(u'{').remove(u'}');
    // Spellings are tried in the order given, and Make puts the word itself before its forms.
    // Matching is case-insensitive and bounded by \b, so "run" is not found inside "runner".
    for (const QString& spelling : spellings) {
        const QRegularExpression whole(
            QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(spelling)),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = whole.match(plain);
        if (match.hasMatch())
            return QString(plain).replace(match.capturedStart(), match.capturedLength(),
                                          QStringLiteral("____"));
    }
    return QString();
}

// A meaning shown as a question's prompt, with the word itself (as in "run的过去式") hidden.
QString MeaningPrompt(const QuizWord& answer) {
    QString meaning = ShortMeaning(answer.explanation);
    const QString word = answer.word.trimmed();
    if (!word.isEmpty())
        meaning.replace(word, QStringLiteral("~"), Qt::CaseInsensitive);
    return meaning;
}

} // namespace

QString QuestionKindName(QuestionKind kind) {
    switch (kind) {
    case QuestionKind::Meaning:
        return QStringLiteral("看词选义");
    case QuestionKind::Word:
        return QStringLiteral("看义选词");
    case QuestionKind::Listening:
        return QStringLiteral("听音辨词");
    case QuestionKind::Dictation:
        return QStringLiteral("听写");
    case QuestionKind::Spelling:
        return QStringLiteral("拼写");
    case QuestionKind::Sentence:
        return QStringLiteral("例句填空");
    }
    // Reached only for a value outside the enum.
    return QString();
}

std::optional<QuestionKind> QuestionKindNamed(QStringView name) {
    static const std::pair<const char16_t*, QuestionKind> names[] = {
        {u"meaning", QuestionKind::Meaning},     {u"word", QuestionKind::Word},
        {u"listening", QuestionKind::Listening}, {u"dictation", QuestionKind::Dictation},
        {u"spelling", QuestionKind::Spelling},   {u"sentence", QuestionKind::Sentence},
    };
    for (const auto& [text, kind] : names) {
        // Case-insensitive, so "Meaning" and "MEANING" both give Meaning; an unknown name gives
        // nothing.
        if (name.compare(QStringView(text), Qt::CaseInsensitive) == 0)
            return kind;
    }
    return std::nullopt;
}

bool IsTypedKind(QuestionKind kind) {
    // These are the kinds Make returns without options: the learner types the word instead of
    // choosing.
    return kind == QuestionKind::Dictation || kind == QuestionKind::Spelling;
}

bool DailyQuestion::IsRightTyped(QStringView typed) const {
    const auto simplified = [](QStringView text) {
        // Trims the text, collapses inner runs of whitespace and folds case, so "  Ice  Cream "
        // matches "ice cream".
        return text.toString().simplified().toCaseFolded();
    };
    // Input that is empty or only whitespace is never right, even against an empty word.
    return !simplified(typed).isEmpty() && simplified(typed) == simplified(word);
}

PartOfSpeech MainPartOfSpeech(QStringView explanation) {
    // Notes are stripped first, so a "[医]" tag never reads as a mark. The first part, in order of
    // segments, that begins with a mark decides.
    const QString text = WithoutNotes(explanation);
    for (QStringView segment : QStringView(text).split(u'；')) {
        for (QStringView part : segment.split(u';')) {
            const QStringView trimmed = part.trimmed();
            const qsizetype mark = PosMarkLength(trimmed);
            if (mark > 0)
                return PosOfMark(trimmed.first(mark));
        }
    }
    return NoPartOfSpeech;
}

QStringList SensesOf(QStringView explanation) {
    const QString text = WithoutNotes(explanation);
    QStringList senses;
    qsizetype start = 0;
    // Each piece is trimmed and loses its leading mark. Empty and repeated pieces are dropped:
    // "vt. 跑, 奔跑；n. 跑" gives 跑 and 奔跑.
    const auto take = [&](qsizetype end) {
        QStringView piece = QStringView(text).sliced(start, end - start).trimmed();
        piece = piece.sliced(PosMarkLength(piece)).trimmed();
        if (!piece.isEmpty() && !senses.contains(piece.toString()))
            senses.append(piece.toString());
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsSenseBreak(text[i])) {
            take(i);
            start = i + 1;
        }
    }
    // The text after the last break is the final sense.
    take(text.size());
    return senses;
}

bool ShareSense(const QStringList& a, const QStringList& b) {
    for (const QString& x : a) {
        for (const QString& y : b) {
            const QString& shorter = x.size() <= y.size() ? x : y;
            const QString& longer = x.size() <= y.size() ? y : x;
            // A one-character sense is shared only when it is equal to the other, so 快 and 快速
            // differ. Two or more characters contained in the other sense count as shared.
            if (shorter == longer || (shorter.size() >= 2 && longer.contains(shorter)))
                return true;
        }
    }
    return false;
}

QString ShortMeaning(QStringView explanation) {
    const QString text = WithoutNotes(explanation);
    for (QStringView segment : QStringView(text).split(u'；')) {
        for (QStringView part : segment.split(u';')) {
            const QStringView trimmed = part.trimmed();
            const qsizetype mark = PosMarkLength(trimmed);
            QStringList senses;
            qsizetype start = mark;
            // Reaching i == size flushes the last sense, and at most three senses are kept.
            for (qsizetype i = mark; i <= trimmed.size() && senses.size() < 3; ++i) {
                if (i == trimmed.size() || IsSenseBreak(trimmed[i])) {
                    const QStringView sense = trimmed.sliced(start, i - start).trimmed();
                    if (!sense.isEmpty())
                        senses.append(sense.toString());
                    start = i + 1;
                }
            }
            if (senses.isEmpty())
                continue;
            const QString pos = trimmed.first(mark).trimmed().toString();
            // The mark is kept whole before the senses: "vt. 跑, 奔跑, 经营, 运转；n. 跑" gives "vt. 跑, 奔跑,
            // 经营".
            return (pos.isEmpty() ? QString() : pos + u' ') + senses.join(QStringLiteral(", "));
        }
    }
    return QString();
}

QuizWords::QuizWords(std::shared_ptr<const LookupFiles> files, QStringList fallbackLines)
    : files_(std::move(files)), fallbackLines_(std::move(fallbackLines)) {}

void QuizWords::Index() const {
    if (indexed_)
        return;
    // The flag is set before the work, so this body runs once, even if it finds no words.
    indexed_ = true;
    if (files_)
        IndexDictionary();
    // Fallback lines are used only when there are no files or the files gave no entry.
    if (entries_.empty())
        IndexLines();
    for (int i = 0; i < int(entries_.size()); ++i)
        byKey_.insert(MemoryModel::Key(entries_[size_t(i)].word), i);
    for (auto& list : byRank_)
        list.clear();
    // Slot 0 holds every entry; an entry whose part of speech is above 0 is also listed in its own
    // slot.
    for (int i = 0; i < int(entries_.size()); ++i) {
        byRank_[0].push_back(i);
        const int slot = int(entries_[size_t(i)].pos);
        if (slot > 0)
            byRank_[size_t(slot)].push_back(i);
    }
    // Ranked words by rank, the unranked after them in their order.
    for (auto& list : byRank_) {
        // A rank of 0 or less sorts as INT32_MAX, and the stable sort keeps such words in index
        // order at the end.
        std::stable_sort(list.begin(), list.end(), [this](int a, int b) {
            const qint32 ra = entries_[size_t(a)].rank;
            const qint32 rb = entries_[size_t(b)].rank;
            return (ra > 0 ? ra : INT32_MAX) < (rb > 0 ? rb : INT32_MAX);
        });
    }
}

void QuizWords::IndexDictionary() const {
    const LookupFile& info = files_->info.File();
    const LookupFile& dictionary = files_->dictionary;
    info.ReadAheadAll();
    dictionary.ReadAheadAll();
    // Both files are sorted by the word, so the dictionary is walked alongside the information
    // instead of searched for each word.
    LookupFile::Position line = dictionary.First();
    for (LookupFile::Position at = info.First(); at != LookupFile::NoLine; at = info.Next(at)) {
        // Only one-word, lower-case headwords that are no form of another and have a rank:
        // read from the bytes before anything is decoded.
        const QByteArrayView raw = info.RawLineAt(at);
        // Fields split on '#': the headword, a list of forms, a field that must be empty, and
        // comma-separated marks whose fourth is the rank.
        const std::vector<QByteArrayView> fields = Pieces(raw, '#', 4);
        // Single-letter headwords are skipped.
        if (fields.size() < 4 || fields[0].size() < 2 || !fields[2].isEmpty())
            continue;
        const QByteArrayView word = fields[0];
        if (!std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
            continue;
        const std::vector<QByteArrayView> marks = Pieces(fields[3], ',', 4);
        if (marks.size() < 4 || marks[3].toInt() <= 0)
            continue;
        const QString key = QString::fromLatin1(word);
        const QByteArray encoded = word.toByteArray();
        int order = 1;
        // Advances the dictionary while the comparison is positive. The matching line, or the
        // first one past the word, stays put for the next, later word.
        while (line != LookupFile::NoLine &&
               (order = dictionary.CompareKeyWithWord(key, encoded, line)) > 0)
            line = dictionary.Next(line);
        // Once the dictionary runs out, no later word can be found in it.
        if (line == LookupFile::NoLine)
            break;
        // The dictionary line lies past this word, so the word has no entry.
        if (order != 0)
            continue;
        Entry entry;
        entry.explanation = EntryExplanation(dictionary.LineAt(line), QString());
        if (entry.explanation.isEmpty())
            continue;
        entry.word = key;
        entry.rank = marks[3].toInt();
        entry.pos = MainPartOfSpeech(entry.explanation);
        entry.letters = LetterSet(word);
        // The first three marks decide whether the word counts as common: any nonzero first or
        // third mark, or a positive second one.
        entry.common = marks[0].toInt() != 0 || marks[1].toInt() > 0 || marks[2].toInt() != 0;
        for (const QByteArrayView form : Pieces(fields[1], '/')) {
            // Only pieces of the form one character, ':', text count; the text is GB18030 and is
            // stored as a key. Pieces keeps at most 64 of them.
            if (form.size() >= 3 && form[1] == ':')
                entry.forms.append(
                    MemoryModel::Key(DecodeText(form.sliced(2), TextEncoding::Gb18030)));
        }
        entries_.push_back(std::move(entry));
    }
}

void QuizWords::IndexLines() const {
    // Rank, common and forms are left unset here; of two lines with the same key, only the first
    // is kept.
    QSet<QString> seen;
    for (const QString& line : fallbackLines_) {
        if (!IsEntryLine(line))
            continue;
        Entry entry;
        entry.word = EntryWord(line, QString());
        entry.explanation = EntryExplanation(line, QString());
        const QString key = MemoryModel::Key(entry.word);
        if (key.isEmpty() || seen.contains(key) || SensesOf(entry.explanation).isEmpty())
            continue;
        seen.insert(key);
        entry.pos = MainPartOfSpeech(entry.explanation);
        entry.letters = LetterSet(Latin(entry.word));
        entries_.push_back(std::move(entry));
    }
}

int QuizWords::Size() const {
    Index();
    return int(entries_.size());
}

const std::vector<int>& QuizWords::ByRank(PartOfSpeech pos) const {
    // Does not call Index: it reads the lists as Index left them, so it is used only after Index
    // has run.
    return byRank_[size_t(pos)];
}

std::optional<QuizWord> QuizWords::Find(const QString& word) const {
    Index();
    const auto found = byKey_.constFind(MemoryModel::Key(word));
    if (found != byKey_.cend()) {
        const Entry& entry = entries_[size_t(*found)];
        return QuizWord{entry.word, entry.explanation, entry.rank};
    }
    // A word the index leaves out (unranked, a form of another) may still be a headword.
    if (files_) {
        // The spelling returned is the dictionary's own, and the rank is 0 when the information
        // file has none.
        const LookupFile::Position line = HeadwordLine(files_->dictionary, word.trimmed());
        if (line != LookupFile::NoLine) {
            const std::optional<WordInfo> info = files_->info.Find(word.trimmed());
            return QuizWord{files_->dictionary.WordAt(line),
                            EntryExplanation(files_->dictionary.LineAt(line), QString()),
                            info ? info->rank : 0};
        }
    }
    return std::nullopt;
}

QString QuizWords::DictionaryLine(const QString& word) const {
    if (!files_)
        return QString();
    const LookupFile::Position line = HeadwordLine(files_->dictionary, word.trimmed());
    return line == LookupFile::NoLine ? QString() : files_->dictionary.LineAt(line);
}

QStringList QuizWords::FormsOf(const QString& word) const {
    // The word's own key comes first, unchecked. The forms the information file lists for the word
    // follow, then each base word and that base's forms, with empty and repeated keys skipped.
    QStringList keys{MemoryModel::Key(word)};
    const auto add = [&keys](const QString& spelling) {
        const QString key = MemoryModel::Key(spelling);
        if (!key.isEmpty() && !keys.contains(key))
            keys.append(key);
    };
    if (!files_)
        return keys;
    const auto addInfo = [&](const QString& of) {
        if (const std::optional<WordInfo> info = files_->info.Find(of)) {
            for (const WordForm& form : info->forms)
                add(form.form);
        }
    };
    addInfo(word.trimmed());
    for (const BaseWord& base : BaseWordsOf(*files_, word.trimmed())) {
        add(base.word);
        addInfo(base.word);
    }
    return keys;
}

std::vector<QuizWord> QuizWords::Distractors(const QuizWord& answer, int count, bool closeSpelling,
                                             bool byMeaning, std::mt19937& random) const {
    Index();
    std::vector<QuizWord> chosen;
    if (count <= 0 || entries_.empty())
        return chosen;
    const QString answerKey = MemoryModel::Key(answer.word);
    const std::optional<QuizWord> known = Find(answer.word);
    PartOfSpeech pos = MainPartOfSpeech(answer.explanation);
    if (pos == NoPartOfSpeech && known)
        pos = MainPartOfSpeech(known->explanation);
    // Without a rank the answer targets INT32_MAX, so CandidateOrder starts at the first unranked
    // word.
    const qint32 rank = answer.rank > 0 ? answer.rank : known ? known->rank : 0;
    QStringList senses = SensesOf(answer.explanation);
    if (known)
        senses += SensesOf(known->explanation);
    const QStringList forms = FormsOf(answer.word);
    // Its near and opposite words would be a second right answer, or give the answer away.
    QSet<QString> related;
    if (files_)
        for (const QString& word :
             NearWords(*files_, answer.word) + OppositeWords(*files_, answer.word))
            related.insert(MemoryModel::Key(word));
    const auto shown = [byMeaning](const Entry& e) {
        return byMeaning ? ShortMeaning(e.explanation) : MemoryModel::Key(e.word);
    };
    // Options must differ in what the learner sees: short meanings when choosing by meaning, keys
    // otherwise.
    QSet<QString> shownTexts{byMeaning ? ShortMeaning(answer.explanation) : answerKey};

    std::vector<const Entry*> pool;
    QSet<int> taken;
    const int wanted = count * DrawFactor;
    // Words a learner meets (an exam's, Collins', Oxford's) for a word a learner meets; then
    // any word of the answer's part of speech; where they are too few, any word.
    const auto indexed = byKey_.constFind(answerKey);
    // The common-only sweep applies only when the answer is itself indexed and common; otherwise
    // the first two sweeps filter alike.
    const bool common = indexed != byKey_.cend() && entries_[size_t(*indexed)].common;
    const struct {
        PartOfSpeech from;
        bool commonOnly;
    } sweeps[] = {{pos, common}, {pos, false}, {NoPartOfSpeech, false}};
    std::vector<int> order;
    std::optional<PartOfSpeech> ordered;
    for (const auto& sweep : sweeps) {
        // A sweep starts only while the pool holds fewer than `count`, but once started it fills
        // up to `wanted`, three times `count`.
        if (int(pool.size()) >= count)
            break;
        // The first two sweeps share a part of speech, so the order is built once for them.
        if (ordered != sweep.from) {
            order = CandidateOrder(ByRank(sweep.from), rank, answer.word, closeSpelling);
            ordered = sweep.from;
        }
        int examined = 0;
        for (const int index : order) {
            // `examined` counts only entries new to this sweep, so each sweep can look at up to
            // 601 of them.
            if (int(pool.size()) >= wanted || examined > MaxExamined)
                break;
            const Entry& e = entries_[size_t(index)];
            // An uncommon word skipped here is not marked taken, so a later sweep can still
            // consider it.
            if ((sweep.commonOnly && !e.common) || taken.contains(index))
                continue;
            ++examined;
            taken.insert(index);
            const QString key = MemoryModel::Key(e.word);
            // Rejects the answer, its near and opposite words, its forms, and any word listing the
            // answer as one of its forms.
            if (key == answerKey || related.contains(key) || forms.contains(key) ||
                e.forms.contains(answerKey))
                continue;
            if (std::any_of(forms.begin(), forms.end(),
                            [&e](const QString& form) { return e.forms.contains(form); }))
                continue;
            // A candidate sharing a sense with the answer, by ShareSense, could also be right.
            if (ShareSense(senses, SensesOf(e.explanation)))
                continue;
            const QString text = shown(e);
            if (text.isEmpty() || shownTexts.contains(text))
                continue;
            // Two wrong options that share a sense would tell the learner both are wrong.
            if (std::any_of(pool.begin(), pool.end(), [&](const Entry* other) {
                    return ShareSense(SensesOf(other->explanation), SensesOf(e.explanation));
                }))
                continue;
            shownTexts.insert(text);
            pool.push_back(&e);
        }
    }
    // The draw keeps the nearer ones likelier: a random pick among the best, one at a time.
    while (int(chosen.size()) < count && !pool.empty()) {
        const int reach = std::min(int(pool.size()), DrawFactor);
        std::uniform_int_distribution<int> pick(0, reach - 1);
        const auto at = pool.begin() + pick(random);
        chosen.push_back(QuizWord{(*at)->word, (*at)->explanation, (*at)->rank});
        pool.erase(at);
    }
    return chosen;
}

std::vector<int> QuizWords::CandidateOrder(const std::vector<int>& list, qint32 rank,
                                           const QString& word, bool closeSpelling) const {
    const auto rankOf = [this](int i) {
        const qint32 own = entries_[size_t(i)].rank;
        return own > 0 ? own : INT32_MAX;
    };
    const qint32 target = rank > 0 ? rank : INT32_MAX;
    const int size = int(list.size());
    // The index of the first word whose rank is at least the target, found by binary search over
    // the list as Index sorted it.
    const int place = int(std::lower_bound(list.begin(), list.end(), target,
                                           [&](int i, qint32 r) { return rankOf(i) < r; }) -
                          list.begin());
    std::vector<int> order;
    if (closeSpelling) {
        // By edit distance within a window of ranks, the nearer rank first among equals.
        const QByteArray spelled = Latin(word);
        const quint32 letters = LetterSet(spelled);
        std::vector<std::pair<double, int>> scored;
        // A window of 1500 places on each side of that index; a place near either end of the list
        // gets a narrower window.
        const int from = std::max(0, place - SpellingWindow);
        const int to = std::min(size, place + SpellingWindow);
        for (int i = from; i < to; ++i) {
            const Entry& e = entries_[size_t(list[size_t(i)])];
            // Cheap checks before EditDistance: the lengths differ by more than 3, or the two
            // LetterSet values differ in more than 6 bits.
            if (std::abs(e.word.size() - spelled.size()) > SpellingLimit ||
                qPopulationCount(e.letters ^ letters) > 2 * SpellingLimit)
                continue;
            const int distance = EditDistance(spelled, Latin(e.word), SpellingLimit);
            if (distance <= SpellingLimit)
                scored.emplace_back(distance + std::abs(i - place) / double(SpellingWindow),
                                    list[size_t(i)]);
        }
        std::sort(scored.begin(), scored.end());
        for (const auto& [score, index] : scored)
            order.push_back(index);
    }
    // Then (or only) the nearest in rank, alternately below and above.
    for (int step = 0; int(order.size()) < MaxExamined * 2; ++step) {
        const int above = place + step / 2;
        const int below = place - 1 - step / 2;
        if (above >= size && below < 0)
            break;
        const int i = step % 2 == 0 ? above : below;
        if (i >= 0 && i < size)
            order.push_back(list[size_t(i)]);
    }
    return order;
}

QuestionMaker::QuestionMaker(std::shared_ptr<const QuizWords> words, SentenceFinder sentences)
    : words_(std::move(words)), sentences_(std::move(sentences)) {}

std::optional<DailyQuestion> QuestionMaker::Make(QuestionKind kind, const QuizWord& answer,
                                                 std::mt19937& random) const {
    DailyQuestion question;
    question.kind = kind;
    question.word = answer.word.trimmed();
    if (question.word.isEmpty())
        return std::nullopt;
    bool byMeaning = false;
    bool closeSpelling = false;
    switch (kind) {
    case QuestionKind::Meaning:
        // The word is the prompt and spoken aloud, and the options are short meanings.
        question.prompt = question.word;
        question.speak = true;
        byMeaning = true;
        break;
    case QuestionKind::Word:
        question.prompt = MeaningPrompt(answer);
        closeSpelling = true;
        break;
    case QuestionKind::Listening:
        question.speak = true;
        closeSpelling = true;
        break;
    case QuestionKind::Dictation:
        question.speak = true;
        // Dictation and Spelling carry no options; the learner types the word.
        return question;
    case QuestionKind::Spelling:
        question.prompt = MeaningPrompt(answer);
        if (question.prompt.isEmpty())
            return std::nullopt;
        return question;
    case QuestionKind::Sentence: {
        if (!sentences_)
            return std::nullopt;
        const QStringList forms = words_->FormsOf(question.word);
        // Sentences are tried in the order the finder gives, until one can be gapped.
        for (const QString& sentence : sentences_(question.word)) {
            question.prompt = Gapped(sentence, QStringList{question.word} + forms);
            if (!question.prompt.isEmpty())
                break;
        }
        if (question.prompt.isEmpty())
            return std::nullopt;
        break;
    }
    }
    const QString right = byMeaning ? ShortMeaning(answer.explanation) : question.word;
    if (right.isEmpty())
        return std::nullopt;
    const std::vector<QuizWord> wrong =
        words_->Distractors(answer, 3, closeSpelling, byMeaning, random);
    // Fewer than three wrong options means no question at all.
    if (wrong.size() < 3)
        return std::nullopt;
    for (const QuizWord& w : wrong)
        question.options.append(byMeaning ? ShortMeaning(w.explanation) : w.word);
    // The right option goes into a uniform place among the four, 0 to 3, and `answer` holds that
    // index.
    question.answer = std::uniform_int_distribution<int>(0, 3)(random);
    question.options.insert(question.answer, right);
    return question;
}

std::vector<DailyQuestion> DrawQuestions(const QuestionMaker& maker,
                                         const std::vector<QuizWord>& words, QuestionKind kind,
                                         int count, quint32 seed) {
    // One generator both shuffles and feeds every Make, so the same seed and words give the same
    // questions.
    std::mt19937 random(seed);
    std::vector<int> order(words.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::shuffle(order.begin(), order.end(), random);
    std::vector<DailyQuestion> questions;
    QSet<QString> asked;
    for (const int i : order) {
        if (int(questions.size()) >= count)
            break;
        const QString key = MemoryModel::Key(words[size_t(i)].word);
        // A key already asked, or an empty one, is skipped. A word whose Make fails is not
        // counted, so the result may hold fewer than `count` questions.
        if (key.isEmpty() || asked.contains(key))
            continue;
        if (std::optional<DailyQuestion> question = maker.Make(kind, words[size_t(i)], random)) {
            asked.insert(key);
            questions.push_back(std::move(*question));
        }
    }
    return questions;
}

} // namespace lexarion
