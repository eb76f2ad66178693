#pragma once

// XXH64, the 64-bit hash of the xxHash family: fast enough to check megabytes on every log-in,
// and the same value on every machine, so a check written on one is read on another.

#include <QByteArrayView>
#include <QtGlobal>

namespace lexarion {

quint64 Xxh64(QByteArrayView bytes);

} // namespace lexarion
