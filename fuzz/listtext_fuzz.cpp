// The CSV and TSV reader of the import on any bytes, with each separator it is given or finds.

#include "listfuzz.h"

#include <cstdint>

using namespace lexarion;

namespace {

SourceTable ReadExported(QByteArrayView bytes) {
    return ReadDelimitedText(bytes, {}, std::nullopt);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks how the rest is read: the separator found, or a tab as for .tsv.
    const bool tsv = data[0] & 1;
    const QByteArrayView text(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const SourceTable table =
        ReadDelimitedText(text, {}, tsv ? std::optional<char>('\t') : std::nullopt);
    fuzz::CheckTable(table, ListFormat::Csv, ReadExported);
    return 0;
}
