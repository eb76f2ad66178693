#pragma once

// Keeping the user's files safe when they are written. A list file (the reminders, the new-word
// book) is rewritten only after what is on the disk now has been merged in, so that a change made
// by another program (or by hand) since the file was read is kept. A save that fails is told to
// the user once per file and cause, and what it could not write stays in memory for the next save.

#include "platform/filefault.h"
#include "platform/textfile.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace lexarion {

class AppState;

class SaveLog {
public:
    // True when this file and cause have not been told since the file was last saved.
    bool FirstFailure(const QString& path, SaveFault fault);
    void Saved(const QString& path);
    // True the first time in this run of the program that `notice` is given about `path`.
    bool FirstNotice(const QString& path, QStringView notice);

    // The list a file held when the program last read or wrote it.
    void SetBase(const QString& path, const QStringList& lines);
    std::optional<QStringList> Base(const QString& path) const;

    // A setting that could not be written, read back from here and written with the next save
    // of its file.
    struct PendingSetting {
        QString file;
        QString section;
        QString key;
        QString value;
    };
    void AddPending(const PendingSetting& setting);
    std::optional<QString> Pending(const QString& file, const QString& section,
                                   const QString& key) const;
    QList<PendingSetting> TakePending(const QString& file);

private:
    QSet<QString> told_;
    QSet<QString> noticed_;
    QHash<QString, QStringList> bases_;
    QList<PendingSetting> pending_;
};

// The message for a save of `what` into `path` that failed with `fault`.
QString SaveFailureMessage(QStringView what, const QString& path, SaveFault fault);

// Records the outcome of a save: a failure is told through the program's message presenter the
// first time this file fails for this cause (and on the error output every time); a success lets
// a later failure be told again. True when saved.
bool ReportSave(const AppState& app, const QString& path, SaveFault fault, QStringView what);

// The message for `count` records of `what` that could not be written into `path` (`fault`)
// before the program ended.
QString LostAtEndMessage(QStringView what, const QString& path, SaveFault fault, qsizetype count);

// Tells, at the end of the program, that `count` records of `what` could not be written into
// `path` (`fault`) and are lost with the program: always through the message presenter (there
// is no later save that could tell it), and on the error output.
void ReportLostAtEnd(const AppState& app, const QString& path, SaveFault fault, QStringView what,
                     qsizetype count);

// The message for a file holding `what` at `path` that was not read because of `fault`
// (LinkOutside or TooLarge).
QString UnreadFileMessage(QStringView what, const QString& path, SaveFault fault);

// Tells the user that a file was not read, and why, as ReportSave tells a failed save: through
// the message presenter the first time for this file and cause (a save of it that fails for the
// same cause afterwards says nothing more), on the error output every time.
void ReportUnreadFile(const AppState& app, const QString& path, SaveFault fault, QStringView what);

// The message for a file holding `what` at `path` that the program could not read as such and
// renamed to `aside`, so that its bytes are kept while a new one begins.
QString SetAsideMessage(QStringView what, const QString& path, const QString& aside);

// Tells the user, through the message presenter and on the error output, that the file at
// `path` was set aside as `aside`.
void ReportSetAside(const AppState& app, const QString& path, const QString& aside,
                    QStringView what);

// True when `path` lies in the user's folder but is a link leading out of it: such a file is
// neither read nor written, so that one user cannot reach another's files through a link.
bool LeadsOutOfUserFolder(const AppState& app, const QString& path);

// The settings files are read at every setting, silently as missing when one of them is a link
// out of the user's folder or too large; this tells the user so, once, at the start-up.
void TellUnreadSettings(const AppState& app);

// The folder a file of the program must stay in when it is written: the user's own folder for
// the files in it, the program folder for the others. A link leading out of it is not written
// through.
QString SaveFolderFor(const AppState& app, const QString& path);

// The lines of a three-way merge: `ours` with the lines the other side added since `base` and
// without those it removed, each line counted as often as it occurs. Our order is kept; the other
// side's additions follow in their order.
QStringList MergeLines(const QStringList& base, const QStringList& ours, const QStringList& theirs);

// Told once when a file holds lines that could not be written back byte for byte (%1), and its
// original has been set aside (%2) before the rewrite.
inline constexpr QStringView KeptOriginalMessage =
    u"%1 中有程序无法读取的内容，原文件已另存为：\n%2";

// How a list file is read for a merge: its list, and the lines the program cannot read but keeps
// unchanged ahead of the list (none when empty).
struct ListFileKind {
    std::function<QStringList(const QStringList& fileLines)> listOf;
    std::function<QStringList(const QStringList& fileLines)> keptOf;
    QStringView what;                   // what the file holds, for the message of a failed save
    FileKind size = FileKind::WordList; // the limit it is read within
};

// Rewrites the user's list file `path` with the list `lines` (in the file's encoding), after
// merging in what the list gained and lost on the disk since its base was recorded. `lines`
// becomes the merged list, so that the caller's copy follows the file, also when the save fails.
// The outcome is reported as ReportSave does; on success the base becomes what was written.
bool SaveListFile(const AppState& app, const QString& path, QStringList& lines,
                  const ListFileKind& kind);

} // namespace lexarion
