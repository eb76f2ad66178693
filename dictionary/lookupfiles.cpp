/*
 * Loads and keeps a program folder's four lookup files and answers what readers ask of them.
 * LoadLookupFiles loads the dictionary and its Chinese index, which must both succeed, then the
 * optional word information and context files. LookupFilesCache keeps the result and loads again
 * only when a file's path, size or modification time has changed. HeadwordLine is an exact search
 * of the dictionary. BaseWordsOf takes base words from the word information or, failing that,
 * guesses one by stripping an English ending and looking the stem up as a headword.
 */
#include "dictionary/lookupfiles.h"

#include "core/settings.h"
#include "platform/textfile.h"
#include "wordlist/wordcompare.h"

#include <QFileInfo>
#include <optional>
#include <utility>

namespace lexarion {

namespace {

QString DictsFolder(const QString& programFolder) {
    return AddBackslash(programFolder) + QStringLiteral("Dicts");
}

// The order is relied on: entry 0 is the Chinese index and entry 1 the dictionary, in
// LoadLookupFiles, Preload and LoadPresent.
const QStringList& LookupFileNames() {
    static const QStringList names = {QStringLiteral("All_cn.idx"), QStringLiteral("All.wsl"),
                                      QStringLiteral("All_info.idx"), QStringLiteral("All_ex.idx")};
    return names;
}

// English endings and what a base word ends in instead, tried in this order; the first rule
// that leads to a headword wins. "+" marks a doubled last consonant ("stopped").
struct EndingRule {
    const char16_t* ending;
    const char16_t* replacement;
    // The form-kind letters, as ParseWordInfoLine reads them, given to a base found by the rule.
    // They are empty for the "s" endings, which may be a plural or a third person singular.
    const char* kinds;
};
// Longer endings come before their shorter tails, so "cries" tries "cry" before "cri" and "crie".
constexpr EndingRule EndingRules[] = {
    {u"ies", u"y", ""},   {u"es", u"", ""},    {u"s", u"", ""},    {u"ied", u"y", "pd"},
    {u"ed", u"+", "pd"},  {u"ed", u"e", "pd"}, {u"ed", u"", "pd"}, {u"ying", u"ie", "i"},
    {u"ing", u"+", "i"},  {u"ing", u"e", "i"}, {u"ing", u"", "i"}, {u"ier", u"y", "r"},
    {u"iest", u"y", "t"}, {u"er", u"+", "r"},  {u"er", u"e", "r"}, {u"er", u"", "r"},
    {u"est", u"+", "t"},  {u"est", u"e", "t"}, {u"est", u"", "t"},
};

bool IsVowel(QChar c) {
    return QStringView(u"aeiou").contains(c.toLower());
}

std::optional<BaseWord> GuessBaseWord(const LookupFile& dictionary, const QString& word) {
    for (const EndingRule& rule : EndingRules) {
        const QString ending = QString::fromUtf16(rule.ending);
        // Requiring two letters beyond the ending keeps short words such as "bed" from being read
        // as "b" plus "ed".
        if (!word.endsWith(ending, Qt::CaseInsensitive) || word.size() < ending.size() + 2)
            continue;
        QString stem = word.chopped(ending.size());
        const QString replacement = QString::fromUtf16(rule.replacement);
        // "stopped" leaves "stopp", whose last two letters match and are not vowels, so one is
        // dropped to give "stop". "seeing" leaves "see", whose doubled letter is a vowel, so this
        // rule is passed over and a later one gives "see".
        if (replacement == u"+") {
            const qsizetype n = stem.size();
            if (n < 3 || stem.at(n - 1).toLower() != stem.at(n - 2).toLower() ||
                IsVowel(stem.at(n - 1)))
                continue;
            stem.chop(1);
        } else {
            stem += replacement;
        }
        const LookupFile::Position at = HeadwordLine(dictionary, stem);
        if (at != LookupFile::NoLine)
            return BaseWord{dictionary.WordAt(at), QString::fromLatin1(rule.kinds)};
    }
    return std::nullopt;
}

} // namespace

LookupFile::Position HeadwordLine(const LookupFile& dictionary, const QString& word) {
    // An empty word is never a headword.
    if (word.isEmpty())
        return LookupFile::NoLine;
    return dictionary.Find(word, true);
}

const SpellIndex& LookupFiles::Spelling() const {
    // Built on first use and kept with the files; the pointer is mutable so that a const set of
    // files can build it.
    if (!spelling_)
        spelling_ = std::make_unique<SpellIndex>(dictionary);
    return *spelling_;
}

std::shared_ptr<const LookupFiles> LoadLookupFiles(const QString& programFolder) {
    const QString dicts = DictsFolder(programFolder);
    auto files = std::make_shared<LookupFiles>();
    // Two separate loads, so the dictionary is still loaded (and created if missing) when the
    // index fails.
    const bool indexOk =
        LoadLookupFile(ResolveCaseInsensitive(dicts, LookupFileNames()[0]), files->chineseIndex);
    const bool dictOk =
        LoadLookupFile(ResolveCaseInsensitive(dicts, LookupFileNames()[1]), files->dictionary);
    if (!indexOk || !dictOk)
        return nullptr;
    // The results are not checked, since either of these files may be missing.
    files->info.Load(ResolveCaseInsensitive(dicts, LookupFileNames()[2]));
    files->context.Load(ResolveCaseInsensitive(dicts, LookupFileNames()[3]));
    return files;
}

std::vector<LookupFilesCache::Stamp> LookupFilesCache::StampsOf(const QString& programFolder) {
    const QString dicts = DictsFolder(programFolder);
    std::vector<Stamp> stamps;
    for (const QString& name : LookupFileNames()) {
        Stamp stamp;
        stamp.path = ResolveCaseInsensitive(dicts, name);
        const QFileInfo file(stamp.path);
        // A path that is not a file keeps size -1 and a null time, so a file appearing or
        // vanishing changes the stamp.
        if (file.isFile()) {
            stamp.size = file.size();
            stamp.modified = file.lastModified();
        }
        stamps.push_back(std::move(stamp));
    }
    return stamps;
}

std::shared_ptr<const LookupFiles> LookupFilesCache::Load(const QString& programFolder) {
    std::vector<Stamp> stamps = StampsOf(programFolder);
    // The cached files are reused only for the same folder with every stamp unchanged. Otherwise
    // they are loaded again, and earlier callers keep their shared pointers to the old set.
    if (files_ && folder_ == programFolder && stamps == stamps_)
        return files_;
    files_ = LoadLookupFiles(programFolder);
    folder_ = programFolder;
    // A failed load is not kept: the next opening tries again, as the first did.
    stamps_ = files_ ? StampsOf(programFolder) : std::vector<Stamp>();
    return files_;
}

void LookupFilesCache::Preload(const QString& programFolder) {
    // A size of -1 means the file is absent. With either file absent nothing is loaded, so
    // LoadLookupFile does not create an empty file ahead of the first opening.
    const std::vector<Stamp> stamps = StampsOf(programFolder);
    // The index and the dictionary come first in LookupFileNames().
    if (stamps[0].size >= 0 && stamps[1].size >= 0)
        Load(programFolder);
}

std::shared_ptr<const LookupFiles> LookupFilesCache::LoadPresent(const QString& programFolder) {
    // Readers of the cards never cause missing files to be created: without both files they get
    // null.
    const std::vector<Stamp> stamps = StampsOf(programFolder);
    // The index and the dictionary come first in LookupFileNames().
    if (stamps[0].size < 0 || stamps[1].size < 0)
        return nullptr;
    return Load(programFolder);
}

std::vector<ExampleSentence> LookupFilesCache::Sentences(const QString& programFolder,
                                                         const QString& word) {
    const std::shared_ptr<const LookupFiles> files = LoadPresent(programFolder);
    // No files give no sentences.
    return files ? ExampleSentences(*files, word) : std::vector<ExampleSentence>();
}

QString LookupFilesCache::EntryLine(const QString& programFolder, const QString& word) {
    const std::shared_ptr<const LookupFiles> files = LoadPresent(programFolder);
    if (!files)
        return QString();
    // Spaces around the word are trimmed before the exact search.
    const LookupFile::Position at = HeadwordLine(files->dictionary, word.trimmed());
    return at == LookupFile::NoLine ? QString() : files->dictionary.LineAt(at);
}

void LookupFilesCache::Release() {
    // Holders of the files keep them until they drop their pointers; the next Load reads from disk
    // again.
    files_.reset();
    stamps_.clear();
    folder_.clear();
}

std::vector<BaseWord> BaseWordsOf(const LookupFiles& files, const QString& word) {
    // Bases listed in the word information take precedence over any guess.
    if (const std::optional<WordInfo> info = files.info.Find(word); info && !info->bases.empty())
        return info->bases;
    // Guesses are made only for single ASCII words; a word found as a headword gets no bases.
    if (!IsAsciiText(word) || word.contains(u' ') ||
        HeadwordLine(files.dictionary, word) != LookupFile::NoLine)
        return {};
    // At most one guessed base is returned, from the first rule that reaches a headword.
    if (const std::optional<BaseWord> guess = GuessBaseWord(files.dictionary, word))
        return {*guess};
    return {};
}

} // namespace lexarion
