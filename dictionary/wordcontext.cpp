/*
 * Reads and writes the lines of the context file: a word, its example sentences with one braced
 * stretch marked, and lists of near and opposite words. ParseSentence and ComposeSentence turn the
 * braces into a mark and back. ParseWordContextLine and ComposeWordContextLine handle the whole
 * line. WordContextFile finds a word's line in a LookupFile, and the three public accessors use
 * PartOf to fall back to the first base word that has the field filled.
 */
#include "dictionary/wordcontext.h"

#include "dictionary/lookupfiles.h"
#include "platform/textfile.h"

#include <type_traits>

namespace lexarion {

namespace {

// A sentence of the file: the braces taken out, the first braced stretch marked.
ExampleSentence ParseSentence(QStringView field) {
    // Only the first complete pair of braces becomes the mark, and every other brace is dropped.
    // For "the {dog} barked", open is 4 when '{' is seen, so markStart is 4 and markLength is 3.
    // "a {b" marks nothing and gives "a b".
    ExampleSentence sentence;
    sentence.text.reserve(field.size());
    bool marked = false;
    qsizetype open = -1;
    for (QChar c : field) {
        if (c == u'{' && !marked && open < 0) {
            open = sentence.text.size();
        } else if (c == u'}' && open >= 0) {
            sentence.markStart = open;
            sentence.markLength = sentence.text.size() - open;
            marked = true;
            open = -1;
        } else if (c != u'{' && c != u'}') {
            sentence.text += c;
        }
    }
    return sentence;
}

QString ComposeSentence(const ExampleSentence& sentence) {
    // An unmarked sentence is written without braces, and ParseSentence reads it back unmarked.
    if (sentence.markLength <= 0)
        return sentence.text;
    return sentence.text.left(sentence.markStart) + u'{' + sentence.Marked().toString() + u'}' +
           sentence.text.sliced(sentence.markStart + sentence.markLength);
}

QStringList SplitWords(QStringView field) {
    QStringList words;
    // Items are trimmed, and blank ones are left out.
    for (QStringView word : field.split(u',', Qt::SkipEmptyParts)) {
        if (!word.trimmed().isEmpty())
            words.append(word.trimmed().toString());
    }
    return words;
}

// The part `field` takes from the context of `word`, else from that of the first of its base
// words where it is not empty.
template <typename Field> auto PartOf(const LookupFiles& files, const QString& word, Field field) {
    const QString key = word.trimmed();
    // The word's own entry wins only when this field is non-empty. Otherwise the base words are
    // tried in BaseWordsOf order.
    if (std::optional<WordContext> own = files.context.Find(key); own && !field(*own).empty())
        return field(*own);
    for (const BaseWord& base : BaseWordsOf(files, key)) {
        if (std::optional<WordContext> c = files.context.Find(base.word); c && !field(*c).empty())
            return field(*c);
    }
    // An empty value of the field's type, with reference and const removed by decay.
    return std::decay_t<decltype(field(WordContext()))>();
}

} // namespace

QString ComposeWordContextLine(const WordContext& context) {
    QStringList sentences;
    for (const ExampleSentence& s : context.sentences)
        sentences.append(ComposeSentence(s));
    // Sentences are joined with '|', words with ',' and fields with '#', the same characters
    // ParseWordContextLine splits at.
    return context.word + u'#' + sentences.join(u'|') + u'#' + context.nearWords.join(u',') + u'#' +
           context.oppositeWords.join(u',');
}

bool ParseWordContextLine(QStringView line, WordContext& context) {
    // Reset first, so a line rejected for having no word leaves no stale fields behind.
    context = WordContext();
    const QList<QStringView> fields = line.split(u'#');
    // value() gives an empty view for a field past the end, so short lines read as empty fields.
    context.word = fields.value(0).trimmed().toString();
    if (context.word.isEmpty())
        return false;
    for (QStringView field : fields.value(1).split(u'|', Qt::SkipEmptyParts)) {
        ExampleSentence sentence = ParseSentence(field.trimmed());
        // A sentence that is empty once its braces are removed, such as "{}", is dropped.
        if (!sentence.text.isEmpty())
            context.sentences.push_back(std::move(sentence));
    }
    context.nearWords = SplitWords(fields.value(2));
    context.oppositeWords = SplitWords(fields.value(3));
    return true;
}

QString MarkedSentenceHtml(const ExampleSentence& sentence) {
    if (sentence.markLength <= 0)
        return sentence.text.toHtmlEscaped();
    return sentence.text.left(sentence.markStart).toHtmlEscaped() + QStringLiteral("<b>") +
           sentence.Marked().toString().toHtmlEscaped() + QStringLiteral("</b>") +
           sentence.text.sliced(sentence.markStart + sentence.markLength).toHtmlEscaped();
}

bool WordContextFile::Load(const QString& path) {
    file_.Clear();
    // A path that is not an ordinary file leaves the file cleared and returns false.
    if (!IsOrdinaryFile(path))
        return false;
    return LoadLookupFile(path, file_);
}

std::optional<WordContext> WordContextFile::Find(const QString& word) const {
    if (word.isEmpty())
        return std::nullopt;
    const LookupFile::Position at = file_.Find(word, true);
    WordContext context;
    // A line that is found but parses without a word counts as not found.
    if (at == LookupFile::NoLine || !ParseWordContextLine(file_.LineAt(at), context))
        return std::nullopt;
    return context;
}

std::vector<ExampleSentence> ExampleSentences(const LookupFiles& files, const QString& word) {
    return PartOf(files, word, [](const WordContext& c) { return c.sentences; });
}

QStringList NearWords(const LookupFiles& files, const QString& word) {
    return PartOf(files, word, [](const WordContext& c) { return c.nearWords; });
}

QStringList OppositeWords(const LookupFiles& files, const QString& word) {
    return PartOf(files, word, [](const WordContext& c) { return c.oppositeWords; });
}

} // namespace lexarion
