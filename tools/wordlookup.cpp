/*
 * Looks words up in the dictionary files loaded by Load and keeps what the lookup window shows. An
 * ASCII keyword is found in the dictionary, its neighbouring headwords fill the list, and the
 * matching entry is shown. When there is no such entry, a base word's entry or spelling
 * suggestions are shown instead. Any other keyword goes through the Chinese index, whose line
 * lists English words; the first of them with an entry is shown. The list, the selection, the
 * display and the extras are shared by every step. lookupBusy_ keeps a lookup from starting
 * another lookup through the events it raises. LookupExtrasHtml turns the extras into lines of
 * text with "lookup:" links.
 */
#include "tools/wordlookup.h"

#include "core/appstate.h"
#include "core/settings.h"
#include "dictionary/spellsuggest.h"
#include "platform/textfile.h"
#include "wordlist/mydict.h"
#include "wordlist/wordcompare.h"
#include "wordlist/wordentry.h"

#include <QFileInfo>
#include <QScopedValueRollback>
#include <QUrl>
#include <algorithm>
#include <utility>

namespace lexarion {

namespace {

// With 20, the list holds at most 41 words: 20 before the found line, the line itself and 20
// after.
constexpr qint32 NeighbourhoodRadius = 20;

// What the explanation field says when the list shows the words that begin with a keyword
// without an entry.
constexpr auto BeginsListedText = u"词典里没有“%1”，以它开头的词见左边的列表。";

// A word the information gives a frequency rank, an exam tag or a Collins or Oxford mark.
bool IsMarkedWord(const WordInfoFile& info, const QString& word) {
    // A word the information does not know is never marked.
    const std::optional<WordInfo> about = info.Find(word);
    return about && (about->rank > 0 || about->tags != 0 || about->collins > 0 || about->oxford);
}

} // namespace

// Percent-encoding keeps any word, including spaces and non-Latin characters, inside a Latin-1
// href. For example, "ice cream" becomes "lookup:ice%20cream".
QString LookupLinkHref(const QString& word) {
    return QStringLiteral("lookup:") + QString::fromLatin1(QUrl::toPercentEncoding(word));
}

// Undoes LookupLinkHref; any other href gives an empty word. sliced(7) skips the seven characters
// of "lookup:".
QString WordOfLookupLink(const QString& href) {
    if (!href.startsWith(QStringLiteral("lookup:")))
        return {};
    return QUrl::fromPercentEncoding(href.sliced(7).toLatin1());
}

// Builds one line per non-empty part of the extras, in a fixed order, joined with <br>; empty
// extras give an empty string. All text is HTML-escaped, and each word becomes a link whose href
// LookupLinkHref builds.
QString LookupExtrasHtml(const QString& keyword, const LookupExtras& extras) {
    auto link = [](const QString& word) {
        return QStringLiteral("<a href=\"%1\">%2</a>")
            .arg(LookupLinkHref(word).toHtmlEscaped(), word.toHtmlEscaped());
    };
    auto links = [&link](const QStringList& words) {
        QStringList parts;
        for (const QString& w : words)
            parts.append(link(w));
        return parts.join(QStringLiteral(", "));
    };
    QStringList lines;
    if (!extras.bases.empty()) {
        QStringList named;
        for (const BaseWord& base : extras.bases) {
            // The description starts with the base word, so only the rest of it is kept as escaped
            // text, and the word itself becomes a link.
            named.append(link(base.word) +
                         DescribeBaseWord(base).sliced(base.word.size()).toHtmlEscaped());
        }
        lines.append(QStringLiteral("<b>%1</b> 是 %2")
                         .arg(keyword.trimmed().toHtmlEscaped(), named.join(QStringLiteral("；"))));
    }
    if (!extras.misspelling.isEmpty()) {
        lines.append(QStringLiteral("<b>%1</b> 是错误或不规范的拼写，应写作 %2")
                         .arg(extras.misspelling.toHtmlEscaped(), link(extras.meant)));
    }
    if (!extras.suggestions.isEmpty())
        lines.append(QStringLiteral("你要找的是不是：") + links(extras.suggestions));
    if (!extras.marks.isEmpty())
        lines.append(
            extras.marks.toHtmlEscaped().replace(QStringLiteral("  "), QStringLiteral("&nbsp; ")));
    if (!extras.forms.empty()) {
        QStringList forms;
        for (const WordForm& form : extras.forms)
            forms.append(FormKindName(form.kind) + u' ' + link(form.form));
        lines.append(QStringLiteral("词形：") + forms.join(QStringLiteral("　")));
    }
    if (!extras.phrases.isEmpty())
        lines.append(QStringLiteral("短语：") + links(extras.phrases));
    if (!extras.nearWords.isEmpty())
        lines.append(QStringLiteral("近义词：") + links(extras.nearWords));
    if (!extras.oppositeWords.isEmpty())
        lines.append(QStringLiteral("反义词：") + links(extras.oppositeWords));
    if (!extras.sentences.empty()) {
        lines.append(QStringLiteral("例句："));
        for (const ExampleSentence& sentence : extras.sentences)
            lines.append(QStringLiteral("· ") + MarkedSentenceHtml(sentence));
    }
    return lines.join(QStringLiteral("<br>"));
}

// A negative start counts as 0. When no item from start on begins with the prefix, the result is
// -1.
qint32 FindPrefix(const QStringList& items, qint32 start, const QString& prefix) {
    for (qint32 i = std::max(start, 0); i < items.size(); ++i) {
        if (StartsWithWord(items.at(i), prefix))
            return i;
    }
    return -1;
}

// An empty set stands in before Load and after Release, so callers always get a reference.
const LookupFiles& WordLookup::Files() const {
    static const LookupFiles none;
    return files_ ? *files_ : none;
}

// With a cache, files already loaded for the folder are reused. On failure files_ is left empty
// and the state is not touched.
bool WordLookup::Load(const QString& programFolder, LookupFilesCache* cache) {
    files_ = cache ? cache->Load(programFolder) : LoadLookupFiles(programFolder);
    if (!files_)
        return false;
    // While the state is reset, a KeywordChanged or ItemSelected arriving returns at once. The
    // keyword is cleared first, so the reset display carries no "not in dictionary" text.
    const QScopedValueRollback busy(lookupBusy_, true);
    listIndex_ = 0;
    keyword_.clear();
    ResetLookupDisplay();
    buttonsEnabled_ = false;
    return true;
}

void WordLookup::Release() {
    files_.reset();
    ClearList();
    // Clearing lastSettled_ lets SettleEntry report the next entry shown, even the same word.
    entryShown_ = false;
    lastSettled_.clear();
}

std::optional<QString> WordLookup::EntryOnShow() const {
    if (!entryShown_)
        return std::nullopt;
    return display_.word;
}

// Reports each shown word once. If "apple" is shown, it is returned; asked again, nullopt comes
// back until another word is shown.
std::optional<QString> WordLookup::SettleEntry() {
    if (!entryShown_ || display_.word == lastSettled_)
        return std::nullopt;
    lastSettled_ = display_.word;
    return display_.word;
}

void WordLookup::TakeEntryAsSettled() {
    if (entryShown_)
        lastSettled_ = display_.word;
}

void WordLookup::ResetLookupDisplay() {
    display_ = LookupDisplay();
    extras_ = LookupExtras();
    entryShown_ = false;
    // A keyword that finds nothing is told so; the prompt only asks for a keyword.
    if (!keyword_.trimmed().isEmpty())
        display_.explanation = QString::fromUtf16(NotInDictionaryText).arg(keyword_);
}

void WordLookup::ClearList() {
    listItems_.clear();
    listIndex_ = 0;
    hasSelection_ = false;
    topIndex_ = 0;
    ++listFills_;
}

// The line is taken only when its headword equals the keyword; otherwise the display is reset and
// false returned.
bool WordLookup::ShowEntry(const QString& line) {
    const QString word = EntryWord(line, QString());
    if (WordsEqual(word, keyword_)) {
        // A common misspelling leads to the word meant first.
        if (ShowMeantWord(word))
            return true;
        display_.word = word;
        display_.explanation = EntryExplanation(line, QString());
        display_.pronounce = EntryPronounce(line, QStringLiteral("//"));
        buttonsEnabled_ = true;
        entryShown_ = true;
        ShowExtrasOf(word);
        // Base words are set after ShowExtrasOf, because ShowExtrasOf clears all the extras.
        extras_.bases = BaseWordsOf(Files(), keyword_);
        return true;
    }
    ResetLookupDisplay();
    buttonsEnabled_ = false;
    return false;
}

// Gives false when the word has no information, no meant word, a meant word equal to itself, or a
// meant word with no headword line.
bool WordLookup::ShowMeantWord(const QString& headword) {
    const std::optional<WordInfo> info = Files().info.Find(headword);
    if (!info || info->meant.isEmpty() || WordsEqual(info->meant, headword) ||
        !ShowWord(info->meant))
        return false;
    // Both fields are set after ShowWord, whose ShowExtrasOf would clear them. The meant word is
    // taken from the shown headword, so it has the dictionary's spelling.
    extras_.misspelling = headword;
    extras_.meant = display_.word;
    return true;
}

// Shows any headword found, whatever the keyword; the keyword is not changed.
bool WordLookup::ShowWord(const QString& word) {
    const LookupFile::Position at = HeadwordLine(Dictionary(), word);
    if (at == LookupFile::NoLine)
        return false;
    const QString line = Dictionary().LineAt(at);
    display_.word = EntryWord(line, QString());
    display_.explanation = EntryExplanation(line, QString());
    display_.pronounce = EntryPronounce(line, QStringLiteral("//"));
    buttonsEnabled_ = true;
    entryShown_ = true;
    ShowExtrasOf(display_.word);
    return true;
}

void WordLookup::ShowExtrasOf(const QString& word) {
    // Every extra is cleared here, including base words, misspelling and suggestions; callers add
    // those afterwards.
    extras_ = LookupExtras();
    if (const std::optional<WordInfo> info = Files().info.Find(word)) {
        extras_.forms = info->forms;
        extras_.marks = MarksLine(*info);
        extras_.phrases = info->phrases;
    }
    extras_.nearWords = NearWords(Files(), word);
    extras_.oppositeWords = OppositeWords(Files(), word);
    extras_.sentences = ExampleSentences(Files(), word);
}

// When none of these apply, the display keeps the "not in dictionary" text set by ShowEntry's
// reset. The begins-listed text replaces it only when there are no suggestions.
void WordLookup::ShowEntryOrForm(LookupFile::Position line, bool suggest, bool beginsListed) {
    if (ShowEntry(Dictionary().LineAt(line)))
        return;
    // No headword of its own: an inflected form shows its base word's entry ("mice": mouse),
    // and a keyword is offered the nearest headwords.
    const std::vector<BaseWord> bases = BaseWordsOf(Files(), keyword_);
    if (!bases.empty() && ShowWord(bases.front().word)) {
        extras_.bases = bases;
        return;
    }
    if (suggest) {
        extras_.suggestions =
            SpellSuggestions(Dictionary(), Files().info, Files().Spelling(), keyword_);
    }
    if (beginsListed && extras_.suggestions.isEmpty())
        display_.explanation = QString::fromUtf16(BeginsListedText).arg(keyword_);
}

void WordLookup::FindEnglishWord(const QString& keyword, bool fillList) {
    keyword_ = keyword;
    if (keyword.isEmpty()) {
        ResetLookupDisplay();
        return;
    }
    const LookupFile& dictionary = Dictionary();
    const LookupFile::Position d = dictionary.Find(keyword, false);
    if (d == LookupFile::NoLine) {
        ResetLookupDisplay();
        return;
    }
    if (fillList) {
        ClearList();
        // The words around the one found, up to NeighbourhoodRadius on either side.
        LookupFile::Position from = d;
        for (qint32 i = 0; i < NeighbourhoodRadius; ++i) {
            const LookupFile::Position before = dictionary.Previous(from);
            if (before == LookupFile::NoLine)
                break;
            from = before;
        }
        listItems_.reserve(2 * NeighbourhoodRadius + 1);
        // taken reaches 0 at the found line and grows by one for each line after it, so the loop
        // stops 20 lines past it. For a match on the file's third line: 2 before, the match and 20
        // after make 23 items.
        qint32 taken = -1; // the words from the one found on
        for (LookupFile::Position line = from;
             line != LookupFile::NoLine && taken < NeighbourhoodRadius;
             line = dictionary.Next(line)) {
            listItems_.append(dictionary.WordAt(line));
            if (line >= d)
                ++taken;
        }
        const qint32 match = FindPrefix(listItems_, 0, keyword);
        // Suggestions unless a common word begins with the keyword, the word being typed:
        // the rare ones that do may be misspellings themselves ("enviroment": enviromental).
        bool commonBegins = false;
        // Checks the run of listed words that begin with the keyword, from the first of them, and
        // stops at the first marked one. With no match the loop does not run, and suggestions are
        // offered.
        for (qint32 i = std::max(match, 0); match >= 0 && i < listItems_.size() && !commonBegins &&
                                            StartsWithWord(listItems_.at(i), keyword);
             ++i)
            commonBegins = IsMarkedWord(Files().info, listItems_.at(i));
        ShowEntryOrForm(d, !commonBegins, match >= 0);
        // A misspelling selects the word meant, whose entry shows, when it is listed.
        const qint32 meant = extras_.misspelling.isEmpty() ? -1 : listItems_.indexOf(extras_.meant);
        if (meant >= 0 || match >= 0) {
            listIndex_ = meant >= 0 ? meant : match;
            hasSelection_ = true;
        }
    } else {
        // A word picked from the list is shown without suggestions or the begins-listed text, and
        // the list stays as it is.
        ShowEntryOrForm(d, false, false);
    }
}

void WordLookup::FindWord2(const QString& keyword) {
    keyword_ = keyword;
    if (keyword.isEmpty()) {
        ResetLookupDisplay();
        return;
    }
    const LookupFile& chineseIndex = ChineseIndex();
    const QString key = EncodeChineseKey(keyword);
    const LookupFile::Position c = chineseIndex.Find(key, true);
    // The list is emptied even when the key is not found.
    ClearList();
    if (c == LookupFile::NoLine) {
        ResetLookupDisplay();
        buttonsEnabled_ = false;
    } else {
        const QString words = EntryExplanation(chineseIndex.LineAt(c), QString());
        // The index line's explanation holds comma-separated English words; each is trimmed into a
        // list item.
        for (const QString& piece : words.split(u',')) {
            const QString item = TrimSpaces(piece).toString();
            listItems_.append(item);
        }
        // The first hit is shown, as an English keyword shows its word.
        ShowFirstListedEntry();
    }
    topIndex_ = 0;
}

// Shows the first listed word that has a headword line and selects it; if none has one, the
// display is reset.
void WordLookup::ShowFirstListedEntry() {
    for (qint32 i = 0; i < listItems_.size(); ++i) {
        if (ShowWord(listItems_.at(i))) {
            listIndex_ = i;
            hasSelection_ = true;
            return;
        }
    }
    ResetLookupDisplay();
    buttonsEnabled_ = false;
}

void WordLookup::KeywordChanged(const QString& text) {
    // The keyword is stored before the busy check, so text typed during a lookup is remembered,
    // but it is not looked up.
    keyword_ = text;
    if (lookupBusy_)
        return;
    const QScopedValueRollback busy(lookupBusy_, true);
    if (IsAsciiText(text))
        FindEnglishWord(text, true);
    else
        FindWord2(text);
}

void WordLookup::EnterPressed() {
    // An index outside the list gives an empty keyword, which resets the display.
    const QString caption =
        listIndex_ >= 0 && listIndex_ < listItems_.size() ? listItems_.at(listIndex_) : QString();
    KeywordChanged(caption);
}

void WordLookup::ItemSelected(qint32 index) {
    if (lookupBusy_ || index < 0 || index >= listItems_.size())
        return;
    const QScopedValueRollback busy(lookupBusy_, true);
    listIndex_ = index;
    hasSelection_ = true;
    keyword_ = listItems_.at(index);
    FindEnglishWord(keyword_, false);
}

// For a Chinese keyword this is the shown word, or empty when none is shown. For an English
// keyword it is the keyword as typed, unless a misspelling led to the meant word.
QString WordLookup::HeadText() const {
    const bool chinese = !IsAsciiText(keyword_);
    if (entryShown_ && (chinese || !extras_.misspelling.isEmpty()))
        return display_.word;
    return chinese ? QString() : keyword_;
}

QString WordLookup::CopyText() const {
    return HeadText() + u"\r\n"_qs + display_.pronounce + u"\r\n"_qs + display_.explanation;
}

std::optional<QString> WordLookup::NewWordLine() const {
    if (!entryShown_)
        return std::nullopt;
    // Fields are joined with '#'. The pronunciation is left out when it is the "//" fallback given
    // to EntryPronounce.
    QString line = display_.word + u'#' + display_.explanation;
    if (display_.pronounce != u"//"_qs)
        line += u'#' + display_.pronounce;
    return line;
}

void WordLookup::AddToNewWordBook(AppState& app) const {
    const std::optional<QString> line = NewWordLine();
    // Nothing is added unless an entry is on show.
    if (!line)
        return;
    AddEntryToMyDict(app, *line, QString());
}

} // namespace lexarion
