#pragma once

// The list editor's window-free part: a list file opened as a document of entries that can be
// added, changed, removed and the changes undone, saved atomically in the file's own encoding
// with its comment lines where they were; and the lists of Dicts/ with what can be done to them.

#include "wordlist/listentry.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace lexarion {

class ListDocument {
public:
    // Nothing is loaded and false when the file cannot be read.
    bool Load(const QString& path);
    const QString& Path() const { return path_; }

    qsizetype Count() const { return qsizetype(entryRows_.size()); }
    // The entry at `index` (0-based, in the file's order).
    ListEntry Entry(qsizetype index) const;

    // Why `entry` cannot be stored at `index` (-1 for a new one): an empty word, a "#" in a
    // field, a word starting with ";", or a word the list already has; empty when it can.
    QString Problem(const ListEntry& entry, qsizetype index) const;
    // Each change is refused (false) when Problem names one.
    bool Add(const ListEntry& entry);
    bool Change(qsizetype index, const ListEntry& entry);
    bool Remove(qsizetype index);
    // Takes back the last change not yet taken back.
    bool Undo();
    bool CanUndo() const { return !undo_.empty(); }
    bool IsModified() const { return modified_; }

    // The entries whose word, explanation or pronunciation holds `text` (letter case ignored),
    // by index; every entry for an empty text.
    QList<qsizetype> Search(const QString& text) const;
    // Whether the entry at `index` holds `needle` (trimmed, not empty) in a field, letter case
    // ignored; never for a needle with a "#", which no field can hold.
    bool Matches(qsizetype index, const QString& needle) const;

    // Writes the list back: its other lines (comments) as they were, the entries in order, in
    // the encoding the file was read in, in one atomic replacement. When another writer (an
    // import of lexarion-lists, the new-word book's additions) changed the file since it was
    // read, its changes are merged in first, under the file's write lock, so that none is
    // lost: the entries it added follow ours, those it removed go, and the document takes the
    // merged list on (its changes can no longer be undone one by one then). `merged` tells what
    // came from the file. False, with `error`, when the file was not written.
    struct Merge {
        qsizetype added = 0;   // entries the file gained meanwhile, now in the document
        qsizetype removed = 0; // entries the file lost meanwhile, now gone from the document
        bool Any() const { return added > 0 || removed > 0; }
    };
    bool Save(QString* error, Merge* merged = nullptr);

private:
    struct Step {
        enum Kind { Added, Changed, Removed } kind;
        qsizetype index;
        QString line; // the line before the step (the removed or changed one)
        qsizetype row;
    };
    QString& LineOf(qsizetype index) { return lines_[entryRows_[size_t(index)]]; }
    const QString& LineOf(qsizetype index) const { return lines_[entryRows_[size_t(index)]]; }
    void Reindex();
    QStringList EntryLines() const;
    // Takes the merge of our entries with `theirs` (the file's now) on; what it changed.
    Merge TakeOn(const QStringList& theirs);

    QString path_;
    QStringList lines_;                // every line of the file
    std::vector<qsizetype> entryRows_; // the lines that are entries
    std::vector<Step> undo_;
    QStringList base_; // the entries the file held when it was last read or written
    bool modified_ = false;
};

// A list file of Dicts/ as the editor shows it.
struct ListFileInfo {
    QString name; // the file's name, "cet-4.wsl"
    QString path;
    qsizetype entries = 0;
    bool shipped = false; // installed with the program: a link into the installation, or one of
                          // the lists the build makes
};

// The lists (*.wsl) of `folder`, by name.
QList<ListFileInfo> ListsInFolder(const QString& folder);
// The file name a list named `name` by the learner gets: ".wsl" added when missing; empty when
// the name cannot be a file name (empty, a "/", only dots).
QString ListFileNameFor(const QString& name);

// Each refuses (false, with `error`) to overwrite a file or to reach outside the folder.
bool CreateList(const QString& folder, const QString& name, QString* error);
// A copy goes into `folder` (the book is copied into Dicts/ as a list of its own).
bool CopyList(const QString& path, const QString& folder, const QString& newName, QString* error);
bool RenameList(const QString& path, const QString& newName, QString* error);
bool DeleteList(const QString& path, QString* error);

} // namespace lexarion
