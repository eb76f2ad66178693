/*
 * Merges each conflict copy that a sync engine leaves in the user's folder into its original file,
 * then removes the copy. MergeConflictCopies lists the folder, maps each name to its original
 * through ConflictCopyOriginal, and picks a merge by the original's name: MergeStudyLog for study
 * logs, MergeSettings for settings and MergeLines for reminders and word lists, while snapshot
 * copies are dropped unread. The line and log merges compare as multisets, so a line the copy
 * holds twice but the file holds once is added once. A copy is removed only when its merge returns
 * true; otherwise it is listed as kept and tried again at the next pass.
 */
#include "app/syncedfolder.h"

#include "core/settings.h"
#include "memory/memorysnapshot.h"
#include "memory/studylog.h"
#include "platform/privateprofile.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <optional>

namespace lexarion {

namespace {

constexpr QByteArrayView Bom("\xEF\xBB\xBF");

// The file's lines, each without its line end; the file's line end.
struct SplitFile {
    QList<QByteArray> lines;
    QByteArray lineEnd = "\r\n";
    bool endsWithLineEnd = true;
};

SplitFile Split(const QByteArray& bytes) {
    SplitFile file;
    // CR LF is chosen when the bytes hold any CR LF or no LF at all (empty or one line). LF alone
    // is chosen only when LF appears without any CR LF: "a\nb\r\n" gives CR LF, and "a\nb" gives
    // LF.
    file.lineEnd = bytes.contains("\r\n") || !bytes.contains('\n') ? "\r\n" : "\n";
    // An empty file counts as ending with a line end, so MergeLines puts no separator before the
    // first line it appends.
    file.endsWithLineEnd = bytes.isEmpty() || bytes.endsWith('\n');
    QByteArray text = bytes;
    // One final line end is stripped so the split yields no trailing empty line: "a\r\nb\r\n"
    // becomes "a\r\nb", which splits into "a\r" and "b" and is trimmed to "a" and "b".
    if (text.endsWith('\n'))
        text.chop(1);
    if (text.endsWith('\r'))
        text.chop(1);
    // A file of only a line end ("\n" or "\r\n") has no lines, while "\n\n" gives two empty lines.
    if (text.isEmpty())
        return file;
    for (QByteArray& line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        file.lines.push_back(line);
    }
    return file;
}

// The lines of `copy` that `file` lacks (each as often as the copy holds it more often), in the
// copy's order.
QList<QByteArray> Missing(const QList<QByteArray>& file, const QList<QByteArray>& copy) {
    // Counts each line of the file so that duplicates match one for one. With file [a] and copy
    // [a, a, b], the first a is matched and the result is [a, b].
    QHash<QByteArray, int> held;
    for (const QByteArray& line : file)
        ++held[line];
    QList<QByteArray> missing;
    for (const QByteArray& line : copy) {
        int& count = held[line];
        if (count > 0)
            --count;
        else
            missing.push_back(line);
    }
    return missing;
}

// Appends to the list file `path` the lines of `copy` it lacks. A byte-order mark at the start
// of the copy is no line of its own.
bool MergeLines(const QString& path, const QString& copy, FileKind kind, bool& changed) {
    const LimitedRead theirs = ReadFileBytes(copy, kind);
    const LimitedRead ours = ReadFileBytes(path, kind);
    // A missing file reads as empty, so the copy's lines start a new file. An existing file that
    // was not read stops the merge, so it is never overwritten with only the copy's lines.
    if (!theirs.bytes || (!ours.bytes && QFileInfo::exists(path)))
        return false;
    QByteArray oursBytes = ours.bytes.value_or(QByteArray());
    QByteArray theirsBytes = *theirs.bytes;
    if (oursBytes.startsWith(Bom) && theirsBytes.startsWith(Bom))
        theirsBytes.remove(0, Bom.size());
    const SplitFile file = Split(oursBytes);
    const QList<QByteArray> missing = Missing(file.lines, Split(theirsBytes).lines);
    if (missing.isEmpty())
        return true;
    QByteArray merged = oursBytes;
    // A file without a final line end gets one first, so "a" plus missing [b] becomes "a\r\nb\r\n"
    // instead of "ab".
    if (!merged.isEmpty() && !file.endsWithLineEnd)
        merged += file.lineEnd;
    for (const QByteArray& line : missing)
        merged += line + file.lineEnd;
    // This is set before the write, but a caller reports it only after the merge as a whole
    // succeeds.
    changed = true;
    return ReplaceFile(path, merged, QFileInfo(path).absolutePath()) == SaveFault::None;
}

// The settings: the keys of the copy that the file does not have.
bool MergeSettings(const QString& path, const QString& copy, bool& changed) {
    const LimitedRead theirs = ReadFileBytes(copy, FileKind::Settings);
    if (!theirs.bytes)
        return false;
    // When the file cannot be read, no key counts as present, and every key of the copy is
    // written.
    const std::optional<ProfileValues> ours = ReadProfileValues(path);
    std::vector<ProfileWrite> writes;
    QString section;
    for (const QString& raw : DecodeLines(*theirs.bytes).lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.sliced(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Skips keys before any section, lines without "=" or starting with it, and ";" comments.
        if (section.isEmpty() || equals <= 0 || line.startsWith(u';'))
            continue;
        const QString key = line.left(equals).trimmed();
        if (ours && ours->Value(section, key))
            continue;
        // A key repeated in the copy is written once, and its first value wins; section and key
        // are compared without case.
        if (std::ranges::any_of(writes, [&](const ProfileWrite& w) {
                return w.section.compare(section, Qt::CaseInsensitive) == 0 &&
                       w.key.compare(key, Qt::CaseInsensitive) == 0;
            }))
            continue;
        // The value is everything after the first "=", trimmed, so "k = a=b" writes "a=b" under
        // "k".
        writes.push_back({section, key, line.sliced(equals + 1).trimmed()});
    }
    if (writes.empty())
        return true;
    changed = true;
    // All missing keys go out in one write.
    return WritePrivateProfileStrings(writes, path, QFileInfo(path).absolutePath()) ==
           SaveFault::None;
}

// The study log's events of the copy that the user's log lacks go to this computer's log.
bool MergeStudyLog(const QString& copy, const QString& ownLogPath, bool& changed) {
    // Events are matched by their formatted line, counted as a multiset. An own log that exists
    // but cannot be read stops the merge, so nothing is appended twice.
    QHash<QByteArray, int> held;
    // The union of every computer's file: an event any of them holds is there.
    if (!ForEachStudyLogEntryInFile(
            ownLogPath, [&](const StudyLogEntry& entry) { ++held[FormatStudyLogLine(entry)]; }) &&
        QFileInfo::exists(ownLogPath))
        return false;
    std::vector<StudyLogEntry> missing;
    // The copy alone: its name is no log's.
    if (!ForEachStudyLogEntryInFile(copy, [&](const StudyLogEntry& entry) {
            int& count = held[FormatStudyLogLine(entry)];
            if (count > 0)
                --count;
            else
                missing.push_back(entry);
        }))
        return false;
    // Events always go to this computer's log, whichever computer's log the copy came from.
    StudyLogWriter writer(ownLogPath);
    for (const StudyLogEntry& entry : missing) {
        changed = true;
        // The first failed append stops the merge and keeps the copy. At the next pass the events
        // already appended count as held, so only the rest are appended.
        if (writer.Append(entry) != SaveFault::None)
            return false;
    }
    return true;
}

} // namespace

QString ConflictCopyOriginal(const QString& name) {
    // Capture 1 is the name before the conflict marker and capture 2 the optional extension, so a
    // copy of remind.txt maps back to remind.txt.
    static const QRegularExpression syncthing(
        QStringLiteral(R"(^(.+)\.sync-conflict-\d{8}-\d{6}-[A-Za-z0-9]{7}(\.[^.]+)?$)"));
    static const QRegularExpression nextcloud(
        QStringLiteral(R"(^(.+) \(conflicted copy[^)]*\)(\.[^.]+)?$)"));
    // The Syncthing pattern is tried first, and the first match wins.
    for (const QRegularExpression* pattern : {&syncthing, &nextcloud}) {
        const QRegularExpressionMatch match = pattern->match(name);
        if (match.hasMatch())
            return match.captured(1) + match.captured(2);
    }
    return {};
}

ConflictMerge MergeConflictCopies(const QString& userFolder, const QString& ownLogPath) {
    ConflictMerge result;
    const QDir folder(userFolder);
    // Hidden files are included, and the copies are handled in name order.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString original = ConflictCopyOriginal(name);
        if (original.isEmpty())
            continue;
        const QString copy = folder.filePath(name);
        const QString path = folder.filePath(original);
        // Links are neither read nor followed here: only the folder's own files merge.
        if (QFileInfo(copy).isSymLink() || QFileInfo(path).isSymLink())
            continue;
        bool changed = false;
        std::optional<bool> merged;
        const QString lower = original.toLower();
        // Log names are checked before the others. The remaining checks use the lower-cased name,
        // so "Remind.TXT" merges like remind.txt.
        if (IsStudyLogFileName(original))
            merged = MergeStudyLog(copy, ownLogPath, changed);
        else if (lower.endsWith(u".snapshot"))
            merged = true;
        else if (lower == u"config.ini" || IsComputerSettingsFileName(original))
            merged = MergeSettings(path, copy, changed);
        else if (lower == u"remind.txt")
            merged = MergeLines(path, copy, FileKind::Reminders, changed);
        else if (lower.endsWith(u".wsl"))
            merged = MergeLines(path, copy, FileKind::WordList, changed);
        // A copy of any other file falls through here: it is neither merged nor listed.
        if (!merged)
            continue;
        // A copy that merged but could not be removed is listed as kept as well.
        if (*merged && QFile::remove(copy)) {
            result.removed.push_back(copy);
            if (changed)
                result.changed.push_back(IsStudyLogFileName(original) ? ownLogPath : path);
        } else {
            result.kept.push_back(copy);
        }
    }
    // Several copies of one file report that file once.
    result.changed.removeDuplicates();
    return result;
}

} // namespace lexarion
