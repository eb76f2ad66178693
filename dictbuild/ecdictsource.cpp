/*
 * Reads the ECDICT CSV into a SourceTable: ReadEcdictCsv finds the columns by the header's names,
 * skips rows whose translation is blank, and fills one SourceEntry per remaining row through
 * ParseExamTags, ParseNumber, ParseExchange and CountDefinitions. ParseExchange must run before
 * CountDefinitions, because CountDefinitions takes a base form from the definition text only when
 * the exchange column has not already set `lemma`. The per-row helpers share no state; each writes
 * only into the entry it is given.
 */
#include "dictbuild/ecdictsource.h"

#include "core/csvreader.h"

#include <QHashFunctions>
#include <array>
#include <cctype>
#include <charconv>

namespace lexarion::dictbuild {

namespace {

// Leading spaces are skipped, then std::from_chars reads a decimal integer and ignores whatever
// follows ("12x" gives 12). An empty field, a non-number or a value beyond qint32
// (result_out_of_range) gives 0, which the callers read as "no rank" or "no stars".
qint32 ParseNumber(QByteArrayView text) {
    while (!text.isEmpty() && text.front() == ' ')
        text = text.sliced(1);
    qint32 value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() ? value : 0;
}

// An empty view counts as blank, so a row too short to reach the translation column is skipped
// like one with an empty translation.
bool IsBlank(QByteArrayView text) {
    for (char c : text) {
        if (c != ' ' && c != '\t')
            return false;
    }
    return true;
}

} // namespace

// Names are split on spaces, and runs of spaces yield empty names that match nothing. The
// comparison is exact and case-sensitive ("CET4" is ignored), and a repeated name sets its bit
// again. Example: "zk gk cet4" gives 1|2|4 = 7.
quint8 ParseExamTags(QByteArrayView tags) {
    static constexpr std::array<std::pair<const char*, quint8>, 8> names = {{
        {"zk", TagZhongkao},
        {"gk", TagGaokao},
        {"cet4", TagCet4},
        {"cet6", TagCet6},
        {"ky", TagKaoyan},
        {"toefl", TagToefl},
        {"ielts", TagIelts},
        {"gre", TagGre},
    }};
    quint8 bits = 0;
    qsizetype i = 0;
    while (i < tags.size()) {
        while (i < tags.size() && tags[i] == ' ')
            ++i;
        qsizetype j = i;
        while (j < tags.size() && tags[j] != ' ')
            ++j;
        const QByteArrayView name = tags.sliced(i, j - i);
        for (const auto& [tag, bit] : names) {
            if (name == QByteArrayView(tag))
                bits |= bit;
        }
        i = j;
    }
    return bits;
}

// Surrounding spaces and every trailing "." are dropped before the case-insensitive comparison, so
// "vt.", "VT" and "adj.." all match; "prep." and anything else not in the table give NoWordClass.
WordClass ClassOfMarker(QStringView marker) {
    marker = marker.trimmed();
    while (marker.endsWith(u'.'))
        marker.chop(1);
    static constexpr std::array<std::pair<QStringView, WordClass>, 14> classes = {{
        {u"n", NounClass},
        {u"pl", NounClass},
        {u"v", VerbClass},
        {u"vt", VerbClass},
        {u"vi", VerbClass},
        {u"aux", VerbClass},
        {u"modal", VerbClass},
        {u"link-v", VerbClass},
        {u"a", AdjectiveClass},
        {u"adj", AdjectiveClass},
        {u"s", AdjectiveClass},
        {u"r", AdverbClass},
        {u"adv", AdverbClass},
        {u"ad", AdverbClass},
    }};
    for (const auto& [name, c] : classes) {
        if (marker.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return NoWordClass;
}

namespace {

// Writes "kind:form", preceded by "/" when the list is not empty, which is the exchange column's
// own layout, so `forms` can be split again by "/" and ":".
void AppendForm(QString& forms, char kind, QByteArrayView form) {
    const QString text = QString::fromUtf8(form).trimmed();
    // A form with the separators of the list cannot be written back into it.
    if (text.isEmpty() || text.contains(u'/') || text.contains(u':'))
        return;
    if (!forms.isEmpty())
        forms += u'/';
    forms += QLatin1Char(kind);
    forms += u':';
    forms += text;
}

} // namespace

// Items are split on "/"; an item needs at least three bytes with ":" second ("x:y"), so "0:" or a
// bare word is skipped, and unknown kinds are ignored. A repeated "0:" or "1:" overwrites the
// earlier one. Example "p:cored/d:cored/0:core/1:d": forms "p:cored/d:cored", lemma "core",
// lemmaKinds "d", lowerCaseForms true.
void ParseExchange(QByteArrayView exchange, SourceEntry& entry) {
    for (qsizetype start = 0; start < exchange.size();) {
        qsizetype end = exchange.indexOf('/', start);
        if (end < 0)
            end = exchange.size();
        const QByteArrayView item = exchange.sliced(start, end - start);
        start = end + 1;
        if (item.size() < 3 || item[1] != ':')
            continue;
        const char kind = item[0];
        const QByteArrayView form = item.sliced(2);
        if (kind == '0') {
            entry.lemma = QString::fromUtf8(form).trimmed();
        } else if (kind == '1') {
            entry.lemmaKinds = QString::fromUtf8(form).trimmed();
        } else if (kind == 's') {
            // Plurals are kept in `forms` but do not count towards lowerCaseForms; only verb and
            // comparison forms do.
            AppendForm(entry.forms, kind, form);
        } else if (kind == 'p' || kind == 'd' || kind == 'i' || kind == '3' || kind == 'r' ||
                   kind == 't') {
            AppendForm(entry.forms, kind, form);
            // A form counts as lower case when it has no ASCII capital; non-ASCII bytes do not
            // prevent it.
            bool lower = !form.isEmpty();
            for (char c : form)
                lower = lower && !(c >= 'A' && c <= 'Z');
            // One lower-case form is enough, and once set the flag stays set for the rest of the
            // column.
            entry.lowerCaseForms = entry.lowerCaseForms || lower;
        }
    }
}

namespace {

// An old-style definition that only names the base form: "imp. & p. p. of Kernel",
// "pl. of Abscissa", "p. pr. & vb. n. of Abduce". The base form, or an empty text.
QString DefinedAsFormOf(QByteArrayView line) {
    // The line must begin with one of these marks, case-sensitively; "Pl. of" or an indented line
    // does not match.
    static constexpr std::array<const char*, 7> marks = {"pl.",   "plural",  "imp.",  "p. p.",
                                                         "p. pr", "3d pers", "superl"};
    bool marked = false;
    for (const char* mark : marks)
        marked = marked || line.startsWith(QByteArrayView(mark));
    if (!marked)
        return {};
    const qsizetype of = line.indexOf(QByteArrayView(" of "));
    // " of " must appear within the first 30 bytes, so a longer sentence that only mentions "of"
    // later is not taken for a form note.
    if (of < 0 || of > 30)
        return {};
    // The base form is the run of ASCII letters and hyphens after " of ", lower-cased: "imp. & p.
    // p. of Kernel" gives "kernel". When no letter follows, the result is empty and the lemma
    // stays unset.
    qsizetype end = of + 4;
    while (end < line.size() && (std::isalpha(uchar(line[end])) || line[end] == '-'))
        ++end;
    return QString::fromLatin1(line.sliced(of + 4, end - of - 4)).toLower();
}

} // namespace

// The surrounding spaces are trimmed before hashing, so lines that differ only in them hash alike.
// The result is cut to 32 bits.
quint32 DefinitionLineHash(QByteArrayView line) {
    return quint32(qHash(line.trimmed()));
}

// Lines are separated by the two bytes "\" and "n". The loop runs while start <= size, so a
// trailing empty segment is still visited, and `start = end + 2` steps over the separator. An
// empty column visits one empty line and adds nothing.
void CountDefinitions(QByteArrayView definition, SourceEntry& entry) {
    qsizetype start = 0;
    // Only the first definition line is looked at for a base form.
    if (entry.lemma.isEmpty()) {
        qsizetype end = definition.indexOf(QByteArrayView("\\n"));
        entry.lemma = DefinedAsFormOf(definition.first(end < 0 ? definition.size() : end));
    }
    while (start <= definition.size()) {
        qsizetype end = definition.indexOf(QByteArrayView("\\n"), start);
        if (end < 0)
            end = definition.size();
        QByteArrayView line = definition.sliced(start, end - start);
        while (!line.isEmpty() && line.front() == ' ')
            line = line.sliced(1);
        if (!line.trimmed().isEmpty())
            entry.definitionHashes.push_back(DefinitionLineHash(line));
        qsizetype mark = 0;
        // A definition's class is the leading run of lower-case ASCII letters, followed by "." or
        // a space: "n. a thing" and "v do it" both count, while "adj:" and a line starting with a
        // capital do not.
        while (mark < line.size() && line[mark] >= 'a' && line[mark] <= 'z')
            ++mark;
        if (mark > 0 && mark < line.size() && (line[mark] == '.' || line[mark] == ' ')) {
            const WordClass c = ClassOfMarker(QString::fromLatin1(line.first(mark)));
            // Each count stops at 255, the most a quint8 can hold.
            if (c != NoWordClass && entry.definitionCounts[size_t(c)] < 255)
                ++entry.definitionCounts[size_t(c)];
        }
        start = end + 2;
    }
}

bool ReadEcdictCsv(QByteArrayView csv, SourceTable& table, QString* error) {
    // The table is reset first, so after a failure it is left empty.
    table = {};
    CsvReader reader(csv);
    std::vector<QByteArrayView> fields;
    if (!reader.Next(fields)) {
        if (error)
            *error = QStringLiteral("the dictionary source is empty");
        return false;
    }
    // Column positions come from the header, so the file's column order does not matter, and any
    // column not listed here is ignored.
    enum Column {
        Word,
        Phonetic,
        Definition,
        Translation,
        Collins,
        Oxford,
        Tag,
        Bnc,
        Frq,
        Exchange,
        ColumnCount
    };
    static constexpr std::array<const char*, ColumnCount> columnNames = {
        "word",   "phonetic", "definition", "translation", "collins",
        "oxford", "tag",      "bnc",        "frq",         "exchange"};
    std::array<qsizetype, ColumnCount> at;
    at.fill(-1);
    for (qsizetype i = 0; i < qsizetype(fields.size()); ++i) {
        // Header names are trimmed and lower-cased; when a name appears twice, the later column
        // wins.
        const QByteArray name = fields[size_t(i)].trimmed().toByteArray().toLower();
        for (int c = 0; c < ColumnCount; ++c) {
            if (name == columnNames[size_t(c)])
                at[size_t(c)] = i;
        }
    }
    // Only the word and translation columns are required; a missing optional column reads as an
    // empty field, which gives 0 or an empty text.
    if (at[Word] < 0 || at[Translation] < 0) {
        if (error)
            *error = QStringLiteral("the dictionary source has no \"word\" or \"translation\" "
                                    "column in its first line");
        return false;
    }
    // The bounds check lets a row with fewer fields than the header read its missing fields as
    // empty.
    auto field = [&fields, &at](Column c) -> QByteArrayView {
        const qsizetype i = at[size_t(c)];
        return i >= 0 && i < qsizetype(fields.size()) ? fields[size_t(i)] : QByteArrayView();
    };

    // Reserves about one entry for every 80 bytes of input; this affects only allocation.
    table.entries.reserve(size_t(csv.size() / 80));
    while (reader.Next(fields)) {
        // `rows` counts every data row, including the ones skipped below for a blank translation.
        ++table.rows;
        const QByteArrayView translation = field(Translation);
        if (IsBlank(translation))
            continue;
        SourceEntry entry;
        entry.word = QString::fromUtf8(field(Word));
        entry.phonetic = QString::fromUtf8(field(Phonetic));
        entry.translation = QString::fromUtf8(translation);
        entry.tags = ParseExamTags(field(Tag));
        entry.collins = ParseNumber(field(Collins));
        entry.oxford = ParseNumber(field(Oxford)) > 0;
        entry.bnc = ParseNumber(field(Bnc));
        entry.frq = ParseNumber(field(Frq));
        ParseExchange(field(Exchange), entry);
        CountDefinitions(field(Definition), entry);
        table.entries.push_back(std::move(entry));
    }
    return true;
}

} // namespace lexarion::dictbuild
