#pragma once

// The display settings of the word window as logic: what the display settings dialog shows
// when it opens, read from section "RememberSetting", and what its Apply writes back. The dialog
// holds the values in its controls; this reads and writes them, and the open word window follows
// what is written.

#include "core/hotkeyslots.h"

#include <QString>
#include <array>
#include <optional>

namespace lexarion {

class AppState;
class SettingsBatch;

// A font as the settings keep it: face, size in points, bold and italic.
struct StoredFont {
    QString face;
    double points = 0;
    bool bold = false;
    bool italic = false;
    bool operator==(const StoredFont&) const = default;
};

// "WordFont…" (72 points, the size rounded to whole points) and "ExplanationFont…" (36 points,
// the fraction kept). A size of nothing or less, which only a hand-edited file holds, is the
// default size.
StoredFont ReadWordFont(const AppState& app);
StoredFont ReadExplanationFont(const AppState& app);
// The font's four values into `batch`, each only when it changed.
void SaveWordFont(SettingsBatch& batch, const StoredFont& font);
void SaveExplanationFont(SettingsBatch& batch, const StoredFont& font);

// The values the dialog edits. An option without a value (none of its group selected) is not
// written.
struct RememberSettings {
    std::optional<int> direction;
    bool autoPlay = false;
    qint64 wordInterval = 0; // seconds
    bool showWord = false;
    bool showExplanation = false;
    bool showPronounce = false;
    bool delayExplanation = false;
    bool showSentence = false;
    StoredFont wordFont;
    StoredFont explanationFont;
    // Colour numbers as stored (see ColorFromSettingText).
    qint64 wordColor = 0;
    qint64 explanationColor = 0;
    qint64 backColor = 0;
    bool backPicture = false;
    QString backPicturePath;
    std::optional<int> backPictureStyle;
    bool enableSpeak = false;
    bool speakLetter = false;
    bool hotKeyEnabled = false;
    // A slot without a stored combination has none; its capture box stays empty.
    std::array<std::optional<KeyCombination>, StoredHotKeyCount> hotKeys{};
    bool fullScreen = false;
    bool splitDisplay = false;
};

// Every value as the dialog shows it when it opens, each read as the whole program reads it.
RememberSettings ReadRememberSettings(const AppState& app);

// The Apply's writes, in one rewrite of the settings file, each value only when it changed; the
// open word window takes them from the file. The picture style is written only when
// `pictureShown` (the picture is on, can be read and has a style chosen); a slot without a
// combination stores 0.
void SaveRememberSettings(AppState& app, const RememberSettings& chosen, bool pictureShown);

} // namespace lexarion
