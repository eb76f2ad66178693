#pragma once

// Reading and writing the program's text files: whole-file reads, line splitting, atomic
// replacement, and finding the program's own files whatever their letter case.

#include "platform/textcodec.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QFile;

namespace lexarion {

// The kinds of file the program reads whole, each with the largest size it reads: a larger one
// (a tip of a gigabyte, a settings file filled by accident) is refused before its bytes are
// read, instead of filling the memory or holding the program up.
enum class FileKind {
    Settings,   // config.ini, the user's and the program's, and a skin's parameter file
    Tip,        // a file in Tips/
    Reminders,  // remind.txt
    WordList,   // a word list in Dicts/, the new-word book, a list to import
    Picture,    // a skin's bitmap
    StudyLog,   // the user's study log, read as a stream (a year of study is a few MB)
    Dictionary, // the lookup files, mapped rather than read (their offsets are 32-bit)
    BuildInput, // a source of the shipped data, read by the build's tools only
};
constexpr qint64 MaxFileBytes(FileKind kind) {
    switch (kind) {
    case FileKind::Settings: // a line of a megabyte still reads
        return qint64(4) << 20;
    case FileKind::Tip:
        return qint64(64) << 10;
    case FileKind::Reminders:
        return qint64(16) << 20;
    case FileKind::WordList:
        return qint64(512) << 20;
    case FileKind::Picture:
        return qint64(64) << 20;
    case FileKind::StudyLog: // some 60 million events, read block by block with progress
        return qint64(4) << 30;
    case FileKind::Dictionary:
        return (qint64(4) << 30) - 1;
    case FileKind::BuildInput:
        return qint64(2) << 30;
    }
    return 0;
}

// The whole file, or nothing when it cannot be opened or read (missing, a folder, no
// permission) or holds more than `maxBytes` (tooLarge). Only an ordinary file is read: a device
// or a FIFO is refused without being waited on.
struct LimitedRead {
    std::optional<QByteArray> bytes; // nothing when it could not be read or is too large
    bool tooLarge = false;           // it holds more than the limit
};
LimitedRead ReadFileBytes(const QString& path, qint64 maxBytes);
// The same within the limit for its kind.
LimitedRead ReadFileBytes(const QString& path, FileKind kind);
// True when an ordinary file at `path` holds more than its kind's limit.
bool IsTooLarge(const QString& path, FileKind kind);

// The whole file for as long as the object lives, for large files that are only read: mapped
// into memory where the system allows it, so the bytes come straight from the file cache
// without a copy; read into memory otherwise. A mapped file must not be rewritten in place
// while mapped; the program replaces files by renaming a new one over them, which leaves the
// mapping on the old contents.
class FileContents {
public:
    FileContents();
    FileContents(FileContents&&) noexcept;
    FileContents& operator=(FileContents&&) noexcept;
    ~FileContents();

    // Nothing when the file cannot be opened or read, or holds more than its kind's limit.
    static std::optional<FileContents> Open(const QString& path, FileKind kind);

    // Valid while this object lives.
    const QByteArray& Bytes() const { return bytes_; }

    // Tells the system that a mapped file is read here and there, a few pages at a time (a
    // binary search): it reads ahead no more than asked, and maps the pages touched one by
    // one rather than the large blocks of the page cache they may sit in, so the process holds
    // only what it reads. Nothing for a file read into memory.
    void ExpectRandomAccess() const;
    // Asks the system to read the whole mapped file ahead, for a reader about to go through all
    // of it (random access leaves it to fetch page after page).
    void ReadAheadAll() const;

private:
    std::unique_ptr<QFile> file_;
    QByteArray bytes_;
};

// True when `path` names an existing ordinary file (following links), not a folder.
bool IsOrdinaryFile(const QString& path);

// Calls `onLine(QByteArrayView)` for every line of `bytes`. CR LF, a lone CR and a lone LF each
// end a line; a last line without an ending still counts, an empty remainder does not. Splitting
// on bytes is safe for GB18030 and UTF-8: neither uses the bytes 0x0A or 0x0D inside a character.
template <typename OnLine> void ForEachLine(QByteArrayView bytes, OnLine&& onLine) {
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end) {
        const char* q = p;
        while (q < end && *q != '\n' && *q != '\r')
            ++q;
        onLine(QByteArrayView(p, q - p));
        if (q < end && *q == '\r' && q + 1 < end && q[1] == '\n')
            q += 2;
        else if (q < end)
            ++q;
        p = q;
    }
}

// The decoded lines of a text file, with the encoding it was read in.
struct TextLines {
    QStringList lines;
    TextEncoding encoding = TextEncoding::Gb18030;
};
TextLines DecodeLines(QByteArrayView bytes);

// Each line followed by CR LF, in `encoding` (a byte-order mark first for Utf8Bom); see
// ReadableFileBytes for the one case where code-page lines are stored as UTF-8.
QByteArray EncodeLines(const QStringList& lines, TextEncoding encoding);

// Why a file could not be saved, for the message that tells the user.
enum class SaveFault {
    None,         // saved
    LinkOutside,  // it is a link to a place outside the folder it must stay in
    ReadOnly,     // the user made the file read-only
    NoPermission, // the folder or the file may not be written
    DiskFull,     // no space or quota left
    TooLarge,     // the file holds more than the program reads of its kind, so it is not rewritten
    NotAFile,     // a folder or another non-file stands in its place
    Failed,       // anything else (the folder is missing, an input/output error)
};

// Replaces the file at `path` with `bytes`: written to a new file in the same folder and flushed to
// the disk, then renamed over the old one, so an interruption, even a kill or a power cut, leaves
// the old file or the new one, never a part. The new file keeps the old one's permissions; a link
// is followed, but with `confinedTo` given only to a file inside that folder (a link leading
// elsewhere is refused and nothing is written). A file without its owner's write permission is
// not replaced. On any failure the old file stays as it was and the cause is returned.
SaveFault ReplaceFile(const QString& path, const QByteArray& bytes, const QString& confinedTo = {});
// True when `path`, its link followed, names a place inside `folder`.
bool StaysInFolder(const QString& path, const QString& folder);
// The same, true when saved.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes);
// The name the new file has for the moment before it is renamed over `path`: "." + the file's
// name + ".saving", in the same folder. A process killed in that moment leaves it behind; the
// next save of the same file takes it over.
QString SaveTempPath(const QString& path);

// Appends `bytes` to the end of the file at `path`, creating it, in one write that is on the disk
// before this returns: a kill in the middle can tear only this record, never what came before.
// When the file does not end with a line feed (the last record was torn), one is written
// first, so the torn piece stays a line of its own. Returns why it failed (None when appended).
SaveFault AppendRecordDurably(const QString& path, const QByteArray& bytes);

// Creates an empty file unless something already exists at `path`; false when it cannot.
bool CreateEmptyFile(const QString& path);

// `base` + "/" + `relative`, where each component of `relative` that exists below `base` in
// another letter case is replaced by the spelling on disk. Components that do not exist keep
// the spelling given, so a file created afterwards gets the program's own name for it.
QString ResolveCaseInsensitive(const QString& base, const QString& relative);

// The longest name, in bytes, that the file system holding `folder` accepts for an entry of
// it; 255 when the system does not say.
qsizetype MaxFileNameLength(const QString& folder);

} // namespace lexarion

namespace lexarion {

// Replaces the file with `lines`, each followed by CR LF, in the encoding the existing file was
// read in (GB18030 for a new file), atomically.
bool RewriteTextFile(const QString& path, const QStringList& lines);
SaveFault RewriteTextFile(const QString& path, const QStringList& lines, const QString& confinedTo);
// Adds one line (and CR LF) at the end of the file, creating it; an existing last line that
// lacks its line ending gets one first, so the new line never runs into it.
bool AppendLineToTextFile(const QString& path, const QString& line);
SaveFault AppendLineToTextFile(const QString& path, const QString& line, const QString& confinedTo);
// The same for several lines at once, in one replacement of the file; the bytes already in the
// file stay exactly as they are.
bool AppendLinesToTextFile(const QString& path, const QStringList& lines);
SaveFault AppendLinesToTextFile(const QString& path, const QStringList& lines,
                                const QString& confinedTo);

} // namespace lexarion
