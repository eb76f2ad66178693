#pragma once

// Where the sessions of the practice find a word's entry line: the list the word came from,
// else the new-word book, else the loaded list, else the lookup dictionary. Each list file is
// read once while it stays unchanged.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>

namespace lexarion {

class AppState;

// The entry line of a word in the lookup dictionary, empty when it has none.
using DictionaryEntryFinder = std::function<QString(const QString& word)>;

class WordEntryFinder {
public:
    explicit WordEntryFinder(const AppState& app, DictionaryEntryFinder dictionary = {});

    // The entry line of `word` studied from the list file named `list` (may be empty); empty
    // when nothing has it.
    QString Line(const QString& word, const QString& list) const;

private:
    // The entry line of `key` in the word list file at `path`, read once while it is unchanged.
    QString ListEntry(const QString& path, const QString& key) const;

    const AppState& app_;
    DictionaryEntryFinder dictionary_;
    struct ReadList {
        qint64 size = -1;
        QDateTime modified;
        QHash<QString, QString> lines;
    };
    // The entry lines of each file read so far, by word key.
    mutable QHash<QString, ReadList> lists_;
};

} // namespace lexarion
