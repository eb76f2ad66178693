/*
 * Loads word-list files into a WordList, reads a list's description line and turns a list's name
 * into its path. The path-based loader only reads and filters entry lines; the AppState loader
 * adds the rest in order: refusing a book linked out of the user's folder, sorting a shipped list
 * alphabetically when chosen, moving the current word, recording the absolute path, then giving
 * the save log the book's lines. The sort comes before the move so the move sees the final order.
 */
#include "wordlist/wordlist.h"

#include "core/appstate.h"
#include "core/savelog.h"
#include "core/settings.h"
#include "core/wordposition.h"
#include "platform/textfile.h"
#include "wordlist/mydict.h"
#include "wordlist/shippedlists.h"

#include <QFile>
#include <QFileInfo>

namespace lexarion {

bool IsEntryLine(QStringView line) {
    // ";a#b" is a comment despite its '#'; "word" without '#' is ignored.
    return !line.startsWith(u';') && line.contains(u'#');
}

bool LoadWordList(const QString& path, WordList& list, qint32& currentWordIndex) {
    list.RemoveAll();
    // Anything but an ordinary file fails; creating the file makes a missing list load, empty,
    // next time.
    if (!IsOrdinaryFile(path)) {
        CreateEmptyFile(path);
        return false;
    }
    const std::optional<QByteArray> bytes = ReadFileBytes(path, FileKind::WordList).bytes;
    // The list was already emptied above, so an unreadable or oversized file leaves it empty.
    if (!bytes)
        return false;
    const TextLines text = DecodeLines(*bytes);
    list.Reserve(text.lines.size());
    for (const QString& line : text.lines) {
        if (IsEntryLine(line))
            list.Append(line);
    }
    currentWordIndex = 0;
    return true;
}

bool LoadWordList(AppState& app, const QString& path) {
    // The new-word book behind a link out of the user's folder is another's: not read, and told.
    if (LeadsOutOfUserFolder(app, path)) {
        ReportUnreadFile(app, path, SaveFault::LinkOutside, u"生词本");
        app.wordList.RemoveAll();
        app.loadedWordListPath.clear();
        return false;
    }
    // Starts from the current index and is set to 0 by a successful load; on failure the current
    // word is not moved.
    qint32 position = app.currentWordIndex;
    const bool ok = LoadWordList(path, app.wordList, position);
    // A shipped list is written most frequent first; the other order is made here.
    if (ok && ReadListOrder(app) == ListOrder::Alphabetical && IsShippedListPath(app, path))
        SortAlphabetically(app.wordList);
    if (ok)
        MoveCurrentWord(app, WordMove::ListLoad, position);
    // Absolute, so the QFileInfo comparisons in mydict.cpp match; cleared on failure so no save is
    // aimed at an unloaded file.
    app.loadedWordListPath = ok ? QFileInfo(path).absoluteFilePath() : QString();
    if (ok)
        RememberMyDictAsRead(app);
    return ok;
}

std::optional<QString> ReadWordListDescription(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Only the first 4096 bytes are read; the first line is cut at its first CR or LF, whichever
    // comes first, so "; CET\r\nabc#x" gives "; CET" and the description " CET".
    QByteArray head = file.read(4096);
    const qsizetype end = head.indexOf('\n');
    const qsizetype cr = head.indexOf('\r');
    const qsizetype lineEnd = cr >= 0 && (end < 0 || cr < end) ? cr : end;
    if (lineEnd >= 0)
        head.truncate(lineEnd);
    const TextLines text = DecodeLines(head);
    if (text.lines.isEmpty() || !text.lines.first().startsWith(u';'))
        return std::nullopt;
    return text.lines.first().mid(1);
}

QString WordListPathForName(const AppState& app, const QString& name) {
    // The book's name, in any letter case, maps to the current user's folder, keeping the case
    // given; every other name goes under Dicts/.
    if (name.compare(MyDictFileName, Qt::CaseInsensitive) == 0)
        return ProgramFilePath(app, QStringLiteral("users/") + app.currentUser + u'/' + name);
    return ProgramFilePath(app, QStringLiteral("Dicts/") + name);
}

} // namespace lexarion
