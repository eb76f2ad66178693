// The KVTML reader of the import on any document.

#include "listfuzz.h"
#include "wordlist/kvtml.h"

#include <cstdint>

using namespace lexarion;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView text(reinterpret_cast<const char*>(data), qsizetype(size));
    fuzz::CheckTable(ReadKvtml(text), ListFormat::Kvtml, ReadKvtml);
    return 0;
}
