// The KVTML reader of the import on any document.

#include "listfuzz.h"
#include "wordlist/kvtml.h"

#include <cstdint>

using namespace lexarion;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView text(reinterpret_cast<const char*>(data), qsizetype(size));
    const SourceTable table = ReadKvtml(text);
    // A refused document (its entities would expand past the bound) gives no row at all.
    FUZZ_CHECK(EntityExpansion(text, MaxEntityExpansion(text.size())) <=
                   MaxEntityExpansion(text.size()) ||
               table.rows.isEmpty());
    fuzz::CheckTable(table, ListFormat::Kvtml, [](QByteArrayView b) { return ReadKvtml(b); });
    return 0;
}
