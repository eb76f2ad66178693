#pragma once

// The system's "ANSI code page" on this platform: GB18030 (a superset of GBK), decoded and
// encoded through iconv. Files made on Linux are usually UTF-8, so reading recognises them and
// a rewrite keeps the encoding a file was read in.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace lexarion {

enum class TextEncoding {
    Gb18030, // the code page; also the choice for new files and for pure ASCII
    Utf8,    // valid UTF-8 with at least one non-ASCII character
    Utf8Bom, // UTF-8 that starts with a byte-order mark
};

// Decides how a whole file's bytes are to be read. Pure ASCII counts as the code page, so a
// file that holds only ASCII today is still written in GB18030 when Chinese text is added.
TextEncoding DetectEncoding(QByteArrayView bytes);

// True when `bytes` is well-formed UTF-8 (overlongs, surrogates and values past U+10FFFF fail).
bool IsValidUtf8(QByteArrayView bytes);
bool IsAscii(QByteArrayView bytes);

// GB18030 bytes to text. Invalid or truncated sequences become U+FFFD, one per bad byte, and
// decoding goes on after them, so a damaged character never swallows the rest of a line.
QString DecodeAnsi(QByteArrayView bytes);
// Text to GB18030 bytes. Every Unicode character has a GB18030 form; a lone surrogate becomes "?".
QByteArray EncodeAnsi(QStringView text);

// The bytes to store for a whole file whose `bytes` were made in `encoding`, such that reading
// the file back gives the text that was meant. Code-page bytes that happen to form UTF-8 (a
// word list named "小学.wsl" is D0 A1 D1 A7 in GB18030, which is also valid UTF-8) would be read
// back as UTF-8 by DetectEncoding; such a file is stored as UTF-8 with a byte-order mark instead,
// holding the text its code-page bytes decode to. Any other file is stored as made.
QByteArray ReadableFileBytes(QByteArray bytes, TextEncoding encoding);

// Decode / encode in a given encoding. Decode strips a leading byte-order mark for Utf8Bom (the
// file's own mark) and nowhere else: a U+FEFF anywhere else, the start of a line included, is
// text. Encode never writes one (the file writer adds it at the start of a file).
QString DecodeText(QByteArrayView bytes, TextEncoding encoding);
QByteArray EncodeText(QStringView text, TextEncoding encoding);

// Number of GB18030 bytes that `text` takes.
qsizetype AnsiByteLength(QStringView text);
// The longest prefix of `text` whose GB18030 form has at most `maxBytes` bytes, never cutting
// a character (or a surrogate pair) in two.
QString TruncateToAnsiBytes(QStringView text, qsizetype maxBytes);

} // namespace lexarion
