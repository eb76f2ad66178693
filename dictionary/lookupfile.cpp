/*
 * Searches a sorted dictionary file in place by byte offsets. LoadLookupFile maps the file and
 * finds where its text starts. KeptFrom and KeptBefore step to the nearest kept line forward and
 * backward, and LowerBound bisects a stretch of bytes by backing up to a line start and comparing
 * that line's word; FindIn turns the result into an exact or nearest match. Access by number
 * (Count, PositionOf, IndexOf) rests on a table of every kept line's offset, built by one full
 * walk the first time it is asked for and kept until Clear. EncodeChineseKey builds the digit keys
 * that the Chinese index is sorted by.
 */
#include "dictionary/lookupfile.h"

#include "platform/textfile.h"
#include "wordlist/wordcompare.h"
#include "wordlist/wordentry.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace lexarion {

namespace {

// The word of the line starting at `line`: its bytes up to the first "#" (a kept line has one)
// or the line's end, without the spaces around them.
QByteArrayView WordBytes(const char* line, const char* fileEnd) {
    // The scan also stops at the file's end, so a last line with no break is read whole.
    const char* p = line;
    while (p < fileEnd && *p != '#' && *p != '\n' && *p != '\r')
        ++p;
    QByteArrayView word(line, p - line);
    // Only spaces are trimmed; a tab stays part of the word.
    while (!word.isEmpty() && word.front() == ' ')
        word = word.sliced(1);
    while (!word.isEmpty() && word.back() == ' ')
        word.chop(1);
    return word;
}

} // namespace

namespace {

bool IsBreak(char c) {
    return c == '\n' || c == '\r';
}

TextEncoding DecodingOf(TextEncoding encoding) {
    // UTF-8 with a byte-order mark decodes as plain UTF-8, since the mark's three bytes lie before
    // begin_ and never inside a line.
    return encoding == TextEncoding::Gb18030 ? TextEncoding::Gb18030 : TextEncoding::Utf8;
}

} // namespace

qint64 LookupFile::LineEnd(qint64 line) const {
    const QByteArray& data = file_.Bytes();
    const char* p = data.constData() + line;
    const char* end = data.constData() + data.size();
    // The files end their lines with CR LF: the LF found, a CR before it ends the line.
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
    const char* lineEnd = lf ? lf : end;
    // The CR is looked for only before the LF, so "ab\r\n" at offset 0 ends at 2, and a lone CR
    // earlier in the line also ends it there.
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(lineEnd - p)));
    return (cr ? cr : lineEnd) - data.constData();
}

LookupFile::Position LookupFile::KeptFrom(qint64 from, qint64 end) const {
    const char* data = file_.Bytes().constData();
    qint64 p = from;
    while (p < end) {
        // Break bytes between lines are stepped over one at a time, so CR LF pairs and blank lines
        // cost no line search.
        if (IsBreak(data[p])) {
            ++p;
            continue;
        }
        const qint64 lineEnd = LineEnd(p);
        // Lines starting with ";" and lines with no "#" are passed over; the search for "#" stays
        // within the line.
        if (data[p] != ';' && std::memchr(data + p, '#', size_t(lineEnd - p)))
            return p;
        p = lineEnd;
    }
    return NoLine;
}

LookupFile::Position LookupFile::KeptBefore(qint64 before, qint64 floor) const {
    const char* data = file_.Bytes().constData();
    qint64 q = before;
    // Each round first backs over the breaks ending the previous line, then back to that line's
    // first byte, so one whole line before `before` is tested per round.
    while (q > floor) {
        while (q > floor && IsBreak(data[q - 1]))
            --q;
        // Only breaks were left above floor.
        if (q <= floor)
            break;
        const qint64 lineEnd = q;
        while (q > floor && !IsBreak(data[q - 1]))
            --q;
        if (data[q] != ';' && std::memchr(data + q, '#', size_t(lineEnd - q)))
            return q;
    }
    return NoLine;
}

LookupFile::Position LookupFile::First() const {
    return KeptFrom(begin_, file_.Bytes().size());
}

LookupFile::Position LookupFile::Last() const {
    return KeptBefore(file_.Bytes().size(), begin_);
}

LookupFile::Position LookupFile::Next(Position line) const {
    // No kept line starts before begin_ (inside the byte-order mark) or at or past the file's end.
    if (line < begin_ || line >= file_.Bytes().size())
        return NoLine;
    // Starting at the break after `line` moves past it, since KeptFrom skips break bytes.
    return KeptFrom(LineEnd(line), file_.Bytes().size());
}

LookupFile::Position LookupFile::Previous(Position line) const {
    // There is no line before begin_; a `line` equal to the file size is allowed so that the
    // search can start from the very end.
    if (line <= begin_ || line > file_.Bytes().size())
        return NoLine;
    return KeptBefore(line, begin_);
}

QByteArrayView LookupFile::RawLineAt(Position line) const {
    if (line < begin_ || line >= file_.Bytes().size())
        return {};
    return QByteArrayView(file_.Bytes().constData() + line, LineEnd(line) - line);
}

QByteArrayView LookupFile::WordBytesAt(Position line) const {
    const QByteArray& data = file_.Bytes();
    if (line < begin_ || line >= data.size())
        return {};
    return WordBytes(data.constData() + line, data.constData() + data.size());
}

QString LookupFile::LineAt(Position line) const {
    return DecodeText(RawLineAt(line), DecodingOf(encoding_));
}

QString LookupFile::WordAt(Position line) const {
    return DecodeText(WordBytesAt(line), DecodingOf(encoding_));
}

QByteArray LookupFile::EncodeKey(const QString& text) const {
    return EncodeText(text, encoding_);
}

int LookupFile::CompareKeyWithWord(const QString& key, const QByteArray& encodedKey,
                                   Position line) const {
    const QByteArrayView word = WordBytesAt(line);
    // When both sides are ASCII the encoded bytes are compared directly, with no decoding;
    // otherwise the word is decoded and compared with the key as text.
    if (IsAscii(encodedKey) && IsAscii(word))
        return CompareAsciiWords(encodedKey, word);
    return CompareWords(key, WordAt(line));
}

LookupFile::Position LookupFile::LowerBound(const QString& key, const QByteArray& encodedKey,
                                            qint64 begin, qint64 end) const {
    // Every kept line starting in [begin, lo) sorts before the key, every one starting in
    // [hi, end) does not; lo is always the start of a line (or of a break).
    const char* data = file_.Bytes().constData();
    qint64 lo = begin;
    qint64 hi = end;
    while (lo < hi) {
        // The midpoint may fall inside a line, so it is moved back to the first byte after a
        // break, never below lo.
        qint64 start = lo + (hi - lo) / 2;
        while (start > lo && !IsBreak(data[start - 1]))
            --start;
        // The first kept line at or after that start. If there is none before hi, [start, hi)
        // holds no candidate and is cut off.
        const Position line = KeptFrom(start, hi);
        // A word before the key moves lo past its line. Otherwise that line may be the answer, so
        // hi stops at it. Each round shrinks [lo, hi), so the loop ends.
        if (line == NoLine)
            hi = start;
        else if (CompareKeyWithWord(key, encodedKey, line) > 0)
            lo = LineEnd(line);
        else
            hi = line;
    }
    // lo may rest on a skipped line or a break, so the answer is the first kept line from there.
    return KeptFrom(lo, end);
}

LookupFile::Position LookupFile::FindIn(const QString& key, bool exact, Position first,
                                        Position last) const {
    // An empty or reversed range, or one reaching outside the text, finds nothing.
    if (first == NoLine || last == NoLine || first < begin_ || last < first ||
        last >= file_.Bytes().size())
        return NoLine;
    // Searching up to the end of `last`'s line keeps `last` itself inside the stretch that
    // LowerBound bisects.
    const qint64 end = LineEnd(last);
    // The key is encoded once and used for every comparison of the search.
    const QByteArray encodedKey = EncodeKey(key);
    const Position found = LowerBound(key, encodedKey, first, end);
    if (found != NoLine && CompareKeyWithWord(key, encodedKey, found) == 0)
        return found;
    if (exact)
        return NoLine;
    // The last word before the key; beyond the last word, the one before it.
    const Position after = found != NoLine ? found : KeptBefore(end, first);
    // A key before every word finds `first`, which has no line before it, so `first` is returned.
    // A key past every word starts from the last line and steps back one.
    const Position before = KeptBefore(after, first);
    return before != NoLine ? before : after;
}

const std::vector<quint32>& LookupFile::Starts() const {
    // The walk touches the whole file, so the file is read ahead first. The offsets fit quint32
    // because LoadLookupFile refuses files of quint32's maximum size or more.
    if (!counted_) {
        ReadAheadAll();
        starts_.clear();
        // Offsets are pushed in ascending order, which IndexOf's binary search relies on.
        for (Position line = First(); line != NoLine; line = Next(line))
            starts_.push_back(quint32(line));
        counted_ = true;
    }
    return starts_;
}

qint32 LookupFile::Count() const {
    return qint32(Starts().size());
}

LookupFile::Position LookupFile::PositionOf(qint32 index) const {
    // Count builds the table on first use.
    if (index < 0 || index >= Count())
        return NoLine;
    return Starts()[size_t(index)];
}

qint32 LookupFile::IndexOf(Position line) const {
    const std::vector<quint32>& starts = Starts();
    const auto at = std::lower_bound(starts.begin(), starts.end(), line,
                                     [](quint32 start, Position p) { return Position(start) < p; });
    // A position that is not the start of a kept line, such as one inside a line, gives -1.
    return at != starts.end() && Position(*at) == line ? qint32(at - starts.begin()) : -1;
}

QByteArrayView LookupFile::RawLine(qint32 index) const {
    return RawLineAt(PositionOf(index));
}

QString LookupFile::Line(qint32 index) const {
    return LineAt(PositionOf(index));
}

QString LookupFile::Word(qint32 index) const {
    return WordAt(PositionOf(index));
}

void LookupFile::Clear() {
    file_ = FileContents();
    begin_ = 0;
    // Back to the member defaults, so a later load starts from the same state as a new object.
    encoding_ = TextEncoding::Gb18030;
    starts_ = {};
    counted_ = false;
}

bool LoadLookupFile(const QString& path, LookupFile& target) {
    // Cleared first, so on any failure target is left empty rather than holding the previous file.
    target.Clear();
    if (!IsOrdinaryFile(path)) {
        // A missing path is created as an empty file and still reported as a failure.
        CreateEmptyFile(path);
        return false;
    }
    std::optional<FileContents> contents = FileContents::Open(path, FileKind::Dictionary);
    // The line table stores offsets as quint32, so a file this large is refused.
    if (!contents || quint64(contents->Bytes().size()) >= std::numeric_limits<quint32>::max())
        return false;
    target.file_ = std::move(*contents);
    target.file_.ExpectRandomAccess();
    target.encoding_ = DetectEncoding(target.file_.Bytes());
    // Lines start after the three bytes of a UTF-8 byte-order mark; in other encodings they start
    // at the first byte.
    target.begin_ = target.encoding_ == TextEncoding::Utf8Bom ? 3 : 0;
    return true;
}

QString EncodeChineseKey(QStringView text) {
    const QByteArray bytes = EncodeAnsi(text);
    QString key;
    // Each single byte or byte pair gives one five-digit group, so five times the byte count is an
    // upper bound.
    key.reserve(bytes.size() * 5);
    auto appendGroup = [&key](int code) {
        // Adding 16777215 makes negative codes positive before five digits are taken. 'A' (65)
        // gives 16777280, so the group is "77280". Lead 0xB0 with trail 0xA1 is 0xB0A1, which is
        // -20319 as qint16; that gives 16756896, so the group is "56896".
        const QString digits = QString::number(qint64(code) + 16777215);
        key += QStringView(digits).right(5);
    };
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        // A byte of 0x80 or more with no byte after it is taken on its own.
        if (p[i] < 0x80 || i + 1 >= n) {
            appendGroup(p[i] < 0x80 ? p[i] : qint16(p[i] << 8));
            ++i;
            continue;
        }
        // Double-byte (or one half of a four-byte) character.
        appendGroup(qint16(quint16(p[i] << 8 | p[i + 1])));
        i += 2;
    }
    return key;
}

bool IsAsciiText(QStringView text) {
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

qint32 FindString(const LookupFile& list, qint32 first, qint32 last, const QString& key,
                  bool exact) {
    // The range is checked by number first; Count builds the full line table if it is not there
    // yet.
    if (first < 0 || last >= list.Count() || first > last)
        return -1;
    const LookupFile::Position found =
        list.FindIn(key, exact, list.PositionOf(first), list.PositionOf(last));
    // FindIn gives a kept line's start, which IndexOf maps back to its number.
    return found == LookupFile::NoLine ? -1 : list.IndexOf(found);
}

} // namespace lexarion
