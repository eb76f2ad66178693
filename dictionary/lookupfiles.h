#pragma once

// The dictionary's files of a program folder (Dicts/All.wsl, its Chinese index All_cn.idx, the
// word information All_info.idx and the words in context All_ex.idx), loaded together and kept
// while the program runs, and what every reader asks of them: a headword's line, and the base words
// of an inflected form. The lookup window, the selection pop-up and the review's cards read the
// dictionary through these.

#include "dictionary/lookupfile.h"
#include "dictionary/lookupinfo.h"
#include "dictionary/spellsuggest.h"
#include "dictionary/wordcontext.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

namespace lexarion {

// The lookup files of a program folder, loaded together: the dictionary, the Chinese index and
// the word information and the words in context (either of which may be missing).
struct LookupFiles {
    LookupFile dictionary;
    LookupFile chineseIndex;
    WordInfoFile info;
    WordContextFile context;

    // The dictionary's index for suggestions, made at the first suggestion and kept with the
    // files.
    const SpellIndex& Spelling() const;

private:
    mutable std::unique_ptr<SpellIndex> spelling_;
};

// Loads Dicts/All_cn.idx, then Dicts/All.wsl (both loads always run), Dicts/All_info.idx and
// Dicts/All_ex.idx.
// Null when either of the first two failed (a missing one has been created empty).
std::shared_ptr<const LookupFiles> LoadLookupFiles(const QString& programFolder);

// Keeps the lookup files of the last load while the program runs, so that later openings of the
// lookup window and the selection pop-up find them ready: the files are mapped, so what they hold
// costs only pages the system can drop and read again. A file changed on disk (or gone) since is
// loaded anew.
class LookupFilesCache {
public:
    std::shared_ptr<const LookupFiles> Load(const QString& programFolder);
    // Load ahead of the first lookup, when both files are there (a missing one is left to the
    // first opening, which creates it and reports it).
    void Preload(const QString& programFolder);
    void Release();
    // The dictionary's entry line of the headword `word`, for the review's cards; empty when it
    // has none, or when the lookup files are not there (they are not created for it).
    QString EntryLine(const QString& programFolder, const QString& word);
    // The example sentences of `word` (ExampleSentences) the same way, for the cards.
    std::vector<ExampleSentence> Sentences(const QString& programFolder, const QString& word);

private:
    struct Stamp {
        QString path;
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const Stamp&) const = default;
    };
    static std::vector<Stamp> StampsOf(const QString& programFolder);
    // The files when the dictionary and its index are there, loaded; null otherwise.
    std::shared_ptr<const LookupFiles> LoadPresent(const QString& programFolder);

    QString folder_;
    std::vector<Stamp> stamps_;
    std::shared_ptr<const LookupFiles> files_;
};

// The base words of `word` when it is an inflected form: the word information's, else, for a
// word that is no headword, the headwords that rules of English endings lead to ("walked":
// walk; "stopping": stop; "happier": happy).
std::vector<BaseWord> BaseWordsOf(const LookupFiles& files, const QString& word);

// The line of the headword `word` in the dictionary, NoLine when there is none.
LookupFile::Position HeadwordLine(const LookupFile& dictionary, const QString& word);

} // namespace lexarion
