#pragma once

// Why a file could not be read or written, in the user's words: the one place the messages of
// both programs take their causes from ("无法读取文件：…", "无法写入文件：…").

#include "platform/textfile.h"

#include <QString>

namespace lexarion {

// Why the file at `path` cannot be read within `maxBytes`: it is missing, a folder or another
// non-file, larger than the limit, or may not be read; found from the file and from the error
// the system gives when it is opened. Empty when it can be read.
QString ReadFailureReason(const QString& path, qint64 maxBytes);

// Why a write failed, from the fault the writer returned, in a sentence for the user
// ("磁盘已满。").
QString SaveFaultText(SaveFault fault);

// The fault a write of `path` meets, for a writer that does not say: the place looked at as a
// write would meet it (a folder or another non-file there, a missing folder, no permission for
// the file or its folder, a read-only file system, no space left). Failed when nothing explains
// it.
SaveFault ProbeWriteFault(const QString& path);

} // namespace lexarion
