#pragma once

// Bringing a table read from another program's file (listsource.h) into a word list: each row
// becomes an entry or is rejected with its line and the reason, and nothing is written until
// the learner confirms; then the list is written in one atomic replacement, so a failed import
// leaves it as it was.

#include "wordlist/listentry.h"
#include "wordlist/listsource.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace lexarion {

struct ImportedEntry {
    qint64 line = 0;
    ListEntry entry;
};

struct RejectedRow {
    qint64 line = 0;
    QString reason;
};

struct ImportPlan {
    QList<ImportedEntry> entries;
    QList<RejectedRow> rejected;
    qsizetype rowsRead = 0;
};

// The entries `table`'s rows give under `choice`. A field's line breaks become spaces and its
// surrounding white space goes; a row is rejected when its word is empty or begins with ";"
// (a comment in a list file), when a field holds a "#" (the list file's separator), or when its
// word is already in the import or among `existingWords` (the list appended to).
ImportPlan PlanImport(const SourceTable& table, const ColumnChoice& choice,
                      const QStringList& existingWords = {});

// The same a row at a time, for rows handed over as they are read (a RowSink): only the entries
// and the rejections are kept.
class ImportPlanner {
public:
    explicit ImportPlanner(const QStringList& existingWords = {});
    void Add(const SourceRow& row, const ColumnChoice& choice);
    const ImportPlan& Plan() const { return plan_; }
    ImportPlan TakePlan();

private:
    ImportPlan plan_;
    QHash<QString, qint64> seen_; // word key -> line of the row that brought it; 0 for the list
};

// A source read in a stream into a plan: each row is planned as it is read, under `choice` or,
// without one, the columns the source suggests, and only the entries and the rejections are
// kept, so a large file is brought in within a small multiple of what it gives.
struct StreamedImport {
    SourceTable head; // the source as read, without its rows
    ImportPlan plan;
    bool stopped = false; // `keepGoing` stopped the reading; the plan holds the rows before
};
// `keepGoing` is asked after each row with the share of the source read (0 to 1); it returns
// false to stop.
StreamedImport ReadImport(const QString& path, const TextOptions& options,
                          const std::optional<ColumnChoice>& choice,
                          const std::function<bool(double share)>& keepGoing = {});

// Rejects the plan's entries whose word is among `existingWords` (the list appended to, read
// after the rows were planned), as PlanImport would have; the rejections stay in line order.
void RejectWordsInList(ImportPlan& plan, const QStringList& existingWords);

// `name` (a file's name, given by another program or a learner) made safe for a list's
// description line and for a file name: line breaks, control characters, "#" and path
// separators become spaces, runs of spaces one, the ends trimmed, leading dots dropped.
QString SafeListName(QStringView name);

// The words of the list file at `path`, for the duplicate check of an append; none for a file
// that does not exist.
QStringList ExistingWords(const QString& path);

enum class ImportTarget { NewList, Append };

// Writes the plan's entries: into a new list file at `path` (refused when a file is there),
// headed by `description` (made safe by SafeListName) as its comment line when one is given, or
// appended to the list at `path`, keeping every line it had and the encoding it was in. A list
// that would grow past what the program reads of a list is refused. The file is replaced
// atomically; on failure it is as it was and `error` says why. `keepGoing`, asked after each
// entry is made ready with the share done (0 to 1), returns false to stop before anything is
// written.
bool CommitImport(const ImportPlan& plan, const QString& path, ImportTarget target,
                  const QString& description, QString* error,
                  const std::function<bool(double share)>& keepGoing = {});

} // namespace lexarion

// Moved bit for bit as the list of a large import grows, instead of one by one.
Q_DECLARE_TYPEINFO(lexarion::ImportedEntry, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(lexarion::RejectedRow, Q_RELOCATABLE_TYPE);
