#pragma once

// Every setting of the program, named once: its section, its key, its type and its one default,
// what the program does for a user who has never set it. Every reader and writer goes through
// Read and SettingsBatch (core/settings.h), which read and write each type by one rule:
//
// - SwitchSetting: on when the stored text, as a number, is not 0; written "1" / "0".
// - OneSwitchSetting: on only when the stored text, as a number, is 1 (the switches whose
//   readers have always counted "1" alone as on: "1.0" is on, "2" and "1.5" are off); written
//   "1" / "0".
// - WholeSetting: the number rounded half to even (or, for a key that says so, cut downwards);
//   written as decimal digits.
// - NumberSetting: the number as it stands, fractions kept; written as the shortest decimal.
// - ColourSetting: a colour number (red + 256 × green + 65536 × blue) or, with the top bit set,
//   a system colour ("&H80000001&"); written as decimal digits.
// - TextSetting: the text itself.
// - EnumSetting: one of the values 0 to `last` of an enumeration, the number rounded half to
//   even; written as decimal digits.
// - KeyCombinationSetting: a hot key as key code + 256 × modifier mask; none when empty or not
//   above 0; written as decimal digits (0 for none).
//
// "As a number" is the leading number of the text (platform/numbertext.h): "3 apples" is 3, a
// text without a number is 0. A key that is missing, or present with nothing after "=", reads as
// its default; so does a number outside the key's bounds, which only a hand edit can store (a
// whole number beyond 32 bits is first held to the end of that range).
// The Optional… kinds have no default: they read as none when nothing is stored.

#include <QStringView>
#include <limits>

namespace lexarion {

// Where a setting lives: its section and key; a key of a numbered family ("HotKey0" to
// "HotKey11") has its number appended.
struct SettingName {
    QStringView section;
    QStringView key;
    int number = -1;
};

struct SwitchSetting {
    SettingName name;
    bool defaultValue;
};

struct OneSwitchSetting {
    SettingName name;
    bool defaultValue;
};

// What becomes of a whole number's fraction: rounded half to even, or cut downwards (the speech
// engine's voice and speed, whose readers have always taken the whole part below).
enum class Fraction { RoundHalfEven, Floor };

struct WholeSetting {
    SettingName name;
    qint32 defaultValue;
    qint32 min = std::numeric_limits<qint32>::min();
    qint32 max = std::numeric_limits<qint32>::max();
    Fraction fraction = Fraction::RoundHalfEven;
};

struct NumberSetting {
    SettingName name;
    double defaultValue;
    double min = -std::numeric_limits<double>::max();
    double max = std::numeric_limits<double>::max();
};

// A number that has no default: none until one is stored.
struct OptionalNumberSetting {
    SettingName name;
};

struct ColourSetting {
    SettingName name;
    quint32 defaultValue;
};

struct TextSetting {
    SettingName name;
    QStringView defaultValue;
};

// A text that has no default: none until one is stored.
struct OptionalTextSetting {
    SettingName name;
};

template <typename Enum> struct EnumSetting {
    SettingName name;
    Enum defaultValue;
    Enum last;
};

struct KeyCombinationSetting {
    SettingName name;
};

// A numbered family of settings of one kind: `family[n]` is the one numbered n.
template <typename Setting> struct SettingFamily {
    Setting first;
    constexpr Setting operator[](int number) const {
        Setting setting = first;
        setting.name.number = number;
        return setting;
    }
};

// A key code (virtual-key code, 0 = none) with its modifier mask.
struct KeyCombination {
    int keyCode = 0;
    int shift = 0;
    bool operator==(const KeyCombination&) const = default;
};

// The order the word window steps through the list in.
enum class WordOrder { InOrder = 0, Reverse = 1, Random = 2 };
// How the word window draws its background picture.
enum class PictureStyle { Tile = 0, Centre = 1, Stretch = 2 };

namespace setting {

inline constexpr QStringView General = u"General";
inline constexpr QStringView RememberSetting = u"RememberSetting";
inline constexpr QStringView MustRememberSetting = u"MustRememberSetting";
inline constexpr QStringView TipOnDaySetting = u"TipOnDaySetting";

// The global settings file (read and written with ReadGlobalValue and WriteGlobalText).
inline constexpr TextSetting LastUser{{General, u"LastUser"}, u"Default"};

// The user's settings file, "General".
inline constexpr TextSetting DictionaryFile{{General, u"DictionaryFile"}, u"cet-4.wsl"};
// The order the shipped lists are studied in: off, most frequent word first; on, alphabetical.
inline constexpr OneSwitchSetting ListOrder{{General, u"ListOrder"}, false};
// Grouping is off until the user turns it on: a new user studies the whole list. Only "1" is
// on: the group range has always taken any other number as off, and the menu, the general
// settings dialog and the statistics agree with it.
inline constexpr OneSwitchSetting ShowAsGroup{{General, u"ShowAsGroup"}, false};
// The size the study plan advises; what grouping starts with when it is first turned on. A
// size below 1 is no size: it reads as this one.
inline constexpr WholeSetting GroupSize{{General, u"GroupSize"}, 50, 1};
// 1-based; a number beyond the list's groups selects the last group (GetGroupRange).
inline constexpr WholeSetting Group{{General, u"Group"}, 1};
inline constexpr OneSwitchSetting RunPlan{{General, u"RunPlan"}, false};
// The plan's newest group; within ±10^9, so that a few groups added or taken away can never
// overflow, whatever the file says.
inline constexpr WholeSetting LastPlanGroup{
    {General, u"LastPlanGroup"}, 0, -1000000000, 1000000000};
// The day the plan last advanced; none until it first does (the plan then takes today).
inline constexpr OptionalTextSetting LastPlanDate{{General, u"LastPlanDate"}};
inline constexpr TextSetting SkinFolder{{General, u"SkinFolder"}, u"WindowsXP"};
inline constexpr WholeSetting SpeakMode{{General, u"SpeakMode"},
                                        1,
                                        std::numeric_limits<qint32>::min(),
                                        std::numeric_limits<qint32>::max(),
                                        Fraction::Floor};
inline constexpr WholeSetting SpeakSpeed{{General, u"SpeakSpeed"},
                                         170,
                                         std::numeric_limits<qint32>::min(),
                                         std::numeric_limits<qint32>::max(),
                                         Fraction::Floor};
// The memory model: the chance of recall the reviews aim at (0.70 to 0.97), how many new words
// of the new-word book a day may start, and the hour of the local clock a study day begins at.
inline constexpr NumberSetting DesiredRetention{{General, u"DesiredRetention"}, 0.90, 0.70, 0.97};
inline constexpr WholeSetting NewWordsPerDay{{General, u"NewWordsPerDay"}, 20, 0, 9999};
inline constexpr WholeSetting DayStartHour{{General, u"DayStartHour"}, 4, 0, 23};
// "学习步长": the learning steps of a new word and the relearning step of a forgotten one, in
// minutes, separated by spaces.
inline constexpr TextSetting LearningSteps{{General, u"LearningSteps"}, u"1 10"};
inline constexpr TextSetting RelearningSteps{{General, u"RelearningSteps"}, u"10"};
// The memory model's 21 weights fitted to the user's own study log, separated by blanks; none
// (the published defaults) until the user has the fit done.
inline constexpr OptionalTextSetting MemoryWeights{{General, u"MemoryWeights"}};

// The user's settings file, "RememberSetting": the word window.
inline constexpr EnumSetting<WordOrder> Direction{
    {RememberSetting, u"Direction"}, WordOrder::InOrder, WordOrder::Random};
inline constexpr SwitchSetting ShowWord{{RememberSetting, u"ShowWord"}, true};
inline constexpr SwitchSetting ShowExplanation{{RememberSetting, u"ShowExplanation"}, true};
inline constexpr SwitchSetting ShowPronounce{{RememberSetting, u"ShowPronounce"}, true};
// An example sentence of the word as a line below it in the word window.
inline constexpr SwitchSetting ShowSentence{{RememberSetting, u"ShowSentence"}, false};
inline constexpr SwitchSetting DelayExplanation{{RememberSetting, u"DelayExplanation"}, false};
inline constexpr SwitchSetting AutoPlay{{RememberSetting, u"AutoPlay"}, false};
// Seconds.
inline constexpr WholeSetting WordInterval{{RememberSetting, u"WordInterval"}, 3};
// White: the display settings dialog shows the colour the word window draws.
inline constexpr ColourSetting WordForeColor{{RememberSetting, u"WordForeColor"}, 16777215};
inline constexpr ColourSetting ExplanationForeColor{{RememberSetting, u"ExplanationForeColor"},
                                                    16777215};
// The desktop's system colour, "&H80000001&".
inline constexpr ColourSetting BackColor{{RememberSetting, u"BackColor"}, 0x80000001u};
inline constexpr SwitchSetting BackPicture{{RememberSetting, u"BackPicture"}, false};
inline constexpr TextSetting BackPicturePath{{RememberSetting, u"BackPicturePath"}, u"default.bmp"};
inline constexpr EnumSetting<PictureStyle> BackPictureStyle{
    {RememberSetting, u"BackPictureStyle"}, PictureStyle::Tile, PictureStyle::Stretch};
// Words are read aloud, without spelling them letter by letter, until the user says otherwise.
inline constexpr SwitchSetting EnableSpeak{{RememberSetting, u"EnableSpeak"}, true};
inline constexpr SwitchSetting SpeakLetter{{RememberSetting, u"SpeakLetter"}, false};
// Hot keys are registered only when this is exactly on.
inline constexpr OneSwitchSetting HotKeyEnabled{{RememberSetting, u"HotKeyEnabled"}, true};
// "HotKey0" to "HotKey12", one per hot-key slot (core/hotkeyslots.h); none: no key.
inline constexpr SettingFamily<KeyCombinationSetting> HotKey{{{RememberSetting, u"HotKey"}}};
inline constexpr SwitchSetting FullScreen{{RememberSetting, u"FullScreen"}, true};
inline constexpr SwitchSetting SplitDisplay{{RememberSetting, u"SplitDisplay"}, true};
// The floating window's rectangle in twips; none until one is stored (the window then opens
// centred at about half the screen).
inline constexpr OptionalNumberSetting WinLeft{{RememberSetting, u"WinLeft"}};
inline constexpr OptionalNumberSetting WinTop{{RememberSetting, u"WinTop"}};
inline constexpr OptionalNumberSetting WinWidth{{RememberSetting, u"WinWidth"}};
inline constexpr OptionalNumberSetting WinHeight{{RememberSetting, u"WinHeight"}};
// An upright sans-serif face with Chinese, in which "l", "1" and "I" differ at any size. A font
// size of nothing or less cannot be drawn: it reads as the default size.
inline constexpr double SmallestFontSize = std::numeric_limits<double>::min();
inline constexpr TextSetting WordFontName{{RememberSetting, u"WordFontName"},
                                          u"WenQuanYi Micro Hei"};
inline constexpr NumberSetting WordFontSize{
    {RememberSetting, u"WordFontSize"}, 72, SmallestFontSize};
inline constexpr SwitchSetting WordFontBold{{RememberSetting, u"WordFontBold"}, true};
inline constexpr SwitchSetting WordFontItalic{{RememberSetting, u"WordFontItalic"}, false};
inline constexpr TextSetting ExplanationFontName{{RememberSetting, u"ExplanationFontName"},
                                                 u"WenQuanYi Micro Hei"};
inline constexpr NumberSetting ExplanationFontSize{
    {RememberSetting, u"ExplanationFontSize"}, 36, SmallestFontSize};
inline constexpr SwitchSetting ExplanationFontBold{{RememberSetting, u"ExplanationFontBold"},
                                                   false};
inline constexpr SwitchSetting ExplanationFontItalic{{RememberSetting, u"ExplanationFontItalic"},
                                                     false};
// The progress slots 0 to 2: the list and the reading position of each.
inline constexpr SettingFamily<TextSetting> SaveDictionaryFile{
    {{RememberSetting, u"SaveDictionaryFile"}, u"cet-4.wsl"}};
inline constexpr SettingFamily<WholeSetting> SaveLoad{{{RememberSetting, u"SaveLoad"}, 1}};
// The word at the slot's position, which the position follows when the list's order changes;
// empty in slots saved before it was kept.
inline constexpr SettingFamily<TextSetting> SaveLoadWord{{{RememberSetting, u"SaveLoadWord"}, u""}};
// Written when the word window closes, read by the last-position command.
inline constexpr TextSetting SaveLastDictionaryFile{{RememberSetting, u"SaveLastDictionaryFile"},
                                                    u"cet-4.wsl"};
inline constexpr WholeSetting SaveLast{{RememberSetting, u"SaveLast"}, 1};
inline constexpr TextSetting SaveLastWord{{RememberSetting, u"SaveLastWord"}, u""};

// The user's settings file, "MustRememberSetting": the typing test. Off until the user turns
// it on; only "1" counts.
inline constexpr OneSwitchSetting EnableMustRemember{{MustRememberSetting, u"EnableMustRemember"},
                                                     false};
inline constexpr SwitchSetting TestShowWord{{MustRememberSetting, u"ShowWord"}, true};
inline constexpr SwitchSetting TestShowExplanation{{MustRememberSetting, u"ShowExplanation"}, true};
inline constexpr SwitchSetting TestShowPronounce{{MustRememberSetting, u"ShowPronounce"}, true};
// Minutes.
inline constexpr WholeSetting ShowInterval{{MustRememberSetting, u"ShowInterval"}, 3};
inline constexpr WholeSetting RepeatTimes{{MustRememberSetting, u"RepeatTimes"}, 3};
// On: the test takes the due word most at risk of being forgotten before the group's next.
inline constexpr OneSwitchSetting ByMemoryCurve{{MustRememberSetting, u"ByMemoryCurve"}, false};

// The user's settings file, "TipOnDaySetting".
inline constexpr SwitchSetting ShowOnStart{{TipOnDaySetting, u"ShowOnStart"}, false};
inline constexpr WholeSetting TipIndex{{TipOnDaySetting, u"TipIndex"}, 1};

// The user's settings file, "General": what the user has taken note of about the desktop,
// written when the user confirms the notice. The limits of the hot keys last confirmed
// (see HotKeySlots), or "0" when none were.
inline constexpr TextSetting HotKeyNotice{{General, u"HotKeyNotice"}, u"0"};
// On once the user has confirmed that the desktop has no notification area.
inline constexpr OneSwitchSetting NoTrayNotice{{General, u"NoTrayNotice"}, false};

// The settings a learner expects on every computer that shares the user's folder through a sync
// engine: the memory model's, so that the one study log is read in the same study days and its
// reviews are scheduled alike everywhere. They are kept in the user's config.ini. Every other
// setting of the user (hot keys, windows, skin, speech, fonts, the list and its position) is the
// computer's own and is kept in users/<user>/config-<computer id>.ini (core/settings.h).
inline constexpr SettingName SharedSettings[] = {
    DesiredRetention.name, NewWordsPerDay.name,  DayStartHour.name,
    LearningSteps.name,    RelearningSteps.name, MemoryWeights.name,
};

} // namespace setting

} // namespace lexarion
