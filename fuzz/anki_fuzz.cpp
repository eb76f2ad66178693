// The Anki package reader of the import on any bytes: as a package, or as the collection inside
// one in the older format or (zstd-compressed) in the current one.

#include "listfuzz.h"
#include "platform/compression.h"
#include "platform/ziparchive.h"
#include "wordlist/ankipackage.h"

#include <cstdint>

using namespace lexarion;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QByteArray package;
    switch (data[0] % 3) {
    case 0:
        package = rest;
        break;
    case 1:
        package = MakeZipArchive({{QStringLiteral("collection.anki2"), rest}});
        break;
    default:
        package = MakeZipArchive({{QStringLiteral("collection.anki21b"), ZstdCompress(rest)}});
        break;
    }
    fuzz::CheckTable(ReadAnkiPackage(package), ListFormat::AnkiPackage,
                     [](QByteArrayView b) { return ReadAnkiPackage(b); });
    return 0;
}
