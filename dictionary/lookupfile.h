#pragma once

// The lookup dictionary Dicts/All.wsl and its Chinese index Dicts/All_cn.idx, held as the
// file's mapped bytes and searched in place: a line is kept when it does not start with ";" and
// holds a "#", and is found by its position, the offset of its first byte. Both files are sorted
// by the word before the first "#" under CompareWords (the program never sorts them), so a search
// halves a stretch of bytes, backs up to the start of the line there and compares its word; only
// the pages the search touches are read. Nothing is read ahead at loading.

#include "platform/textcodec.h"
#include "platform/textfile.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace lexarion {

class LookupFile {
public:
    // The offset of a kept line's first byte in the file.
    using Position = qint64;
    static constexpr Position NoLine = -1;

    bool IsEmpty() const { return First() == NoLine; }

    // The first and last kept lines, and the kept lines after and before one; NoLine when there
    // is none.
    Position First() const;
    Position Last() const;
    Position Next(Position line) const;
    Position Previous(Position line) const;

    // The raw bytes of the kept line at a position (up to its line break).
    QByteArrayView RawLineAt(Position line) const;
    // That line, decoded.
    QString LineAt(Position line) const;
    // The line's word (the text before the first "#", trimmed of spaces), decoded.
    QString WordAt(Position line) const;
    // CompareWords(key, word at `line`), with a fast path for ASCII keys and words.
    int CompareKeyWithWord(const QString& key, const QByteArray& encodedKey, Position line) const;
    // `text` in this file's encoding, for CompareKeyWithWord.
    QByteArray EncodeKey(const QString& text) const;

    // Binary search for `key` among the words of the kept lines `first`..`last` (inclusive):
    // the line of an equal word (the first of several equal ones), else NoLine when `exact`,
    // else the line of the last word before the key, or the first line of the stretch when the
    // key sorts before it; a key beyond the last word gives the second-to-last line.
    Position FindIn(const QString& key, bool exact, Position first, Position last) const;
    // The same over the whole file.
    Position Find(const QString& key, bool exact) const {
        return FindIn(key, exact, First(), Last());
    }

    // The kept lines by number, 0-based, for readers that go through the whole file: counted
    // at the first call that asks by number, a walk over every line.
    qint32 Count() const;
    // The kept line at a 0-based number, decoded; empty outside the list.
    QString Line(qint32 index) const;
    QByteArrayView RawLine(qint32 index) const;
    QString Word(qint32 index) const;
    // The position of the kept line at a 0-based number, and the number of a position; NoLine
    // and -1 outside the list.
    Position PositionOf(qint32 index) const;
    qint32 IndexOf(Position line) const;

    // Has the whole file read ahead, for a walk over every line.
    void ReadAheadAll() const { file_.ReadAheadAll(); }

    void Clear();

    friend bool LoadLookupFile(const QString& path, LookupFile& target);

private:
    const std::vector<quint32>& Starts() const;
    // The first kept line starting in [from, end) (`from` at the start of a line or a break).
    Position KeptFrom(qint64 from, qint64 end) const;
    // The last kept line starting in [floor, before).
    Position KeptBefore(qint64 before, qint64 floor) const;
    // The raw bytes of the word of the kept line at `line`.
    QByteArrayView WordBytesAt(Position line) const;
    // The offset of the line break ending the line at `line`, or the file's end.
    qint64 LineEnd(qint64 line) const;
    // The first kept line whose word is not before `key`, among the lines in [begin, end).
    Position LowerBound(const QString& key, const QByteArray& encodedKey, qint64 begin,
                        qint64 end) const;

    FileContents file_;
    qint64 begin_ = 0; // after the byte-order mark
    TextEncoding encoding_ = TextEncoding::Gb18030;
    mutable std::vector<quint32> starts_;
    mutable bool counted_ = false;
};

// Empties `target`, then loads the kept lines of the file. A missing file is created empty and
// reported as failure; an unreadable file (or one of 4 GiB or more) is a failure.
bool LoadLookupFile(const QString& path, LookupFile& target);

// The Chinese index key of `text`: for each character, its code page code as a signed 16-bit
// value c (a double-byte character is lead × 256 + trail, negative from 0x8000; a single byte is
// 0 to 127), written as the rightmost five digits of "00000" + (c + 16777215). A character that
// GB18030 writes in four bytes is encoded as two groups, one for each pair of bytes, as if the
// pairs were two double-byte characters; this keeps every key a sequence of five-digit groups.
QString EncodeChineseKey(QStringView text);

// True when every character is ASCII (0 to 127); the empty text is ASCII.
bool IsAsciiText(QStringView text);

// LookupFile::FindIn by 0-based numbers: `key` among the words of the kept lines `first`..`last`
// (inclusive). Returns the number of an equal word, else -1 when `exact`, else the number of the
// last word before the key (the first of the range when there is none; never -1 on a non-empty
// valid range); a key beyond the last word gives the second-to-last number. -1 for a range
// outside the list.
qint32 FindString(const LookupFile& list, qint32 first, qint32 last, const QString& key,
                  bool exact);

} // namespace lexarion
