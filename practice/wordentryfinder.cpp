/*
 * Finds a word's entry line by trying, in order, the named list file, the new-word book file, the
 * loaded word list and the dictionary callback, and returns the first non-empty line. Each list
 * file is parsed into a hash by word key and cached in lists_, and is read again only when its
 * size or modification time changes.
 */
#include "practice/wordentryfinder.h"

#include "core/appstate.h"
#include "memory/memorymodel.h"
#include "platform/textfile.h"
#include "wordlist/mydict.h"
#include "wordlist/wordentry.h"
#include "wordlist/wordlist.h"

#include <QFileInfo>

namespace lexarion {

WordEntryFinder::WordEntryFinder(const AppState& app, DictionaryEntryFinder dictionary)
    : app_(app), dictionary_(std::move(dictionary)) {}

QString WordEntryFinder::ListEntry(const QString& path, const QString& key) const {
    const QFileInfo info(path);
    auto list = lists_.find(path);
    // A file is read when it has not been seen yet or when its size or modification time differs
    // from the cached ones.
    if (list == lists_.end() || list->size != info.size() ||
        list->modified != info.lastModified()) {
        ReadList read{info.size(), info.lastModified(), {}};
        // A file that cannot be read is cached with no lines, so its lookups stay empty until the
        // file changes.
        if (const std::optional<QByteArray> bytes = ReadFileBytes(path, FileKind::WordList).bytes) {
            for (const QString& line : DecodeLines(*bytes).lines) {
                if (IsEntryLine(line))
                    read.lines.insert(MemoryModel::Key(EntryWord(line, QString())), line);
            }
        }
        list = lists_.insert(path, read);
    }
    return list->lines.value(key);
}

QString WordEntryFinder::Line(const QString& word, const QString& list) const {
    const QString key = MemoryModel::Key(word);
    // A word whose key is empty returns before any file is read.
    if (key.isEmpty())
        return QString();
    if (!list.isEmpty()) {
        if (QString line = ListEntry(WordListPathForName(app_, list), key); !line.isEmpty())
            return line;
    }
    if (QString line = ListEntry(MyDictPath(app_), key); !line.isEmpty())
        return line;
    // The loaded list is numbered from 1 and is searched line by line, without a cache.
    for (qint32 i = 1; i <= app_.wordList.Count(); ++i) {
        if (MemoryModel::Key(EntryWord(app_.wordList.Item(i), QString())) == key)
            return app_.wordList.Item(i);
    }
    // The dictionary gets the trimmed word itself, not its key.
    return dictionary_ ? dictionary_(word.trimmed()) : QString();
}

} // namespace lexarion
