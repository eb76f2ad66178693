// The separated-values reader on the shapes spreadsheets and Anki write.

#include "core/csvreader.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <gtest/gtest.h>

using namespace lexarion;

namespace {

// One record's fields, along with the line it starts on. The defaulted == lets whole lists be
// compared in a single expectation.
struct Record {
    qint64 line;
    QList<QByteArray> fields;
    bool operator==(const Record&) const = default;
};

QList<Record> ReadAll(QByteArrayView data, char separator) {
    CsvReader reader(data, separator);
    std::vector<QByteArrayView> fields;
    QList<Record> records;
    while (reader.Next(fields)) {
        Record record{reader.RecordLine(), {}};
        for (QByteArrayView f : fields)
            record.fields.append(f.toByteArray());
        records.append(record);
    }
    return records;
}

struct Case {
    const char* name;
    QByteArray data;
    char separator;
    QList<Record> expected;
};

class CsvReaderCases : public ::testing::TestWithParam<Case> {};

TEST_P(CsvReaderCases, ReadsRecordsAndTheirLines) {
    const Case& c = GetParam();
    // The case name is streamed so that a failure says which shape broke.
    EXPECT_EQ(ReadAll(c.data, c.separator), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CsvReaderCases,
    ::testing::Values(
        Case{"plain", "a,b\nc,d\n", ',', {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        Case{"mark, CR LF, no last end",
             "\xEF\xBB\xBFword,x\r\nz,y",
             ',',
             {{1, {"word", "x"}}, {2, {"z", "y"}}}},
        Case{"quotes hold separators, breaks and doubled quotes",
             "\"a,b\",\"say \"\"hi\"\"\"\n\"two\nlines\",c\nnext,1\n",
             ',',
             {{1, {"a,b", "say \"hi\""}}, {2, {"two\nlines", "c"}}, {4, {"next", "1"}}}},
        Case{"empty fields and empty lines",
             "a,,\n\n\n,b\n",
             ',',
             {{1, {"a", "", ""}}, {4, {"", "b"}}}},
        Case{"tab separates, commas are text", "a,1\tb;2\n", '\t', {{1, {"a,1", "b;2"}}}},
        Case{"semicolon separates", "x;\"y;z\"\n", ';', {{1, {"x", "y;z"}}}},
        Case{"unterminated quote runs to the end", "a,\"b\nc", ',', {{1, {"a", "b\nc"}}}},
        Case{"a lone CR ends a line, in a quoted field too",
             "a\rb\r\r\"c\rd\"\re\n",
             ',',
             {{1, {"a"}}, {2, {"b"}}, {4, {"c\rd"}}, {6, {"e"}}}},
        Case{"text after a closing quote is kept", "\"a\"b,c\n", ',', {{1, {"ab", "c"}}}}),
    [](const auto& info) { return std::to_string(info.index); });

} // namespace
