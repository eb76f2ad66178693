#pragma once

// Setting aside the original of a user's list file whose lines the program keeps without reading
// them, when a rewrite could not give them back byte for byte.

#include "core/savelog.h"

namespace lexarion {

// When the lines of `bytes` (the file at `path` as just read) that the program keeps without
// reading them would not come back byte for byte in a rewrite, sets the original aside beside
// the file ("<path>.bak", or "<path>.bak-2" and on when an older original is there) and tells the
// user where, while the file is read, so that the user can still act on it; the rewrites that
// follow say nothing more about the same original.
void SetAsideUnkeptOriginal(const AppState& app, const QString& path, const QByteArray& bytes,
                            const ListFileKind& kind);

} // namespace lexarion
