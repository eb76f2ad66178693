#pragma once

// A reader of separated values (RFC 4180): fields separated by "," (or another separator, such as
// a tab or ";"), records ended by LF, CR LF or a lone CR, a field in double quotes may hold
// separators, line breaks and doubled quotes (""), which stand for one quote. The dictionary
// converter and the word-list import both read through it.

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

namespace lexarion {

class CsvReader {
public:
    // Reads `data`, which must outlive the reader; a UTF-8 byte-order mark at the start is skipped.
    explicit CsvReader(QByteArrayView data, char separator = ',');

    // The next record's fields, or false at the end of the data. Empty lines are skipped. The
    // views point into the data, or into the reader's own storage for a field with doubled
    // quotes, and stay valid until the next call.
    bool Next(std::vector<QByteArrayView>& fields);

    // How far into the data the reader has come, in bytes.
    qsizetype Position() const { return pos_; }

    // The 1-based line of the data on which the record returned last began.
    qint64 RecordLine() const { return recordLine_; }

    // Keeps at most `limit` fields of a record: the rest are read past but not given, so a line
    // of a million separators takes no memory for its fields.
    void SetFieldLimit(qsizetype limit) { fieldLimit_ = limit; }
    // The fields of the record returned last that were left out by the limit.
    qsizetype DroppedFields() const { return dropped_; }

private:
    QByteArrayView ReadField(bool& endOfRecord, bool keep);

    QByteArrayView data_;
    char separator_ = ',';
    qsizetype pos_ = 0;
    qint64 line_ = 1;
    qint64 recordLine_ = 0;
    std::vector<QByteArray> unescaped_;
    qsizetype fieldLimit_ = -1; // no limit
    qsizetype dropped_ = 0;
};

// Appends one record to `out`, ended by CR LF. A field is quoted, its quotes doubled, when it holds
// the separator or any of comma, tab and semicolon, a quote or a line break, or starts with a "#"
// (which Anki takes for a header line) or the first byte of a byte-order mark, so CsvReader
// gives the fields back exactly and a reader guessing the separator sees only the real ones.
void AppendCsvRecord(QByteArray& out, const std::vector<QByteArrayView>& fields, char separator);

} // namespace lexarion
