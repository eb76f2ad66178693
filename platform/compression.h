#pragma once

// Zstandard, through libzstd: the compression of Anki's current collection format.

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace lexarion {

// The decompressed bytes of one or more frames; nothing when the data is damaged or would grow
// past `maxSize`.
std::optional<QByteArray> ZstdDecompress(QByteArrayView data, qint64 maxSize);
QByteArray ZstdCompress(QByteArrayView data);

} // namespace lexarion
