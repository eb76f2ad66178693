#include "wordlist/listimport.h"

#include "platform/filelock.h"
#include "platform/textfile.h"
#include "wordlist/wordentry.h"
#include "wordlist/wordlist.h"

#include <QFileInfo>
#include <QHash>

namespace lexarion {

namespace {

QString CleanField(const QStringList& cells, int column) {
    if (column < 0 || column >= cells.size())
        return {};
    QString text = cells[column];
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

} // namespace

ImportPlan PlanImport(const SourceTable& table, const ColumnChoice& choice,
                      const QStringList& existingWords) {
    ImportPlan plan;
    plan.rowsRead = table.rows.size();
    QHash<QString, qint64> seen; // word key -> line of the row that brought it; 0 for the list
    seen.reserve(existingWords.size() + table.rows.size());
    for (const QString& word : existingWords)
        seen.insert(WordKey(word), 0);
    plan.entries.reserve(table.rows.size());
    for (const SourceRow& row : table.rows) {
        ListEntry e{CleanField(row.cells, choice.word), CleanField(row.cells, choice.explanation),
                    CleanField(row.cells, choice.pronunciation)};
        QString reason;
        if (e.word.isEmpty()) {
            reason = QStringLiteral("单词为空");
        } else if (e.word.startsWith(u';')) {
            reason = QStringLiteral("单词以“;”开头, 词库会把这一行当作注释");
        } else if (e.word.contains(u'#')) {
            reason = QStringLiteral("单词中有“#”, 词库无法保存");
        } else if (e.explanation.contains(u'#')) {
            reason = QStringLiteral("释义中有“#”, 词库无法保存");
        } else if (e.pronunciation.contains(u'#')) {
            reason = QStringLiteral("音标中有“#”, 词库无法保存");
        } else if (const auto it = seen.constFind(WordKey(e.word)); it != seen.cend()) {
            reason = *it == 0 ? QStringLiteral("“%1”已在词库中").arg(e.word)
                              : QStringLiteral("“%1”与第 %2 行重复").arg(e.word).arg(*it);
        }
        if (!reason.isEmpty()) {
            plan.rejected.append({row.line, reason});
            continue;
        }
        seen.insert(WordKey(e.word), row.line);
        plan.entries.append({row.line, std::move(e)});
    }
    return plan;
}

QStringList ExistingWords(const QString& path) {
    QStringList words;
    if (const std::optional<QList<ListEntry>> entries = ReadListEntries(path)) {
        words.reserve(entries->size());
        for (const ListEntry& e : *entries)
            words.append(e.word);
    }
    return words;
}

bool CommitImport(const ImportPlan& plan, const QString& path, ImportTarget target,
                  const QString& description, QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Held from the look for an existing list to the writing; the caller may hold it already,
    // from before it read the list's words.
    const FileWriteLock lock(path);
    if (lock.TimedOut())
        return fail(QStringLiteral("另一个程序一直在写这个词库: %1").arg(path));
    QStringList lines;
    if (target == ImportTarget::NewList) {
        if (QFileInfo::exists(path))
            return fail(QStringLiteral("已有同名的词库: %1").arg(path));
        if (!description.isEmpty())
            lines.append(u';' + description);
    } else if (!IsOrdinaryFile(path)) {
        return fail(QStringLiteral("无法读取词库: %1").arg(path));
    }
    lines.reserve(lines.size() + plan.entries.size());
    for (const ImportedEntry& e : plan.entries)
        lines.append(EntryLine(e.entry));
    // An append adds bytes after the list's own, which stay untouched, in the list's encoding.
    const bool written = target == ImportTarget::NewList
                             ? WriteFileAtomically(path, EncodeLines(lines, TextEncoding::Gb18030))
                             : AppendLinesToTextFile(path, lines);
    if (!written)
        return fail(QStringLiteral("无法写入词库: %1").arg(path));
    return true;
}

} // namespace lexarion
