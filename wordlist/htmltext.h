#pragma once

// HTML as the fields of Anki's notes and of HTML-minded spreadsheets hold it, and the text it
// shows.

#include <QString>
#include <QStringView>

namespace lexarion {

// The text `html` shows: tags removed (line breaks, paragraphs and list items become line
// breaks), character references decoded, Anki's "[sound:…]" references dropped.
QString HtmlToText(QStringView html);
// True when `text` holds a tag of HTML's text markup or a character reference, so it is HTML
// rather than text that happens to hold a "<".
bool LooksLikeHtml(QStringView text);
// `text` as HTML that shows it: "&", "<" and ">" escaped.
QString TextToHtml(QStringView text);

} // namespace lexarion
