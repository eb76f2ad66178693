/*
 * Describes the skin parameter file's keys and reads and converts their values. Keys holds, for
 * each SkinKey, its section, key name, value kind and reader default. A ReadSkin* call finds that
 * entry, reads the text through ReadSkinValue (the default filling in when the file gives nothing)
 * and passes it to the matching *FromText conversion. TellOversizedSkinFiles checks the folder's
 * file sizes separately and remembers each folder it has checked in a static table.
 */
#include "skin/skinparameters.h"

#include "core/savelog.h"
#include "core/settings.h"
#include "platform/filestamp.h"
#include "platform/numbertext.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <array>
#include <cmath>

namespace lexarion {

namespace {

using K = SkinKey;
using V = SkinValueKind;

// One entry per SkinKey, in enum order. Colour defaults are stored as decimal text so that they go
// through the same conversion as text read from the file.
constexpr std::array<SkinKeyInfo, SkinKeyCount> Keys{{
    {K::GeneralDescription, u"General", u"Description", V::Text, u""},
    {K::WindowBackColor, u"Window", u"BackColor", V::Color, u"14215404"},
    {K::WindowForeColor, u"Window", u"ForeColor", V::Color, u"0"},
    {K::WindowTitleForeColor, u"Window", u"TitleForeColor", V::Color, u"16777215"},
    {K::WindowTitleFocusForeColor, u"Window", u"TitleFocusForeColor", V::Color, u"16777215"},
    {K::WindowTitleFontName, u"Window", u"TitleFontName", V::Text, u""},
    {K::WindowTitleFontSize, u"Window", u"TitleFontSize", V::Number, u"14"},
    {K::WindowTitleFontBold, u"Window", u"TitleFontBold", V::Flag, u"1"},
    {K::WindowTitleFontItalic, u"Window", u"TitleFontItalic", V::Flag, u"1"},
    {K::WindowTitleAlignment, u"Window", u"TitleAlignment", V::Code, u"0"},
    {K::WindowRoundRng, u"Window", u"RoundRng", V::Number, u"16"},
    {K::ButtonForeColor, u"Button", u"ForeColor", V::Color, u"0"},
    {K::ButtonFocusForeColor, u"Button", u"FocusForeColor", V::Color, u"0"},
    {K::CheckBoxForeColor, u"CheckBox", u"ForeColor", V::Color, u"0"},
    {K::CheckBoxFocusForeColor, u"CheckBox", u"FocusForeColor", V::Color, u"0"},
    {K::OptionBoxForeColor, u"OptionBox", u"ForeColor", V::Color, u"0"},
    {K::OptionBoxFocusForeColor, u"OptionBox", u"FocusForeColor", V::Color, u"0"},
    {K::TextBoxForeColor, u"TextBox", u"ForeColor", V::Color, u"0"},
    {K::TextBoxBorderColor, u"TextBox", u"BorderColor", V::Color, u"13158600"},
    {K::TextBoxBackColor, u"TextBox", u"BackColor", V::Color, u"14737632"},
    {K::TextBoxFocusForeColor, u"TextBox", u"FocusForeColor", V::Color, u"15820564"},
    {K::TextBoxFocusBorderColor, u"TextBox", u"FocusBorderColor", V::Color, u"15820564"},
    {K::TextBoxFocusBackColor, u"TextBox", u"FocusBackColor", V::Color, u"16770760"},
    {K::FrameBorderColor, u"Frame", u"BorderColor", V::Color, u"0"},
    {K::TabPageForeColor, u"TabPage", u"ForeColor", V::Color, u"0"},
    {K::TabPageFocusForeColor, u"TabPage", u"FocusForeColor", V::Color, u"16711680"},
    {K::ListBoxBackColor, u"ListBox", u"BackColor", V::Color, u"16777215"},
    {K::ListBoxBorderColor, u"ListBox", u"BorderColor", V::Color, u"0"},
    {K::ListBoxFocusBorderColor, u"ListBox", u"FocusBorderColor", V::Color, u"255"},
    {K::ListBoxItemForeColor, u"ListBox", u"ItemForeColor", V::Color, u"0"},
    {K::ListBoxSelectedItemBackColor, u"ListBox", u"SelectedItemBackColor", V::Color, u"15651521"},
    {K::ListBoxSelectedItemBorderColor, u"ListBox", u"SelectedItemBorderColor", V::Color,
     u"12937777"},
    {K::ListBoxSelectedItemForeColor, u"ListBox", u"SelectedItemForeColor", V::Color, u"0"},
}};

// SkinKeyInfoOf indexes Keys by the enum value, so entry i must carry key i. A reordered enum or
// table, or a missing entry (its id left 0), fails the static_assert at compile time.
constexpr bool TableInEnumOrder() {
    for (std::size_t i = 0; i < Keys.size(); ++i) {
        if (static_cast<std::size_t>(Keys[i].id) != i)
            return false;
    }
    return true;
}
static_assert(TableInEnumOrder(), "the key table must follow the order of SkinKey");

} // namespace

qint32 ClampColor(double value) {
    // NaN is tested first because every comparison with NaN is false and the cast of a NaN is
    // undefined. Examples: -5 gives 0, 2e7 gives 16777215, 255.9 gives 255.
    if (std::isnan(value) || value < 0)
        return 0;
    if (value > MaxColorNumber)
        return MaxColorNumber;
    return static_cast<qint32>(value);
}

QString SkinFolderPath(const AppState& app, const QString& skinName) {
    QString name = skinName;
    // A stored "Blue\Dark" becomes "Blue/Dark" before the trailing separator is added.
    name.replace(u'\\', u'/');
    return ProgramFilePath(app, QStringLiteral("Skins/") + AddBackslash(name));
}

QString ActiveSkinName(const AppState& app) {
    return Read(app, setting::SkinFolder);
}

QString ActiveSkinFolderPath(const AppState& app) {
    return SkinFolderPath(app, ActiveSkinName(app));
}

QString SkinFilePath(const QString& folderPath, const QString& fileName) {
    return ResolveCaseInsensitive(folderPath, fileName);
}

QString SkinParameterFile(const QString& folderPath) {
    return SkinFilePath(folderPath, QStringLiteral("config.ini"));
}

void TellOversizedSkinFiles(const AppState& app, const QString& folderPath) {
    // Each window applying the skin asks again: the folder is looked through once, and again
    // when a file in it was added, removed or replaced.
    static QHash<QString, FileStamp> lookedThrough;
    const FileStamp folder = StampOf(folderPath);
    // A folder whose stamp equals the remembered one has already been reported, so nothing is told
    // again.
    if (const auto seen = lookedThrough.constFind(folderPath);
        seen != lookedThrough.cend() && *seen == folder)
        return;
    // Only a stamp that IsSettled accepts is remembered; any other stamp leaves the folder to be
    // looked through again on the next call.
    if (IsSettled(folder))
        lookedThrough.insert(folderPath, folder);
    const QFileInfoList files = QDir(folderPath).entryInfoList(QDir::Files);
    for (const QFileInfo& file : files) {
        // Only "config.ini", in any letter case, is held to the settings limit; every other file
        // in the folder is held to the picture limit.
        const FileKind kind = file.fileName().compare(u"config.ini", Qt::CaseInsensitive) == 0
                                  ? FileKind::Settings
                                  : FileKind::Picture;
        if (file.size() > MaxFileBytes(kind))
            ReportUnreadFile(app, file.filePath(), SaveFault::TooLarge, u"皮肤文件");
    }
}

const SkinKeyInfo& SkinKeyInfoOf(SkinKey key) {
    return Keys[static_cast<std::size_t>(key)];
}

std::span<const SkinKeyInfo> AllSkinKeys() {
    return Keys;
}

QString ReadSkinValue(const QString& folderPath, QStringView section, QStringView key,
                      const QString& defaultText) {
    // A missing file, section or key, or an empty value, gives `defaultText` here.
    return ReadSettingFile(section.toString(), key.toString(), defaultText,
                           SkinParameterFile(folderPath));
}

QString ReadSkinValue(const QString& folderPath, SkinKey key) {
    const SkinKeyInfo& info = SkinKeyInfoOf(key);
    // For "Description" and "TitleFontName" the reader default is empty, so this overload falls
    // back to an empty text.
    return ReadSkinValue(folderPath, info.section, info.key, info.readerDefault.toString());
}

qint32 SkinColorFromText(QStringView text) {
    // Rounded before clamping: "255.5" gives 256 (half to even) and "-3" gives 0. Text that
    // NumberValue cannot read ends as 0 through ClampColor's NaN case.
    return ClampColor(RoundHalfEven(NumberValue(text)));
}

bool SkinFlagFromText(QStringView text) {
    // Only the exact text "0" is off: "00" or "off" counts as on.
    return text != u"0";
}

std::optional<int> SkinCodeFromText(QStringView text) {
    const double code = RoundHalfEven(NumberValue(text));
    // The test is negated so that a NaN also gives nothing. "2.5" rounds to 2; "300" gives
    // nothing.
    if (!(code >= 0 && code <= 255))
        return std::nullopt;
    return static_cast<int>(code);
}

std::optional<int> SkinRoundingFromText(QStringView text) {
    // The sign is dropped before rounding: "-16.5" gives 16.
    const double rounding = RoundHalfEven(std::fabs(NumberValue(text)));
    if (!(rounding <= 32767))
        return std::nullopt;
    return static_cast<int>(rounding);
}

std::optional<double> SkinFontSizeFromText(QStringView text) {
    // No rounding, so "10.5" stays 10.5. Zero, negatives, NaN and anything above 2160 give
    // nothing.
    const double size = NumberValue(text);
    if (!(size > 0 && size <= MaxFontPoints))
        return std::nullopt;
    return size;
}

qint32 ReadSkinColor(const QString& folderPath, SkinKey key) {
    // The reader default runs through the same conversion as a value read from the file.
    return SkinColorFromText(ReadSkinValue(folderPath, key));
}

bool ReadSkinFlag(const QString& folderPath, SkinKey key) {
    return SkinFlagFromText(ReadSkinValue(folderPath, key));
}

std::optional<int> ReadSkinCode(const QString& folderPath, SkinKey key) {
    return SkinCodeFromText(ReadSkinValue(folderPath, key));
}

std::optional<int> ReadSkinRounding(const QString& folderPath, SkinKey key) {
    return SkinRoundingFromText(ReadSkinValue(folderPath, key));
}

std::optional<double> ReadSkinFontSize(const QString& folderPath, SkinKey key) {
    return SkinFontSizeFromText(ReadSkinValue(folderPath, key));
}

QString ReadSkinText(const QString& folderPath, SkinKey key, const QString& defaultText) {
    const SkinKeyInfo& info = SkinKeyInfoOf(key);
    // The table default wins when it has one; the caller's `defaultText` applies only to the two
    // keys whose table default is empty.
    const QString fallback =
        info.readerDefault.isEmpty() ? defaultText : info.readerDefault.toString();
    return ReadSkinValue(folderPath, info.section, info.key, fallback);
}

} // namespace lexarion
