// The separated-values reader on any bytes, with each separator it is used with; every record it
// reads is written back with the record writer and must read back the same.

#include "core/csvreader.h"
#include "fuzzsupport.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

using namespace lexarion;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    for (char separator : {',', '\t', ';'}) {
        CsvReader reader(input, separator);
        std::vector<QByteArrayView> fields;
        std::vector<QByteArray> kept;
        QByteArray written;
        qint64 lastLine = 0;
        qsizetype records = 0;
        while (reader.Next(fields)) {
            FUZZ_CHECK(!fields.empty());
            FUZZ_CHECK(reader.RecordLine() > lastLine);
            lastLine = reader.RecordLine();
            for (QByteArrayView f : fields)
                kept.push_back(f.toByteArray());
            AppendCsvRecord(written, fields, separator);
            ++records;
        }
        CsvReader again(written, separator);
        size_t k = 0;
        for (qsizetype r = 0; r < records; ++r) {
            FUZZ_CHECK(again.Next(fields));
            for (QByteArrayView f : fields) {
                FUZZ_CHECK(k < kept.size() && f == kept[k]);
                ++k;
            }
        }
        FUZZ_CHECK(k == kept.size() && !again.Next(fields));
    }
    return 0;
}
