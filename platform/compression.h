#pragma once

// Zstandard, through libzstd in the formats module (formatlibraries.h): the compression of
// Anki's current collection format.

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace lexarion {

// The decompressed bytes of one or more frames; nothing when the data is damaged or would grow
// past `maxSize`. A frame that declares its size past `maxSize` is refused before it is
// unpacked; one that declares none, or less than it holds, is stopped at `maxSize`, and the
// output never takes more than `maxSize` bytes of memory.
std::optional<QByteArray> ZstdDecompress(QByteArrayView data, qint64 maxSize);
QByteArray ZstdCompress(QByteArrayView data);

} // namespace lexarion
