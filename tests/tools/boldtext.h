#pragma once

// The words a text view shows in bold, for the tests of the windows that mark a word.

#include <QStringList>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

namespace lexarion::testing {

// The stretches of the view's text that are in bold, in order.
inline QStringList BoldWords(const QTextBrowser* view) {
    QStringList words;
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().fontWeight() >= QFont::Bold)
                words.append(fragment.text());
        }
    }
    return words;
}

} // namespace lexarion::testing
