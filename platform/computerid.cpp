/*
 * Names this computer from LEXARION_COMPUTER_ID when it holds a valid id, and otherwise from a
 * hash of the system's machine id (or host name), cut to twelve hexadecimal digits.
 */
#include "platform/computerid.h"

#include "platform/xxhash64.h"

#include <QFile>
#include <QSysInfo>

namespace lexarion {

namespace {

QByteArray MachineId() {
    // The first of these files to give a non-empty id wins; at most 256 bytes are read, and
    // trimming drops the trailing newline so it does not change the hash.
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray id = file.read(256).trimmed();
            if (!id.isEmpty())
                return id;
        }
    }
    return QSysInfo::machineHostName().toUtf8();
}

} // namespace

bool IsValidComputerId(const QString& id) {
    // An unset variable reads as empty and is refused here, so ComputerId falls back to the hash.
    if (id.isEmpty() || id.size() > 32)
        return false;
    for (const QChar c : id) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
              u == '_' || u == '-'))
            return false;
    }
    return true;
}

QString ComputerId() {
    const QString given = qEnvironmentVariable(ComputerIdVariable);
    if (IsValidComputerId(given))
        return given;
    // Hashed, so that the name of a file in a shared folder does not give the machine id away.
    const quint64 hash = Xxh64(QByteArray("lexarion computer ") + MachineId());
    // Padding to sixteen digits keeps the leading zeros before the cut, e.g. a hash of 0xabc
    // becomes "0000000000000abc" and then "000000000000".
    return QString::number(hash, 16).rightJustified(16, u'0').left(12);
}

} // namespace lexarion
