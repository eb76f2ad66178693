#include "memorize/remembersettings.h"

#include "core/appstate.h"
#include "core/settings.h"
#include "platform/numbertext.h"

namespace lexarion {

namespace {

struct FontKeys {
    const SettingKey& name;
    const SettingKey& size;
    const SettingKey& bold;
    const SettingKey& italic;
};
const FontKeys WordFontKeys{setting::WordFontName, setting::WordFontSize, setting::WordFontBold,
                            setting::WordFontItalic};
const FontKeys ExplanationFontKeys{setting::ExplanationFontName, setting::ExplanationFontSize,
                                   setting::ExplanationFontBold, setting::ExplanationFontItalic};

StoredFont ReadFont(const AppState& app, const FontKeys& keys, bool roundSize) {
    StoredFont font;
    font.face = ReadText(app, keys.name);
    font.points = ReadNumber(app, keys.size);
    if (roundSize)
        font.points = RoundHalfEven(font.points);
    // A size of nothing or less cannot be drawn.
    if (font.points <= 0)
        font.points = NumberValue(keys.size.defaultValue);
    font.bold = ReadSwitch(app, keys.bold);
    font.italic = ReadSwitch(app, keys.italic);
    return font;
}

void SaveFont(SettingsBatch& batch, const FontKeys& keys, const StoredFont& font) {
    batch.Changed(keys.name, font.face)
        .Changed(keys.size, NumberText(font.points))
        .Changed(keys.bold, SwitchText(font.bold))
        .Changed(keys.italic, SwitchText(font.italic));
}

// The dialog's reading of a stored switch: on when its value as a number is not 0.
bool IsOn(const AppState& app, const SettingKey& key) {
    return NumberValue(ReadSetting(app, key)) != 0;
}

// A stored value as a whole number, when it is one of the option values 0 to 2.
std::optional<int> OptionValue(const AppState& app, const SettingKey& key) {
    const double number = RoundHalfEven(NumberValue(ReadSetting(app, key)));
    if (number >= 0 && number <= 2)
        return int(number);
    return std::nullopt;
}

qint64 ColourNumber(const AppState& app, const SettingKey& key) {
    return qint64(NumberValue(ReadSetting(app, key)));
}

} // namespace

StoredFont ReadWordFont(const AppState& app) {
    return ReadFont(app, WordFontKeys, true);
}

StoredFont ReadExplanationFont(const AppState& app) {
    return ReadFont(app, ExplanationFontKeys, false);
}

void SaveWordFont(SettingsBatch& batch, const StoredFont& font) {
    SaveFont(batch, WordFontKeys, font);
}

void SaveExplanationFont(SettingsBatch& batch, const StoredFont& font) {
    SaveFont(batch, ExplanationFontKeys, font);
}

RememberSettings ReadRememberSettings(const AppState& app) {
    RememberSettings s;
    s.direction = OptionValue(app, setting::Direction);
    s.autoPlay = IsOn(app, setting::AutoPlay);
    s.wordInterval = qint64(RoundHalfEven(NumberValue(ReadSetting(app, setting::WordInterval))));
    s.showWord = IsOn(app, setting::ShowWord);
    s.showExplanation = IsOn(app, setting::ShowExplanation);
    s.showPronounce = IsOn(app, setting::ShowPronounce);
    s.delayExplanation = IsOn(app, setting::DelayExplanation);
    s.wordFont = ReadWordFont(app);
    s.explanationFont = ReadExplanationFont(app);
    s.wordColor = ColourNumber(app, setting::WordForeColor);
    s.explanationColor = ColourNumber(app, setting::ExplanationForeColor);
    s.backColor = ColourNumber(app, setting::BackColor);
    s.backPicturePath = ReadSetting(app, setting::BackPicturePath);
    s.backPicture = RoundHalfEven(NumberValue(ReadSetting(app, setting::BackPicture))) != 0;
    s.backPictureStyle = OptionValue(app, setting::BackPictureStyle);
    s.enableSpeak = IsOn(app, setting::EnableSpeak);
    s.speakLetter = IsOn(app, setting::SpeakLetter);
    s.hotKeyEnabled = IsOn(app, setting::HotKeyEnabled);
    for (int j = 0; j < StoredHotKeyCount; ++j)
        s.hotKeys[size_t(j)] = ParseStoredHotKey(ReadSetting(app, setting::HotKey, j));
    s.fullScreen = IsOn(app, setting::FullScreen);
    s.splitDisplay = IsOn(app, setting::SplitDisplay);
    return s;
}

void SaveRememberSettings(AppState& app, const RememberSettings& chosen, bool pictureShown) {
    SettingsBatch batch(app);
    const auto flag = [&batch](const SettingKey& key, bool on) {
        batch.Changed(key, SwitchText(on));
    };
    if (chosen.direction)
        batch.Changed(setting::Direction, QString::number(*chosen.direction));
    flag(setting::ShowWord, chosen.showWord);
    flag(setting::ShowExplanation, chosen.showExplanation);
    flag(setting::ShowPronounce, chosen.showPronounce);
    flag(setting::DelayExplanation, chosen.delayExplanation);
    flag(setting::AutoPlay, chosen.autoPlay);
    batch.Changed(setting::WordInterval, QString::number(chosen.wordInterval));
    SaveWordFont(batch, chosen.wordFont);
    batch.Changed(setting::WordForeColor, QString::number(chosen.wordColor));
    SaveExplanationFont(batch, chosen.explanationFont);
    batch.Changed(setting::ExplanationForeColor, QString::number(chosen.explanationColor));
    batch.Changed(setting::BackColor, QString::number(chosen.backColor));
    flag(setting::BackPicture, chosen.backPicture);
    if (pictureShown && chosen.backPictureStyle)
        batch.Changed(setting::BackPictureStyle, QString::number(*chosen.backPictureStyle));
    batch.Changed(setting::BackPicturePath, chosen.backPicturePath);
    flag(setting::EnableSpeak, chosen.enableSpeak);
    flag(setting::SpeakLetter, chosen.speakLetter);
    flag(setting::HotKeyEnabled, chosen.hotKeyEnabled);
    for (int j = 0; j < StoredHotKeyCount; ++j)
        batch.Changed(setting::HotKey, j,
                      QString::number(
                          StoredHotKeyValue(chosen.hotKeys[size_t(j)].value_or(KeyCombination{}))));
    flag(setting::SplitDisplay, chosen.splitDisplay);
    batch.Write();
}

} // namespace lexarion
