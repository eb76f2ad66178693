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
    const std::optional<char> separator = tsv ? std::optional<char>('\t') : std::nullopt;
    const SourceTable table = ReadDelimitedText(text, {}, separator);
    fuzz::CheckTable(table, ListFormat::Csv, ReadExported);
    // Read as a stream, each row planned with the choice known when it comes, the import is the
    // same as that of the whole table.
    ImportPlanner planner;
    ReadDelimitedText(text, {}, separator, [&](const SourceTable& head, SourceRow&& row) {
        planner.Add(row, head.suggested);
        return true;
    });
    const ImportPlan whole = PlanImport(table, table.suggested);
    const ImportPlan& streamed = planner.Plan();
    FUZZ_CHECK(streamed.rowsRead == whole.rowsRead);
    FUZZ_CHECK(streamed.entries.size() == whole.entries.size());
    for (qsizetype i = 0; i < whole.entries.size(); ++i)
        FUZZ_CHECK(streamed.entries[i].entry == whole.entries[i].entry);
    return 0;
}
