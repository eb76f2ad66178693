/*
 * Turns rows read from another program's file into an import plan, then writes the planned entries
 * into a word list. ImportPlanner cleans each row's chosen fields and rejects rows a list file
 * cannot hold or whose case-folded word repeats. It tracks each accepted word key with its row's
 * line, and with 0 for words already in the list. PlanImport feeds it a whole table and ReadImport
 * feeds it rows as they stream in; RejectWordsInList applies the existing-list check afterwards,
 * once that list has been read. CommitImport takes the file's write lock, then either builds a new
 * GB18030 file in memory or gathers lines to append, checking the size limit and the cancel
 * callback before anything is written.
 */
#include "wordlist/listimport.h"

#include "platform/filefault.h"
#include "platform/filelock.h"
#include "platform/textfile.h"
#include "wordlist/wordentry.h"
#include "wordlist/wordlist.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <utility>

namespace lexarion {

namespace {

// A negative or out-of-range column, such as -1 for no pronunciation column, gives an empty field:
// that is allowed for the explanation and pronunciation, but a row with no word is rejected.
QString CleanField(const QStringList& cells, int column) {
    if (column < 0 || column >= cells.size())
        return {};
    QString text = cells[column];
    // A line break inside a field would split an entry over several lines of the list file; U+2028
    // and U+2029 are Unicode's line and paragraph separators.
    for (QChar& c : text) {
        if (c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029))
            c = u' ';
    }
    return text.trimmed();
}

// The key under which two words count as the same: the program's word comparison folds case
// code point by code point, as Qt's case folding does.
QString WordKey(const QString& word) {
    return word.toCaseFolded();
}

// At most the bytes `text` takes in either encoding a list is written in.
qsizetype EncodedSizeBound(QStringView text) {
    // Counts 1 for each ASCII code unit and 3 for any other UTF-16 unit, so a surrogate pair
    // counts 6.
    qsizetype bytes = 0;
    for (QChar c : text)
        bytes += c.unicode() < 0x80 ? 1 : 3;
    return bytes;
}

QString ListSizeError(const QString& path) {
    // The limit shifted right by 20 gives whole megabytes, rounded down.
    return QStringLiteral("导入后的词库 %1 会超过 %2 MB，程序将无法读取它，所以没有写入。")
        .arg(QFileInfo(path).fileName())
        .arg(MaxFileBytes(FileKind::WordList) >> 20);
}

} // namespace

ImportPlanner::ImportPlanner(const QStringList& existingWords) {
    seen_.reserve(existingWords.size());
    for (const QString& word : existingWords)
        seen_.insert(WordKey(word), 0);
}

void ImportPlanner::Add(const SourceRow& row, const ColumnChoice& choice) {
    ++plan_.rowsRead;
    ListEntry e{CleanField(row.cells, choice.word), CleanField(row.cells, choice.explanation),
                CleanField(row.cells, choice.pronunciation)};
    QString reason;
    // The checks run in order and only the first failure is reported, so a row with an empty word
    // never reports a "#".
    if (e.word.isEmpty()) {
        reason = QStringLiteral("单词为空");
    } else if (e.word.startsWith(u';')) {
        reason = QStringLiteral("单词以“;”开头，词库会把这一行当作注释");
    } else if (e.word.contains(u'#')) {
        reason = QStringLiteral("单词中有“#”，词库无法保存");
    } else if (e.explanation.contains(u'#')) {
        reason = QStringLiteral("释义中有“#”，词库无法保存");
    } else if (e.pronunciation.contains(u'#')) {
        reason = QStringLiteral("音标中有“#”，词库无法保存");
    } else if (const auto it = seen_.constFind(WordKey(e.word)); it != seen_.cend()) {
        reason = *it == 0 ? QStringLiteral("“%1”已在词库中").arg(e.word)
                          : QStringLiteral("“%1”与第 %2 行重复").arg(e.word).arg(*it);
    }
    if (!reason.isEmpty()) {
        plan_.rejected.append({row.line, reason});
        return;
    }
    // Only accepted rows enter seen_, so a row rejected for a "#" does not block a later row with
    // the same word.
    seen_.insert(WordKey(e.word), row.line);
    plan_.entries.append({row.line, std::move(e)});
}

ImportPlan ImportPlanner::TakePlan() {
    seen_.clear();
    // Leaves the planner empty, with rowsRead back at 0 and no remembered words, so later rows are
    // not checked against earlier ones.
    return std::exchange(plan_, {});
}

ImportPlan PlanImport(const SourceTable& table, const ColumnChoice& choice,
                      const QStringList& existingWords) {
    ImportPlanner planner(existingWords);
    for (const SourceRow& row : table.rows)
        planner.Add(row, choice);
    return planner.TakePlan();
}

StreamedImport ReadImport(const QString& path, const TextOptions& options,
                          const std::optional<ColumnChoice>& choice,
                          const std::function<bool(double)>& keepGoing) {
    StreamedImport result;
    // Built without existing words; the list's words can be checked later with RejectWordsInList.
    ImportPlanner planner;
    result.head = ReadSource(path, options, [&](const SourceTable& head, SourceRow&& row) {
        // head.suggested is settled before the first row is handed over, so every row is placed
        // under the same columns.
        planner.Add(row, choice.value_or(head.suggested));
        // The row that triggers the stop has already been planned; with no callback, reading never
        // stops.
        result.stopped = keepGoing && !keepGoing(head.progress);
        return !result.stopped;
    });
    result.plan = planner.TakePlan();
    return result;
}

void RejectWordsInList(ImportPlan& plan, const QStringList& existingWords) {
    if (existingWords.isEmpty())
        return;
    QSet<QString> listed;
    listed.reserve(existingWords.size());
    for (const QString& word : existingWords)
        listed.insert(WordKey(word));
    qsizetype kept = 0;
    bool rejected = false;
    // Compacts in place. For example, with A, B, C where B is listed, A stays, B is rejected, C
    // moves to index 1 and the list is resized to 2.
    for (qsizetype i = 0; i < plan.entries.size(); ++i) {
        ImportedEntry& e = plan.entries[i];
        if (listed.contains(WordKey(e.entry.word))) {
            plan.rejected.append({e.line, QStringLiteral("“%1”已在词库中").arg(e.entry.word)});
            rejected = true;
        } else if (kept++ != i) {
            plan.entries[kept - 1] = std::move(e);
        }
    }
    plan.entries.resize(kept);
    // The new rejections were appended after the planner's own, so a stable sort by line restores
    // line order.
    if (rejected)
        std::stable_sort(
            plan.rejected.begin(), plan.rejected.end(),
            [](const RejectedRow& a, const RejectedRow& b) { return a.line < b.line; });
}

QString SafeListName(QStringView name) {
    QString safe;
    safe.reserve(name.size());
    for (QChar c : name) {
        const bool unsafe = c.category() == QChar::Other_Control ||
                            c.category() == QChar::Separator_Line ||
                            c.category() == QChar::Separator_Paragraph || c == u'#' || c == u'/' ||
                            c == u'\\' || c == QChar(0xFEFF);
        const QChar put = unsafe || c.isSpace() ? QChar(u' ') : c;
        // Skips a space at the start or after another space, so a run of spaces becomes one and no
        // leading space is kept.
        if (put == u' ' && (safe.isEmpty() || safe.endsWith(u' ')))
            continue;
        safe += put;
    }
    safe = safe.trimmed();
    // For example, "..notes" becomes "notes".
    while (safe.startsWith(u'.'))
        safe.remove(0, 1);
    return safe.trimmed();
}

QStringList ExistingWords(const QString& path) {
    QStringList words;
    // A list that cannot be read yields no words, the same as a missing file.
    if (const std::optional<QList<ListEntry>> entries = ReadListEntries(path)) {
        words.reserve(entries->size());
        for (const ListEntry& e : *entries)
            words.append(e.word);
    }
    return words;
}

bool CommitImport(const ImportPlan& plan, const QString& path, ImportTarget target,
                  const QString& description, QString* error,
                  const std::function<bool(double)>& keepGoing) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const qsizetype count = plan.entries.size();
    qsizetype ready = 0;
    // The share is the number of entries made ready divided by the total, for example 50 of 200
    // gives 0.25. With no entries the loop never runs, so there is no division by zero.
    auto stopped = [&] { return keepGoing && !keepGoing(double(++ready) / double(count)); };
    const QString stoppedText = QStringLiteral("导入已取消。");
    // Held from the look for an existing list to the writing; the caller may hold it already,
    // from before it read the list's words.
    const FileWriteLock lock(path);
    if (lock.TimedOut())
        return fail(QStringLiteral("另一个程序一直在写这个词库：%1").arg(path));
    const qint64 limit = MaxFileBytes(FileKind::WordList);
    SaveFault fault = SaveFault::None;
    if (target == ImportTarget::NewList) {
        // QFileInfo::exists follows links, so a dangling symlink counts as absent; the isSymLink
        // check refuses it too.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            return fail(QStringLiteral("已有同名的词库：%1").arg(path));
        // The lines go straight into the file's bytes: an import of a large file holds its
        // entries and their bytes, never a third copy as lines.
        QByteArray bytes;
        const QString comment = SafeListName(description);
        if (!comment.isEmpty())
            bytes += EncodeText(QString(u';' + comment), TextEncoding::Gb18030) + "\r\n";
        for (const ImportedEntry& e : plan.entries) {
            bytes += EncodeText(EntryLine(e.entry), TextEncoding::Gb18030);
            bytes += "\r\n";
            // Checked after each line, so building stops as soon as the bytes pass the limit.
            if (bytes.size() > limit)
                return fail(ListSizeError(path));
            if (stopped())
                return fail(stoppedText);
        }
        fault = ReplaceFile(path, ReadableFileBytes(std::move(bytes), TextEncoding::Gb18030));
    } else {
        if (const QString why = ReadFailureReason(path, limit); !why.isEmpty())
            return fail(QStringLiteral("无法读取词库 %1：%2").arg(path, why));
        qint64 size = QFileInfo(path).size();
        QStringList lines;
        lines.reserve(plan.entries.size());
        for (const ImportedEntry& e : plan.entries) {
            lines.append(EntryLine(e.entry));
            // Adds 2 for "\r\n"; this is an estimate from EncodedSizeBound, not the bytes actually
            // written, so the size is known before the append.
            size += EncodedSizeBound(lines.last()) + 2;
            if (stopped())
                return fail(stoppedText);
        }
        // Unlike a new list, an append checks the limit only after every line has been gathered.
        if (size > limit)
            return fail(ListSizeError(path));
        // An append adds bytes after the list's own, which stay untouched, in the list's
        // encoding.
        fault = AppendLinesToTextFile(path, lines, QString());
    }
    if (fault != SaveFault::None)
        return fail(QStringLiteral("无法写入词库 %1：%2").arg(path, SaveFaultText(fault)));
    return true;
}

} // namespace lexarion
