#pragma once

// One entry of a word list as its three fields, the shape the import produces and the export
// writes.

#include <QList>
#include <QString>
#include <optional>

namespace lexarion {

struct ListEntry {
    QString word;
    QString explanation;
    QString pronunciation;
    bool operator==(const ListEntry&) const = default;
};

// The line of a word-list file holding `entry`: "word#explanation", and "#pronunciation" when
// there is one.
QString EntryLine(const ListEntry& entry);
// The entries of the list file at `path` in order; nothing when it cannot be read.
std::optional<QList<ListEntry>> ReadListEntries(const QString& path);

} // namespace lexarion
