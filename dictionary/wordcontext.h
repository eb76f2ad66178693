#pragma once

// Dicts/All_ex.idx: a word in context, shown by the lookup, the review's cards and the daily
// session. One line per word, in the code page with CR LF like the other lookup files and sorted
// by the word under CompareWords, so it is held and searched like them (a LookupFile, mapped,
// binary search):
//
//   word#sentences#near words#opposite words
//
//   sentences       up to five short example sentences that use the word or one of its forms,
//                   best first, joined by "|"; in each, the words that are the word are
//                   written between "{" and "}"          the {dog} barked all night
//   near words      common headwords of like meaning, joined by ","       big,large
//   opposite words  common headwords of opposite meaning, joined by ","   small,little
//
// The sentences and relations come from WordNet 3.0. The writer (the dictionary converter) and
// the reader share ComposeWordContextLine and ParseWordContextLine.

#include "dictionary/lookupfile.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace lexarion {

struct LookupFiles;

// A sentence and the stretch of it that is the word (or the form of it) it uses.
struct ExampleSentence {
    QString text;
    qsizetype markStart = 0;
    qsizetype markLength = 0; // 0 when nothing is marked
    bool operator==(const ExampleSentence&) const = default;

    QStringView Marked() const { return QStringView(text).sliced(markStart, markLength); }
};

struct WordContext {
    QString word;
    std::vector<ExampleSentence> sentences;
    QStringList nearWords;
    QStringList oppositeWords;
    bool operator==(const WordContext&) const = default;
};

// At most this many sentences are kept for a word.
inline constexpr int SentencesPerWord = 5;

// The example sentences of a word, best first, for a window that shows them; none when nothing
// has any.
using ExampleFinder = std::function<std::vector<ExampleSentence>(const QString& word)>;

QString ComposeWordContextLine(const WordContext& context);
// Reads a line of the file; a field that is missing is left empty, a "{" without its "}" marks
// nothing. False when the line has no word.
bool ParseWordContextLine(QStringView line, WordContext& context);

// The sentence as rich text, escaped, with the marked word in bold.
QString MarkedSentenceHtml(const ExampleSentence& sentence);

// The file, loaded once and searched by word.
class WordContextFile {
public:
    // A missing file is no error: the lookup then shows no sentences and no related words.
    bool Load(const QString& path);
    void Clear() { file_.Clear(); }
    qint32 Count() const { return file_.Count(); }
    std::optional<WordContext> Find(const QString& word) const;

private:
    LookupFile file_;
};

// The example sentences of `word`, best first: its own, else, for an inflected form without
// any, its base word's (BaseWordsOf). Empty when the files hold none.
std::vector<ExampleSentence> ExampleSentences(const LookupFiles& files, const QString& word);
// The common words near to and opposite `word` in meaning, the same way.
QStringList NearWords(const LookupFiles& files, const QString& word);
QStringList OppositeWords(const LookupFiles& files, const QString& word);

} // namespace lexarion
