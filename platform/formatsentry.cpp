// The formats module's entry: its functions, handed to the program in one table.

#include "platform/formatlibraries.h"

extern "C" __attribute__((visibility("default"))) const lexarion::FormatLibraries*
lexarion_format_libraries() {
    using namespace lexarion::formats;
    static const lexarion::FormatLibraries libraries{
        .openZip = &OpenZip,
        .closeZip = &CloseZip,
        .zipContains = &ZipContains,
        .readZipMember = &ReadZipMember,
        .makeZip = &MakeZip,
        .zstdDecompress = &ZstdDecompress,
        .zstdCompress = &ZstdCompress,
        .createSqlite = &CreateSqlite,
        .sqliteFromImage = &SqliteFromImage,
    };
    return &libraries;
}
