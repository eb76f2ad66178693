/*
 * Turns the HTML of note fields into the text it shows, and plain text into HTML. HtmlToText walks
 * the input once. At each "<", MarkupEnd decides, as a browser would, whether markup starts there
 * and where it ends, and TagName with BreaksLine decide whether that markup becomes a line break.
 * At each "&", the reference is looked up in the NamedReferences table or read as a number, then
 * written through AppendCodePoint. LooksLikeHtml is a cheaper test of whether a text is HTML at
 * all, and TextToHtml escapes plain text for a field.
 */
#include "wordlist/htmltext.h"

#include <QHash>
#include <QRegularExpression>

namespace lexarion {

namespace {

// HTML 4's character entities, which every browser (and so Anki's card view) decodes; the names
// are case-sensitive.
const QHash<QString, char32_t>& NamedReferences() {
    // The lambda builds the table once, on first use; C++ runs the initialization of a function's
    // static only once, even with several threads.
    static const QHash<QString, char32_t> names = [] {
        QHash<QString, char32_t> table;
        // ISO 8859-1's upper half, U+00A0 to U+00FF, in order.
        static const char* const latin1[] = {
            "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",
            "uml",    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",
            "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",   "middot",
            "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest",
            "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
            "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",
            "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",
            "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",
            "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
            "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
            "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
            "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
        // Each name's place in the array is its code point's offset from U+00A0: "copy" is at
        // index 9, so it maps to U+00A9.
        static_assert(std::size(latin1) == 96);
        for (char32_t i = 0; i < 96; ++i)
            table.insert(QString::fromLatin1(latin1[i]), 0xA0 + i);
        // The Greek letters, U+0391 to U+03A9 and U+03B1 to U+03C9 (U+03A2 is unassigned, U+03C2
        // is the final sigma).
        static const char* const greek[] = {
            "alpha", "beta",   "gamma",   "delta", "epsilon", "zeta",    "eta",  "theta", "iota",
            "kappa", "lambda", "mu",      "nu",    "xi",      "omicron", "pi",   "rho",   "sigmaf",
            "sigma", "tau",    "upsilon", "phi",   "chi",     "psi",     "omega"};
        static_assert(std::size(greek) == 25);
        // The lower case name maps to 0x3B1 + i and the capitalised one to 0x391 + i: "alpha" (i =
        // 0) gives U+03B1 and "Alpha" U+0391, and "omega" (i = 24) gives U+03C9 and "Omega"
        // U+03A9.
        for (char32_t i = 0; i < 25; ++i) {
            const QString name = QString::fromLatin1(greek[i]);
            table.insert(name, 0x3B1 + i);
            // Index 17 is "sigmaf", U+03C2; its capital would fall on the unassigned U+03A2, so no
            // capitalised name is added for it.
            if (i != 17)
                table.insert(name.first(1).toUpper() + name.sliced(1), 0x391 + i);
        }
        // Names whose code points form no run, given one by one in decimal except the last two
        // angle brackets.
        static const std::pair<const char*, char32_t> others[] = {
            {"quot", 34},     {"amp", 38},       {"apos", 39},     {"lt", 60},
            {"gt", 62},       {"OElig", 338},    {"oelig", 339},   {"Scaron", 352},
            {"scaron", 353},  {"Yuml", 376},     {"fnof", 402},    {"circ", 710},
            {"tilde", 732},   {"thetasym", 977}, {"upsih", 978},   {"piv", 982},
            {"ensp", 8194},   {"emsp", 8195},    {"thinsp", 8201}, {"zwnj", 8204},
            {"zwj", 8205},    {"lrm", 8206},     {"rlm", 8207},    {"ndash", 8211},
            {"mdash", 8212},  {"lsquo", 8216},   {"rsquo", 8217},  {"sbquo", 8218},
            {"ldquo", 8220},  {"rdquo", 8221},   {"bdquo", 8222},  {"dagger", 8224},
            {"Dagger", 8225}, {"bull", 8226},    {"hellip", 8230}, {"permil", 8240},
            {"prime", 8242},  {"Prime", 8243},   {"lsaquo", 8249}, {"rsaquo", 8250},
            {"oline", 8254},  {"frasl", 8260},   {"euro", 8364},   {"image", 8465},
            {"weierp", 8472}, {"real", 8476},    {"trade", 8482},  {"alefsym", 8501},
            {"larr", 8592},   {"uarr", 8593},    {"rarr", 8594},   {"darr", 8595},
            {"harr", 8596},   {"crarr", 8629},   {"lArr", 8656},   {"uArr", 8657},
            {"rArr", 8658},   {"dArr", 8659},    {"hArr", 8660},   {"forall", 8704},
            {"part", 8706},   {"exist", 8707},   {"empty", 8709},  {"nabla", 8711},
            {"isin", 8712},   {"notin", 8713},   {"ni", 8715},     {"prod", 8719},
            {"sum", 8721},    {"minus", 8722},   {"lowast", 8727}, {"radic", 8730},
            {"prop", 8733},   {"infin", 8734},   {"ang", 8736},    {"and", 8743},
            {"or", 8744},     {"cap", 8745},     {"cup", 8746},    {"int", 8747},
            {"there4", 8756}, {"sim", 8764},     {"cong", 8773},   {"asymp", 8776},
            {"ne", 8800},     {"equiv", 8801},   {"le", 8804},     {"ge", 8805},
            {"sub", 8834},    {"sup", 8835},     {"nsub", 8836},   {"sube", 8838},
            {"supe", 8839},   {"oplus", 8853},   {"otimes", 8855}, {"perp", 8869},
            {"sdot", 8901},   {"lceil", 8968},   {"rceil", 8969},  {"lfloor", 8970},
            {"rfloor", 8971}, {"lang", 0x27E8},  {"rang", 0x27E9}, {"loz", 9674},
            {"spades", 9824}, {"clubs", 9827},   {"hearts", 9829}, {"diams", 9830}};
        for (const auto& [name, code] : others)
            table.insert(QString::fromLatin1(name), code);
        return table;
    }();
    return names;
}

// Tags after which the text goes on on a new line.
bool BreaksLine(QStringView tagName) {
    // Compared ignoring case, so "<BR>" and "<Div>" break the line too; the empty name that a
    // comment gives matches none.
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
    // Zero, values past Unicode's last code point and UTF-16 surrogates (a reference such as
    // "&#xD800;" can name one) cannot stand as a character, so each becomes U+FFFD.
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    // fromUcs4 gives one UTF-16 unit, or a surrogate pair for a code point past U+FFFF.
    out += QStringView(QChar::fromUcs4(c));
}

bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Where the markup that starts with the "<" at `at` ends (just past its ">"), read as a browser
// reads it: a tag only where a letter follows the "<" (or "/" and a letter), its attributes'
// quoted values may hold a ">"; a comment, a declaration or a processing instruction after "<!"
// or "<?". -1 where the "<" is text, as in "vt.<罕>移交" or "a < b": a browser shows those whole,
// and so does Anki's card view.
qsizetype MarkupEnd(QStringView html, qsizetype at) {
    const qsizetype n = html.size();
    const auto next = [&](qsizetype i) { return i < n ? html[i] : QChar(); };
    qsizetype i = at + 1;
    const QChar c = next(i);
    // "<!--" runs to the next "-->", past any ">" inside it; any other "<!" or "<?" runs to the
    // first ">". Left unclosed, the "<" stays text.
    if (c == u'!' || c == u'?') {
        if (c == u'!' && html.sliced(i).startsWith(u"!--")) {
            const qsizetype close = html.indexOf(u"-->", i + 3);
            return close < 0 ? -1 : close + 3;
        }
        const qsizetype close = html.indexOf(u'>', i);
        return close < 0 ? -1 : close + 1;
    }
    if (c == u'/')
        ++i;
    // A letter must follow "<" or "</", so "<罕>" and "< b" return -1 here.
    if (!IsAsciiLetter(next(i)))
        return -1;
    // Set while inside a quoted attribute value; a ">" ends the tag only while this is null.
    QChar quote;
    for (; i < n; ++i) {
        const QChar d = html[i];
        if (!quote.isNull()) {
            if (d == quote)
                quote = QChar();
        } else if (d == u'"' || d == u'\'') {
            // Only a value's quote opens a quoted value: one that follows "=" and blanks.
            qsizetype k = i - 1;
            // Walks back over blanks to the character before the quote, so "title = 'x>y'" opens a
            // value and its ">" is passed over. The apostrophe in "<b don't>" follows a letter, so
            // it opens nothing and the ">" still ends the tag.
            while (k > at && html[k].isSpace())
                --k;
            if (html[k] == u'=')
                quote = d;
        } else if (d == u'>') {
            return i + 1;
        }
    }
    return -1; // never closed: the "<" is text
}

// The tag's name, lower case, without a "/" before it; empty for comments and the like.
QString TagName(QStringView markup) {
    // Example: "</Div class=x>" gives from = 2, stops at the blank and yields "div"; "<!-- x -->"
    // has "!" after the "<", which is no ASCII letter, so its name is empty.
    qsizetype from = markup.startsWith(u"</") ? 2 : 1;
    qsizetype to = from;
    while (to < markup.size() && (markup[to].isLetterOrNumber() || markup[to] == u'-'))
        ++to;
    return IsAsciiLetter(markup.size() > from ? markup[from] : QChar())
               ? markup.sliced(from, to - from).toString().toLower()
               : QString();
}

} // namespace

QString HtmlToText(QStringView html) {
    QString out;
    out.reserve(html.size());
    const qsizetype n = html.size();
    qsizetype i = 0;
    // A break is only noted while markup is read, and it is written just before the next character
    // shown. So breaks at the start or the end of a field add nothing, and several in a row, as in
    // "<br><br>", give one newline.
    bool pendingBreak = false;
    auto breakLine = [&] {
        if (!out.isEmpty())
            pendingBreak = true;
    };
    while (i < n) {
        const QChar c = html[i];
        if (c == u'<') {
            // A "<" that MarkupEnd takes for text falls through and is copied as it stands.
            if (const qsizetype end = MarkupEnd(html, i); end > 0) {
                const QStringView markup = html.sliced(i, end - i);
                const QString name = TagName(markup);
                if (BreaksLine(name))
                    breakLine();
                i = end;
                // What a script or a style holds is never shown.
                if ((name == u"script" || name == u"style") && !markup.startsWith(u"</")) {
                    // Everything up to the matching end tag, found ignoring case, is skipped;
                    // without an end tag the rest of the input is dropped. The end tag itself is
                    // then read as ordinary markup.
                    const qsizetype close =
                        html.indexOf(QStringLiteral("</") + name, i, Qt::CaseInsensitive);
                    i = close < 0 ? n : close;
                }
                continue;
            }
        }
        // Anki's sound references are dropped whole; without a "]" the text is kept as it is.
        if (c == u'[' && html.sliced(i).startsWith(u"[sound:")) {
            const qsizetype close = html.indexOf(u']', i);
            if (close >= 0) {
                i = close + 1;
                continue;
            }
        }
        // The pending break goes out before any shown character, a decoded reference included.
        if (pendingBreak) {
            out += u'\n';
            pendingBreak = false;
        }
        if (c == u'&') {
            // The longest name HTML 4 knows has eight letters; a numeric one up to "#x10FFFF".
            const qsizetype semicolon = html.indexOf(u';', i + 1);
            // The ";" must come within ten characters of the "&", leaving at most nine between
            // them, so "&thetasym;" and "&#x10FFFF;" fit. Otherwise, the "&" stays text.
            if (semicolon > i + 1 && semicolon - i <= 10) {
                const QStringView name = html.sliced(i + 1, semicolon - i - 1);
                bool ok = false;
                char32_t code = 0;
                if (name.startsWith(u'#')) {
                    const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
                    // toUInt fails on "#" or "#x" alone and on any non-digit, leaving ok false so
                    // the reference stays as text; "&#65;" and "&#x41;" both give 65.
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
        // Anything not taken above, a "&" that is no known reference included, is copied one
        // UTF-16 unit at a time.
        out += c;
        ++i;
    }
    return out;
}

bool LooksLikeHtml(QStringView text) {
    // Text with neither "<" nor "&" is answered without running the regular expression.
    if (!text.contains(u'<') && !text.contains(u'&'))
        return false;
    // Compiled once. A listed tag must end at a word boundary, so "<b>" and "<br/>" match but
    // "<bold>" does not. A reference counts with any letters as its name, so "&foo;" matches while
    // "a < b & c" does not.
    static const QRegularExpression markup(
        QStringLiteral(
            R"(</?(br|b|i|u|p|div|span|font|strong|em|sup|sub|li|ul|ol|a|img|table|tr|td|h[1-6])\b[^>]*>|&(#[0-9]+|#[xX][0-9a-fA-F]+|[a-zA-Z]+);)"),
        QRegularExpression::CaseInsensitiveOption);
    return markup.match(text).hasMatch();
}

QString TextToHtml(QStringView text) {
    // toHtmlEscaped also turns each '"' into "&quot;"; the replace undoes that, so quotes stay as
    // typed.
    return text.toString().toHtmlEscaped().replace(QStringLiteral("&quot;"), QStringLiteral("\""));
}

} // namespace lexarion
