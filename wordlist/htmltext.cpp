#include "wordlist/htmltext.h"

#include <QHash>
#include <QRegularExpression>

namespace lexarion {

namespace {

const QHash<QString, char32_t>& NamedReferences() {
    static const QHash<QString, char32_t> names{
        {QStringLiteral("amp"), U'&'},    {QStringLiteral("lt"), U'<'},
        {QStringLiteral("gt"), U'>'},     {QStringLiteral("quot"), U'"'},
        {QStringLiteral("apos"), U'\''},  {QStringLiteral("nbsp"), U'\u00A0'},
        {QStringLiteral("middot"), U'·'}, {QStringLiteral("hellip"), U'…'},
        {QStringLiteral("mdash"), U'—'},  {QStringLiteral("ndash"), U'–'},
        {QStringLiteral("lsquo"), U'‘'},  {QStringLiteral("rsquo"), U'’'},
        {QStringLiteral("ldquo"), U'“'},  {QStringLiteral("rdquo"), U'”'},
        {QStringLiteral("copy"), U'©'},   {QStringLiteral("reg"), U'®'},
        {QStringLiteral("times"), U'×'},  {QStringLiteral("divide"), U'÷'},
    };
    return names;
}

// Tags after which the text goes on on a new line.
bool BreaksLine(QStringView tagName) {
    static const QStringList names{
        QStringLiteral("br"), QStringLiteral("div"), QStringLiteral("p"),  QStringLiteral("li"),
        QStringLiteral("tr"), QStringLiteral("h1"),  QStringLiteral("h2"), QStringLiteral("h3")};
    for (const QString& n : names) {
        if (tagName.compare(n, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void AppendCodePoint(QString& out, char32_t c) {
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    out += QStringView(QChar::fromUcs4(c));
}

} // namespace

QString HtmlToText(QStringView html) {
    QString out;
    out.reserve(html.size());
    const qsizetype n = html.size();
    qsizetype i = 0;
    bool pendingBreak = false;
    auto breakLine = [&] {
        if (!out.isEmpty())
            pendingBreak = true;
    };
    while (i < n) {
        const QChar c = html[i];
        if (c == u'<') {
            const qsizetype close = html.indexOf(u'>', i + 1);
            if (close < 0) { // no tag: the rest is text
                out += html.sliced(i);
                break;
            }
            QStringView tag = html.sliced(i + 1, close - i - 1);
            if (tag.startsWith(u'/'))
                tag = tag.sliced(1);
            qsizetype nameEnd = 0;
            while (nameEnd < tag.size() && tag[nameEnd].isLetterOrNumber())
                ++nameEnd;
            if (BreaksLine(tag.first(nameEnd)))
                breakLine();
            i = close + 1;
            continue;
        }
        if (c == u'[' && html.sliced(i).startsWith(u"[sound:")) {
            const qsizetype close = html.indexOf(u']', i);
            if (close >= 0) {
                i = close + 1;
                continue;
            }
        }
        if (pendingBreak) {
            out += u'\n';
            pendingBreak = false;
        }
        if (c == u'&') {
            const qsizetype semicolon = html.indexOf(u';', i + 1);
            if (semicolon > i + 1 && semicolon - i <= 12) {
                const QStringView name = html.sliced(i + 1, semicolon - i - 1);
                bool ok = false;
                char32_t code = 0;
                if (name.startsWith(u'#')) {
                    const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
                    const uint value = name.sliced(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
                    code = value;
                } else if (auto it = NamedReferences().find(name.toString());
                           it != NamedReferences().end()) {
                    ok = true;
                    code = *it;
                }
                if (ok) {
                    AppendCodePoint(out, code);
                    i = semicolon + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

bool LooksLikeHtml(QStringView text) {
    if (!text.contains(u'<') && !text.contains(u'&'))
        return false;
    static const QRegularExpression markup(
        QStringLiteral(
            R"(</?(br|b|i|u|p|div|span|font|strong|em|sup|sub|li|ul|ol|a|img|table|tr|td|h[1-6])\b[^>]*>|&(#[0-9]+|#[xX][0-9a-fA-F]+|[a-zA-Z]+);)"),
        QRegularExpression::CaseInsensitiveOption);
    return markup.match(text).hasMatch();
}

QString TextToHtml(QStringView text) {
    return text.toString().toHtmlEscaped().replace(QStringLiteral("&quot;"), QStringLiteral("\""));
}

} // namespace lexarion
