/*
 * Reads and writes the word-information lines of All_info.idx and turns their fields into Chinese
 * display text. A line is "word#forms#bases#tags,collins,oxford,rank#phrases" with an optional
 * "#meaning" after it. Forms are written as kind:form and bases as word:kinds, each list split by
 * "/". ComposeWordInfoLine writes that layout and ParseWordInfoLine reads it back. WordInfoFile
 * looks a word up exactly in the file through LookupFile and parses the line it finds.
 */
#include "dictionary/lookupinfo.h"

#include "platform/textfile.h"

#include <algorithm>
#include <array>

namespace lexarion {

namespace {

// Bit i of a tag set stands for TagNames[i], in this order.
constexpr std::array<const char16_t*, ExamTagCount> TagNames = {u"中考", u"高考", u"四级", u"六级",
                                                                u"考研", u"托福", u"雅思", u"GRE"};

// The seven form-kind letters, the ones FormKindName names.
bool IsFormKind(QChar c) {
    return c == u'p' || c == u'd' || c == u'i' || c == u'3' || c == u's' || c == u'r' || c == u't';
}

qint32 ParseNumber(QStringView text) {
    bool ok = false;
    const qint32 value = text.trimmed().toInt(&ok);
    // Text that is not a number counts as 0.
    return ok ? value : 0;
}

} // namespace

// The word "stop" with forms p:stopped and i:stopping, no bases, tags 3, Collins 4, Oxford, rank
// 900 and no phrases gives "stop#p:stopped/i:stopping##3,4,1,900#".
QString ComposeWordInfoLine(const WordInfo& info) {
    QString line = info.word + u'#';
    for (size_t i = 0; i < info.forms.size(); ++i) {
        if (i > 0)
            line += u'/';
        line += QLatin1Char(info.forms[i].kind);
        line += u':';
        line += info.forms[i].form;
    }
    line += u'#';
    for (size_t i = 0; i < info.bases.size(); ++i) {
        if (i > 0)
            line += u'/';
        line += info.bases[i].word + u':' + info.bases[i].kinds;
    }
    line += QStringLiteral("#%1,%2,%3,%4#")
                .arg(info.tags)
                .arg(info.collins)
                .arg(info.oxford ? 1 : 0)
                .arg(info.rank);
    line += info.phrases.join(u',');
    if (!info.meant.isEmpty())
        line += u'#' + info.meant;
    return line;
}

bool ParseWordInfoLine(QStringView line, WordInfo& info) {
    // Reset first, so fields missing from the line keep their defaults and nothing from a previous
    // parse survives.
    info = WordInfo();
    const QList<QStringView> fields = line.split(u'#');
    info.word = fields.value(0).trimmed().toString();
    if (info.word.isEmpty())
        return false;
    for (QStringView item : fields.value(1).split(u'/', Qt::SkipEmptyParts)) {
        // A form needs a known kind letter, a colon and at least one character of form; any other
        // item is dropped.
        if (item.size() >= 3 && item[1] == u':' && IsFormKind(item[0]))
            info.forms.push_back({char(item[0].unicode()), item.sliced(2).toString()});
    }
    for (QStringView item : fields.value(2).split(u'/', Qt::SkipEmptyParts)) {
        // The last colon splits the word from its kinds; an item with no colon is a base with no
        // kinds.
        const qsizetype colon = item.lastIndexOf(u':');
        const QStringView word = (colon < 0 ? item : item.first(colon)).trimmed();
        if (word.isEmpty())
            continue;
        QString kinds;
        if (colon >= 0) {
            for (QChar c : item.sliced(colon + 1)) {
                // Only known kind letters are kept, each once.
                if (IsFormKind(c) && !kinds.contains(c))
                    kinds += c;
            }
        }
        info.bases.push_back({word.toString(), kinds});
    }
    const QList<QStringView> marks = fields.value(3).split(u',');
    // Tags keep their low eight bits, Collins is held to 0–5 stars, and a negative rank becomes 0,
    // which FrequencyBand shows as no band.
    info.tags = quint8(ParseNumber(marks.value(0)) & 0xff);
    info.collins = std::clamp(ParseNumber(marks.value(1)), 0, 5);
    info.oxford = ParseNumber(marks.value(2)) != 0;
    info.rank = std::max(ParseNumber(marks.value(3)), 0);
    for (QStringView phrase : fields.value(4).split(u',', Qt::SkipEmptyParts)) {
        const QStringView trimmed = phrase.trimmed();
        if (!trimmed.isEmpty())
            info.phrases.append(trimmed.toString());
    }
    info.meant = fields.value(5).trimmed().toString();
    return true;
}

QString FormKindName(char kind) {
    switch (kind) {
    case 'p':
        return QStringLiteral("过去式");
    case 'd':
        return QStringLiteral("过去分词");
    case 'i':
        return QStringLiteral("现在分词");
    case '3':
        return QStringLiteral("第三人称单数");
    case 's':
        return QStringLiteral("复数");
    case 'r':
        return QStringLiteral("比较级");
    case 't':
        return QStringLiteral("最高级");
    default:
        return {};
    }
}

QString DescribeBaseWord(const BaseWord& base) {
    QStringList names;
    for (QChar c : base.kinds) {
        // Unknown kind letters have no name and are skipped.
        const QString name = FormKindName(char(c.unicode()));
        if (!name.isEmpty())
            names.append(name);
    }
    if (names.isEmpty())
        return base.word + QStringLiteral(" 的变化形式");
    // Kinds "pd" on "stop" give "stop 的过去式和过去分词".
    return base.word + QStringLiteral(" 的") + names.join(QStringLiteral("和"));
}

QStringList ExamTagNames(quint8 tags) {
    QStringList names;
    for (int i = 0; i < ExamTagCount; ++i) {
        // Bits at or above ExamTagCount are not read.
        if (tags & (1u << i))
            names.append(QString::fromUtf16(TagNames[size_t(i)]));
    }
    return names;
}

QString FrequencyBand(qint32 rank) {
    if (rank <= 0)
        return {};
    // The bounds are inclusive: rank 1000 falls in the first band and 1001 in the second.
    if (rank <= 1000)
        return QStringLiteral("最常用词（前1000）");
    if (rank <= 5000)
        return QStringLiteral("常用词（前5000）");
    if (rank <= 20000)
        return QStringLiteral("较常用词（前2万）");
    return QStringLiteral("少用词");
}

QString MarksLine(const WordInfo& info) {
    QStringList parts = ExamTagNames(info.tags);
    // The Collins rating is shown as that many U+2605 star characters.
    if (info.collins > 0)
        parts.append(QStringLiteral("柯林斯") + QString(info.collins, QChar(0x2605)));
    if (info.oxford)
        parts.append(QStringLiteral("牛津3000"));
    const QString band = FrequencyBand(info.rank);
    if (!band.isEmpty())
        parts.append(band);
    return parts.join(QStringLiteral("  "));
}

bool WordInfoFile::Load(const QString& path) {
    file_.Clear();
    // Checked here so that a missing optional file is reported as absent without LoadLookupFile
    // creating it empty; the clearing above means a failed load leaves no earlier data.
    if (!IsOrdinaryFile(path))
        return false;
    return LoadLookupFile(path, file_);
}

std::optional<WordInfo> WordInfoFile::Find(const QString& word) const {
    if (word.isEmpty())
        return std::nullopt;
    const LookupFile::Position at = file_.Find(word, true);
    WordInfo info;
    // A line that is found but cannot be parsed (an empty word) counts as not found.
    if (at == LookupFile::NoLine || !ParseWordInfoLine(file_.LineAt(at), info))
        return std::nullopt;
    return info;
}

} // namespace lexarion
