/*
 * Reads and writes the word window's display settings through the settings store. Both fonts go
 * through one pair of helpers driven by a table of four setting keys, so the word font and the
 * explanation font differ only in their keys and in whether the size is rounded.
 * ReadRememberSettings fills every field with Read. SaveRememberSettings collects its writes in
 * one SettingsBatch and writes them only at the end. Fields that are optional and empty are left
 * out of the batch.
 */
#include "memorize/remembersettings.h"

#include "core/appstate.h"
#include "core/settings.h"
#include "platform/numbertext.h"

namespace lexarion {

namespace {

// References to the four setting keys of one font, so that a single ReadFont and a single SaveFont
// serve both fonts.
struct FontKeys {
    const TextSetting& name;
    const NumberSetting& size;
    const SwitchSetting& bold;
    const SwitchSetting& italic;
};
const FontKeys WordFontKeys{setting::WordFontName, setting::WordFontSize, setting::WordFontBold,
                            setting::WordFontItalic};
const FontKeys ExplanationFontKeys{setting::ExplanationFontName, setting::ExplanationFontSize,
                                   setting::ExplanationFontBold, setting::ExplanationFontItalic};

// With `roundSize`, a size that rounds to zero or below takes the key's default. For example, a
// stored 0.3 rounds to 0 and is replaced by keys.size.defaultValue; without `roundSize` the stored
// value is kept as it is, fraction included.
StoredFont ReadFont(const AppState& app, const FontKeys& keys, bool roundSize) {
    StoredFont font;
    font.face = Read(app, keys.name);
    font.points = Read(app, keys.size);
    // A size below half a point rounds to nothing, which cannot be drawn.
    if (roundSize)
        font.points =
            RoundHalfEven(font.points) > 0 ? RoundHalfEven(font.points) : keys.size.defaultValue;
    font.bold = Read(app, keys.bold);
    font.italic = Read(app, keys.italic);
    return font;
}

// Changed returns the batch, so the four keys are chained onto the same batch and nothing is
// written here.
void SaveFont(SettingsBatch& batch, const FontKeys& keys, const StoredFont& font) {
    batch.Changed(keys.name, font.face)
        .Changed(keys.size, font.points)
        .Changed(keys.bold, font.bold)
        .Changed(keys.italic, font.italic);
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

// Every field is set on read, so the optional direction and picture style always hold a value
// here; the loop fills each of the StoredHotKeyCount slots.
RememberSettings ReadRememberSettings(const AppState& app) {
    RememberSettings s;
    s.direction = int(Read(app, setting::Direction));
    s.autoPlay = Read(app, setting::AutoPlay);
    s.wordInterval = Read(app, setting::WordInterval);
    s.showWord = Read(app, setting::ShowWord);
    s.showExplanation = Read(app, setting::ShowExplanation);
    s.showPronounce = Read(app, setting::ShowPronounce);
    s.delayExplanation = Read(app, setting::DelayExplanation);
    s.showSentence = Read(app, setting::ShowSentence);
    s.wordFont = ReadWordFont(app);
    s.explanationFont = ReadExplanationFont(app);
    s.wordColor = Read(app, setting::WordForeColor);
    s.explanationColor = Read(app, setting::ExplanationForeColor);
    s.backColor = Read(app, setting::BackColor);
    s.backPicturePath = Read(app, setting::BackPicturePath);
    s.backPicture = Read(app, setting::BackPicture);
    s.backPictureStyle = int(Read(app, setting::BackPictureStyle));
    s.enableSpeak = Read(app, setting::EnableSpeak);
    s.speakLetter = Read(app, setting::SpeakLetter);
    s.hotKeyEnabled = Read(app, setting::HotKeyEnabled);
    for (int j = 0; j < StoredHotKeyCount; ++j)
        s.hotKeys[size_t(j)] = Read(app, setting::HotKey[j]);
    s.fullScreen = Read(app, setting::FullScreen);
    s.splitDisplay = Read(app, setting::SplitDisplay);
    return s;
}

void SaveRememberSettings(AppState& app, const RememberSettings& chosen, bool pictureShown) {
    SettingsBatch batch(app);
    // Each switch key gets a bool through this helper; the other keys call Changed directly with
    // their own types.
    const auto flag = [&batch](const auto& key, bool on) { batch.Changed(key, on); };
    // No selected direction leaves the stored order untouched.
    if (chosen.direction)
        batch.Changed(setting::Direction, WordOrder(*chosen.direction));
    flag(setting::ShowWord, chosen.showWord);
    flag(setting::ShowExplanation, chosen.showExplanation);
    flag(setting::ShowPronounce, chosen.showPronounce);
    flag(setting::DelayExplanation, chosen.delayExplanation);
    flag(setting::ShowSentence, chosen.showSentence);
    flag(setting::AutoPlay, chosen.autoPlay);
    batch.Changed(setting::WordInterval, chosen.wordInterval);
    SaveWordFont(batch, chosen.wordFont);
    // Colours are held as qint64 numbers and stored as quint32.
    batch.Changed(setting::WordForeColor, quint32(chosen.wordColor));
    SaveExplanationFont(batch, chosen.explanationFont);
    batch.Changed(setting::ExplanationForeColor, quint32(chosen.explanationColor));
    batch.Changed(setting::BackColor, quint32(chosen.backColor));
    flag(setting::BackPicture, chosen.backPicture);
    // The style needs both the caller's `pictureShown` and a chosen style; either one missing
    // keeps the stored style.
    if (pictureShown && chosen.backPictureStyle)
        batch.Changed(setting::BackPictureStyle, PictureStyle(*chosen.backPictureStyle));
    batch.Changed(setting::BackPicturePath, chosen.backPicturePath);
    flag(setting::EnableSpeak, chosen.enableSpeak);
    flag(setting::SpeakLetter, chosen.speakLetter);
    flag(setting::HotKeyEnabled, chosen.hotKeyEnabled);
    for (int j = 0; j < StoredHotKeyCount; ++j)
        // A combination without a key stores 0, which reads as none.
        batch.Changed(setting::HotKey[j],
                      ParseStoredHotKey(SettingText(chosen.hotKeys[size_t(j)])));
    flag(setting::FullScreen, chosen.fullScreen);
    flag(setting::SplitDisplay, chosen.splitDisplay);
    // Only this call writes the file; every Changed above only records into the batch.
    batch.Write();
}

} // namespace lexarion
