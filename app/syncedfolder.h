#pragma once

// A user's folder that a sync engine (Syncthing, Nextcloud) keeps equal on several computers.
// When two computers changed one file before they saw each other's change, the engine keeps one
// version under the file's name and the other beside it as a conflict copy:
//   Syncthing:  remind.sync-conflict-20261214-101010-ABCDEFG.txt
//   Nextcloud:  remind (conflicted copy 2026-12-14 101010).txt
// Each copy of a file the program keeps is merged into that file and removed, so that nothing
// written on either computer is lost:
//   - a study log's events that the file does not hold are appended to this computer's log (the
//     union of the logs reads each event once);
//   - the new-word book and the reminders, one entry per line, take on the copy's lines they do
//     not hold (a line one side deleted and the other kept stays: kept rather than lost);
//   - the settings (config.ini and each computer's config-<id>.ini) take on the keys they do not
//     have; where both have a key, the file's value stands;
//   - a snapshot's copy is a cache of this computer's or another's and simply goes.
// A copy of any other file is left alone.

#include <QString>
#include <QStringList>

namespace lexarion {

// The name of the file that the conflict copy named `name` is a copy of; empty when `name` is
// no conflict copy's.
QString ConflictCopyOriginal(const QString& name);

struct ConflictMerge {
    // The files that took on something from a copy (this computer's log among them when the
    // copy was a log's).
    QStringList changed;
    // The copies merged (or, for a snapshot, dropped) and removed.
    QStringList removed;
    // The copies that could not be merged (the file could not be written): they stay, to be
    // merged at the next look.
    QStringList kept;
};

// Merges every conflict copy in the user's folder `userFolder` into its file; `ownLogPath` is the
// log this computer appends to.
ConflictMerge MergeConflictCopies(const QString& userFolder, const QString& ownLogPath);

} // namespace lexarion
