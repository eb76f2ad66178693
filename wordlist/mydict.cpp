/*
 * Keeps the user's new-word book: its path in the user's folder, whether it is the loaded list,
 * adding and removing entries, and writing it back. While another list is loaded the file is
 * changed directly by appending one line; while the book is loaded (the setting names it and
 * `loadedWordListPath` is that same file) changes go to `app.wordList` and SaveMyDict writes the
 * file at once. Every addition or deletion that takes effect is reported as a study event naming
 * the entry's word. RememberMyDictAsRead must follow a load of the book so the save log holds the
 * lines as read.
 */
#include "wordlist/mydict.h"

#include "core/appstate.h"
#include "core/savelog.h"
#include "core/settings.h"
#include "core/studyevents.h"
#include "platform/textfile.h"
#include "wordlist/wordentry.h"
#include "wordlist/wordlist.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace lexarion {

namespace {

QString BookName() {
    return QString::fromUtf16(MyDictFileName);
}

// The name the save reports and SaveListFile give the book.
constexpr QStringView MyDictWhat = u"生词本";

// The entries of the book's lines, as a load takes them.
QStringList EntriesOf(const QStringList& fileLines) {
    QStringList entries;
    for (const QString& line : fileLines)
        if (IsEntryLine(line))
            entries.append(line);
    return entries;
}

// Reports an addition or deletion under the entry's word and the list it concerns.
void ReportBookEvent(const AppState& app, StudyEventKind kind, const QString& line,
                     const QString& list) {
    ReportStudyEvent(app, kind, EntryWord(line, line), list);
}

} // namespace

QString MyDictPath(const AppState& app) {
    return UserFilePath(app, BookName());
}

bool IsMyDictLoaded(const AppState& app) {
    // Both sides carry the same Dicts/ prefix, so only the setting's value is compared with the
    // book's file name: "mydict.WSL" matches, and any other name or a name with a folder part does
    // not.
    const QString dicts = ProgramFilePath(app, QStringLiteral("Dicts/"));
    const QString named = dicts + Read(app, setting::DictionaryFile);
    return named.compare(dicts + BookName(), Qt::CaseInsensitive) == 0;
}

MyDictAddition AddToMyDict(AppState& app) {
    // Adding the current word of the loaded book would only add it to itself.
    if (IsMyDictLoaded(app)) {
        ShowProgramMessage(app, u"你现在所用的词库就是 "_qs + BookName() + u" 呀,不用再加了."_qs,
                           u"信息"_qs, MessageIcon::Information);
        return MyDictAddition::NotAdded;
    }
    if (!app.wordList.IsValidPosition(app.currentWordIndex))
        return MyDictAddition::NotAdded;
    const QString line = app.wordList.Item(app.currentWordIndex);
    // Checked against the file, so a word already there is reported without writing anything.
    if (MyDictHolds(app, line))
        return MyDictAddition::AlreadyThere;
    return AppendToMyDict(app, line, LoadedListName(app)) ? MyDictAddition::Added
                                                          : MyDictAddition::NotAdded;
}

bool MyDictHolds(const AppState& app, const QString& line) {
    // The word is the text before the first '#', trimmed: "  Apple #n. apple" gives "Apple", which
    // matches an entry "apple#..." since the comparison ignores case.
    const auto wordOf = [](const QString& entry) { return entry.section(u'#', 0, 0).trimmed(); };
    const QString word = wordOf(line);
    // An empty word would match every entry that starts with '#', so a line without a word is
    // never called a duplicate.
    if (word.isEmpty())
        return false;
    // A book behind a link out of the user's folder is not read and counts as holding nothing.
    if (LeadsOutOfUserFolder(app, MyDictPath(app)))
        return false;
    const std::optional<QByteArray> bytes =
        ReadFileBytes(MyDictPath(app), FileKind::WordList).bytes;
    // An unreadable book counts as not holding the word, so AddToMyDict goes on to append and any
    // write failure is reported there.
    if (!bytes)
        return false;
    const QStringList lines = DecodeLines(*bytes).lines;
    return std::ranges::any_of(lines, [&](const QString& entry) {
        return wordOf(entry).compare(word, Qt::CaseInsensitive) == 0;
    });
}

bool AddEntryToMyDict(AppState& app, const QString& line, const QString& fromList) {
    // With another list loaded the file is the only copy, so the entry goes straight onto it.
    if (!IsMyDictLoaded(app))
        return AppendToMyDict(app, line, fromList);
    // The loaded book is written at once, so that the word survives any end of the program.
    app.wordList.Append(line);
    ReportBookEvent(app, StudyEventKind::AddedToBook, line, fromList);
    return SaveMyDict(app);
}

bool AppendToMyDict(AppState& app, const QString& line, const QString& fromList) {
    const QString path = MyDictPath(app);
    // Otherwise the word would seem added and be missing when the book is opened.
    if (!ReportSave(app, path, AppendLineToTextFile(path, line, SaveFolderFor(app, path)),
                    MyDictWhat))
        return false;
    // Only reached after a successful write, so a failed append reports no event.
    ReportBookEvent(app, StudyEventKind::AddedToBook, line, fromList);
    return true;
}

void DeleteFromMyDict(AppState& app) {
    if (!IsMyDictLoaded(app)) {
        ShowProgramMessage(app, u"你现在所用的词库不是 "_qs + BookName() + u",你不能删除."_qs,
                           u"信息"_qs, MessageIcon::Information);
        return;
    }
    if (!app.wordList.IsValidPosition(app.currentWordIndex))
        return;
    const QString line = app.wordList.Item(app.currentWordIndex);
    app.wordList.RemoveAt(app.currentWordIndex);
    // The book's own name is given as the list, since the entry leaves it rather than arriving
    // from another list.
    ReportBookEvent(app, StudyEventKind::DeletedFromBook, line, BookName());
    // Written at once, so that the word stays deleted whatever ends the program.
    SaveMyDict(app);
}

bool SaveMyDict(AppState& app) {
    // Nothing in memory belongs to the book, so there is nothing to write and no failure.
    if (!IsMyDictLoaded(app))
        return true;
    const QString path = MyDictPath(app);
    // The setting names the book but the list came from another file (or none), so writing it
    // would replace the book with that list.
    if (app.loadedWordListPath.isEmpty() || QFileInfo(app.loadedWordListPath) != QFileInfo(path))
        return true;
    // A copy passed to SaveListFile, which may change it; comparing it afterwards shows whether
    // the file held entries the list lacks.
    QStringList lines = app.wordList.Lines();
    // EntriesOf picks the entries out of the file's lines in the same way a load does.
    const bool saved = SaveListFile(app, path, lines, {&EntriesOf, {}, MyDictWhat});
    // Entries added to the file meanwhile (the lookup window appends to it) join the list.
    if (lines != app.wordList.Lines()) {
        // The list is rebuilt from the saved lines so it matches the file exactly.
        app.wordList.RemoveAll();
        for (const QString& line : lines)
            app.wordList.Append(line);
    }
    return saved;
}

void RememberMyDictAsRead(AppState& app) {
    // Only when the book was loaded from its own file: its lines as read become the save log's
    // base for that path.
    if (IsMyDictLoaded(app) && !app.loadedWordListPath.isEmpty() &&
        QFileInfo(app.loadedWordListPath) == QFileInfo(MyDictPath(app)))
        app.saveLog->SetBase(MyDictPath(app), app.wordList.Lines());
}

} // namespace lexarion
