/*
 * Keeps a word-list file in memory as all of its lines plus the rows that hold entries, so edits
 * touch only entry lines and comment lines keep their places. Every edit pushes an undo step
 * recording the row and the line it replaced. Load records the entries as the base. Save re-reads
 * the file under its write lock and, when another writer changed it since that base, merges those
 * changes in through TakeOn before rewriting every line. The free functions name, list, create,
 * copy, rename and delete the *.wsl files of a folder, each reporting failure through Fail.
 */
#include "wordlist/listeditor.h"

#include "core/savelog.h"
#include "platform/filelock.h"
#include "platform/textfile.h"
#include "wordlist/wordcompare.h"
#include "wordlist/wordentry.h"
#include "wordlist/wordlist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cstdio>

namespace lexarion {

namespace {

// The lists the build makes from the dictionary source.
constexpr QStringView ShippedListNames[] = {u"All.wsl",      u"cet-4.wsl",  u"cet-6.wsl",
                                            u"zhongkao.wsl", u"gaokao.wsl", u"kaoyan.wsl",
                                            u"toefl.wsl",    u"ielts.wsl",  u"gre.wsl"};

// Counts the entries without building a document; an unopenable file counts as 0, so an unreadable
// list shows up as empty instead of failing the listing.
qsizetype CountEntries(const QString& path) {
    const std::optional<FileContents> contents = FileContents::Open(path, FileKind::WordList);
    if (!contents)
        return 0;
    qsizetype n = 0;
    // An entry line holds a "#" and does not start with ";"; both are ASCII in either encoding.
    ForEachLine(contents->Bytes(), [&](QByteArrayView line) {
        if (!line.startsWith(';') && line.contains('#'))
            ++n;
    });
    return n;
}

// Lets each failure path be a single return statement: it stores the message only when the caller
// asked for one and always yields false.
bool Fail(QString* error, const QString& why) {
    if (error)
        *error = why;
    return false;
}

} // namespace

// On failure it returns before touching any member, so a document loaded earlier stays as it was.
// Reindex must run before EntryLines, which reads entryRows_, so that base_ holds the freshly
// loaded entries.
bool ListDocument::Load(const QString& path) {
    const std::optional<QByteArray> bytes = ReadFileBytes(path, FileKind::WordList).bytes;
    if (!bytes || !IsOrdinaryFile(path))
        return false;
    path_ = path;
    lines_ = DecodeLines(*bytes).lines;
    undo_.clear();
    modified_ = false;
    Reindex();
    base_ = EntryLines();
    return true;
}

// Only the entry lines, in file order; this is the form that Save compares with the file and that
// is kept as base_.
QStringList ListDocument::EntryLines() const {
    QStringList entries;
    entries.reserve(Count());
    for (const qsizetype row : entryRows_)
        entries.append(lines_[row]);
    return entries;
}

// Three-way merge of base_ (the file as last read or written), our entries and theirs. When the
// result equals ours nothing changes, not even the undo history.
ListDocument::Merge ListDocument::TakeOn(const QStringList& theirs) {
    const QStringList ours = EntryLines();
    const QStringList merged = MergeLines(base_, ours, theirs);
    if (merged == ours)
        return {};
    // Our lines stay where they are, comments among them; the file's additions follow.
    QHash<QString, qsizetype> left;
    for (const QString& line : merged)
        ++left[line];
    QStringList lines;
    lines.reserve(lines_.size() + merged.size() - ours.size());
    const auto take = [&](const QString& line) {
        qsizetype& n = left[line];
        if (n > 0) {
            lines.append(line);
            --n;
        }
    };
    // Non-entry lines (comments) are copied unconditionally, so they keep their positions relative
    // to the surviving entries.
    for (const QString& line : std::as_const(lines_)) {
        if (IsEntryLine(line))
            take(line);
        else
            lines.append(line);
    }
    for (const QString& line : merged)
        take(line);
    lines_ = lines;
    Reindex();
    // The recorded rows belonged to the layout before the merge and no longer hold, so the history
    // is dropped.
    undo_.clear();
    Merge change;
    // Counts which of our entries survived; each one with no copy left in merged is a removal. In
    // the example above b has none, so removed is 1 and added is 2 - (2 - 1) = 1.
    QHash<QString, qsizetype> kept;
    for (const QString& line : merged)
        ++kept[line];
    for (const QString& line : ours) {
        if (qsizetype& n = kept[line]; n > 0)
            --n;
        else
            ++change.removed;
    }
    change.added = merged.size() - (ours.size() - change.removed);
    return change;
}

// Must run after any change that shifts rows (a removal, an insertion, a merge); an entry's index
// is its position in entryRows_.
void ListDocument::Reindex() {
    entryRows_.clear();
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (IsEntryLine(lines_[i]))
            entryRows_.push_back(i);
    }
}

ListEntry ListDocument::Entry(qsizetype index) const {
    const QString& line = LineOf(index);
    return {EntryWord(line, {}), EntryExplanation(line, {}), EntryPronounce(line, {})};
}

// The checks run in this order and the first failing one is reported. "#" and line breaks are
// refused because a stored entry is one line with its fields joined by "#". The duplicate test
// compares the trimmed word with every other entry's word, skipping `index` itself; -1 skips none.
QString ListDocument::Problem(const ListEntry& entry, qsizetype index) const {
    if (entry.word.trimmed().isEmpty())
        return QStringLiteral("单词不能为空");
    if (entry.word.trimmed().startsWith(u';'))
        return QStringLiteral("单词不能以“;”开头");
    if (entry.word.contains(u'#') || entry.explanation.contains(u'#') ||
        entry.pronunciation.contains(u'#'))
        return QStringLiteral("单词、释义和音标中不能有“#”");
    for (const QString& field : {entry.word, entry.explanation, entry.pronunciation}) {
        if (field.contains(u'\n') || field.contains(u'\r'))
            return QStringLiteral("单词、释义和音标中不能换行");
    }
    const QString word = entry.word.trimmed();
    for (qsizetype i = 0; i < Count(); ++i) {
        if (i != index && WordsEqual(EntryWord(LineOf(i), {}), word))
            return QStringLiteral("词库中已有“%1”").arg(word);
    }
    return {};
}

// Appends at the end, so no existing row moves and entryRows_ is extended directly instead of
// rebuilt. The fields are stored trimmed.
bool ListDocument::Add(const ListEntry& entry) {
    if (!Problem(entry, -1).isEmpty())
        return false;
    const qsizetype row = lines_.size();
    lines_.append(EntryLine(
        {entry.word.trimmed(), entry.explanation.trimmed(), entry.pronunciation.trimmed()}));
    entryRows_.push_back(row);
    undo_.push_back({Step::Added, Count() - 1, {}, row});
    modified_ = true;
    return true;
}

// The old line is recorded before it is overwritten so that Undo can put it back at the same row;
// the number of rows is unchanged, so no reindex is needed.
bool ListDocument::Change(qsizetype index, const ListEntry& entry) {
    if (index < 0 || index >= Count() || !Problem(entry, index).isEmpty())
        return false;
    undo_.push_back({Step::Changed, index, LineOf(index), entryRows_[size_t(index)]});
    LineOf(index) = EntryLine(
        {entry.word.trimmed(), entry.explanation.trimmed(), entry.pronunciation.trimmed()});
    modified_ = true;
    return true;
}

// Removing a line moves every later row up by one, hence the Reindex.
bool ListDocument::Remove(qsizetype index) {
    if (index < 0 || index >= Count())
        return false;
    const qsizetype row = entryRows_[size_t(index)];
    undo_.push_back({Step::Removed, index, lines_[row], row});
    lines_.removeAt(row);
    Reindex();
    modified_ = true;
    return true;
}

// Steps are undone newest first, so each recorded row still fits the layout its step left behind:
// an Added row is still the last line, and a Removed line goes back where it was. The document
// stays marked modified even when the history becomes empty.
bool ListDocument::Undo() {
    if (undo_.empty())
        return false;
    const Step step = undo_.back();
    undo_.pop_back();
    switch (step.kind) {
    case Step::Added:
        lines_.removeAt(step.row);
        break;
    case Step::Changed:
        lines_[step.row] = step.line;
        break;
    case Step::Removed:
        lines_.insert(step.row, step.line);
        break;
    }
    Reindex();
    modified_ = true;
    return true;
}

// An empty or all-blank text matches every entry and yields the indices 0 to Count()-1.
QList<qsizetype> ListDocument::Search(const QString& text) const {
    QList<qsizetype> found;
    const QString needle = text.trimmed();
    for (qsizetype i = 0; i < Count(); ++i) {
        if (needle.isEmpty() || Matches(i, needle))
            found.append(i);
    }
    return found;
}

bool ListDocument::Matches(qsizetype index, const QString& needle) const {
    // The line holds the fields joined by "#", so a needle without one matches inside a field.
    return !needle.contains(u'#') && LineOf(index).contains(needle, Qt::CaseInsensitive);
}

// The lock is taken before reading, so no other writer can change the file between the merge and
// the rewrite.
bool ListDocument::Save(QString* error, Merge* merged) {
    const FileWriteLock lock(path_);
    if (lock.TimedOut())
        return Fail(error, QStringLiteral("无法保存词库 %1：另一个程序一直在写它，请稍后再保存。")
                               .arg(QDir::toNativeSeparators(path_)));
    Merge change;
    // A file gone meanwhile is made anew from the document; one that cannot be read is not
    // rewritten (the rewrite below says why).
    if (const std::optional<QByteArray> bytes = ReadFileBytes(path_, FileKind::WordList).bytes) {
        QStringList theirs;
        for (const QString& line : DecodeLines(*bytes).lines)
            if (IsEntryLine(line))
                theirs.append(line);
        // The file is compared with base_ and not with our entries, so only a change since the
        // last read or write counts as another writer's; our own edits alone never cause a merge.
        if (theirs != base_) {
            change = TakeOn(theirs);
            base_ = theirs; // what is merged in already, should this write fail
        }
    }
    if (merged)
        *merged = change;
    if (const SaveFault fault = RewriteTextFile(path_, lines_, QString()); fault != SaveFault::None)
        return Fail(error, SaveFailureMessage(u"词库", path_, fault).simplified());
    // After a successful write the file holds exactly our entries, so they become the base for the
    // next Save's comparison.
    base_ = EntryLines();
    modified_ = false;
    return true;
}

// Regular files matching *.wsl, sorted by name with letter case ignored.
QList<ListFileInfo> ListsInFolder(const QString& folder) {
    QList<ListFileInfo> lists;
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.wsl")}, QDir::Files,
                                                           QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        ListFileInfo info;
        info.name = file.fileName();
        info.path = file.filePath();
        info.entries = CountEntries(info.path);
        // A symbolic link counts as shipped whatever its name; any other file counts as shipped
        // when its name matches, ignoring case, one of the lists the build makes.
        info.shipped = file.isSymLink();
        for (QStringView name : ShippedListNames)
            info.shipped = info.shipped || info.name.compare(name, Qt::CaseInsensitive) == 0;
        lists.append(info);
    }
    return lists;
}

QString ListFileNameFor(const QString& name) {
    QString file = name.trimmed();
    if (file.isEmpty() || file.contains(u'/') || file.contains(QChar(0)))
        return {};
    if (!file.endsWith(u".wsl", Qt::CaseInsensitive))
        file += u".wsl";
    if (file.startsWith(u'.'))
        return {};
    return file;
}

// The lock is held across the existence check and the write, so two creators of the same name
// cannot both pass the check. The new list is an empty file.
bool CreateList(const QString& folder, const QString& name, QString* error) {
    const QString file = ListFileNameFor(name);
    if (file.isEmpty())
        return Fail(error, QStringLiteral("词库名不能用：%1").arg(name));
    const QString path = folder + u'/' + file;
    const FileWriteLock lock(path); // an import making the same list waits, and then finds it
    // QFileInfo::exists follows links and is false for a dangling one, so isSymLink makes a
    // dangling link count as a taken name as well.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return Fail(error, QStringLiteral("已有同名的词库：%1").arg(file));
    if (!WriteFileAtomically(path, QByteArray()))
        return Fail(error, QStringLiteral("无法建立词库：%1").arg(path));
    return true;
}

bool CopyList(const QString& path, const QString& folder, const QString& newName, QString* error) {
    const QString file = ListFileNameFor(newName);
    if (file.isEmpty())
        return Fail(error, QStringLiteral("词库名不能用：%1").arg(newName));
    const QString target = folder + u'/' + file;
    const FileWriteLock lock(target);
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return Fail(error, QStringLiteral("已有同名的词库：%1").arg(file));
    // The source is copied byte for byte, so its encoding and comment lines carry over unchanged.
    const std::optional<QByteArray> bytes = ReadFileBytes(path, FileKind::WordList).bytes;
    if (!bytes)
        return Fail(error, QStringLiteral("无法读取词库：%1").arg(path));
    if (!WriteFileAtomically(target, *bytes))
        return Fail(error, QStringLiteral("无法写入词库：%1").arg(target));
    return true;
}

bool RenameList(const QString& path, const QString& newName, QString* error) {
    const QString file = ListFileNameFor(newName);
    if (file.isEmpty())
        return Fail(error, QStringLiteral("词库名不能用：%1").arg(newName));
    const QString target = QFileInfo(path).absolutePath() + u'/' + file;
    // A rename that changes only letter case (gre.wsl to GRE.wsl) skips the existence check, which
    // on a file system that ignores case would find the file itself.
    const bool sameFile = QFileInfo(path).fileName().compare(file, Qt::CaseInsensitive) == 0;
    if (!sameFile && (QFileInfo::exists(target) || QFileInfo(target).isSymLink()))
        return Fail(error, QStringLiteral("已有同名的词库：%1").arg(file));
    // rename() replaces atomically; a link is renamed as the link it is.
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) !=
        0)
        return Fail(error, QStringLiteral("无法改名：%1").arg(path));
    return true;
}

// Fails only when QFile::remove does; the message names the path.
bool DeleteList(const QString& path, QString* error) {
    if (!QFile::remove(path))
        return Fail(error, QStringLiteral("无法删除词库：%1").arg(path));
    return true;
}

} // namespace lexarion
