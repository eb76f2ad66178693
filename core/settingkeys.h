#pragma once

// Every setting of the program, named once: its section, its key and its one default, what the
// program does for a user who has never set it; every reader uses it. A key whose default is
// computed when it is read (a date) has none here; each read of it passes its own.

#include <QStringView>

namespace lexarion {

struct SettingKey {
    QStringView section;
    QStringView key;
    QStringView defaultValue;
    // The default is computed at each read: every read passes its own.
    bool sitesDiffer = false;
};

// A key of a numbered family ("HotKey0" to "HotKey7", "SaveLoad0" to "SaveLoad2"): the prefix,
// to which the number is appended.
struct NumberedSettingKey {
    QStringView section;
    QStringView prefix;
    QStringView defaultValue;
};

namespace setting {

inline constexpr QStringView General = u"General";
inline constexpr QStringView RememberSetting = u"RememberSetting";
inline constexpr QStringView MustRememberSetting = u"MustRememberSetting";
inline constexpr QStringView TipOnDaySetting = u"TipOnDaySetting";

// The global settings file.
inline constexpr SettingKey LastUser{General, u"LastUser", u"Default"};

// The user's settings file, "General".
// "" on the general settings dialog's OK only.
inline constexpr SettingKey DictionaryFile{General, u"DictionaryFile", u"cet-4.wsl"};
// The order the shipped lists are studied in: "0" most frequent word first, "1" alphabetical.
inline constexpr SettingKey ListOrder{General, u"ListOrder", u"0"};
// Grouping is off until the user turns it on: a new user studies the whole list.
inline constexpr SettingKey ShowAsGroup{General, u"ShowAsGroup", u"0"};
// The size the study plan advises; what grouping starts with when it is first turned on.
inline constexpr SettingKey GroupSize{General, u"GroupSize", u"50"};
inline constexpr SettingKey Group{General, u"Group", u"1"};
inline constexpr SettingKey RunPlan{General, u"RunPlan", u"0"};
inline constexpr SettingKey LastPlanGroup{General, u"LastPlanGroup", u"0"};
// Today's date, computed at the read.
inline constexpr SettingKey LastPlanDate{General, u"LastPlanDate", {}, true};
inline constexpr SettingKey SkinFolder{General, u"SkinFolder", u"WindowsXP"};
inline constexpr SettingKey SpeakMode{General, u"SpeakMode", u"1"};
inline constexpr SettingKey SpeakSpeed{General, u"SpeakSpeed", u"170"};
// The memory model: the chance of recall the reviews aim at (0.70 to 0.97), how many new words
// of the new-word book a day may start, and the hour of the local clock a study day begins at.
inline constexpr SettingKey DesiredRetention{General, u"DesiredRetention", u"0.90"};
inline constexpr SettingKey NewWordsPerDay{General, u"NewWordsPerDay", u"20"};
inline constexpr SettingKey DayStartHour{General, u"DayStartHour", u"4"};
// "学习步长": the learning steps of a new word and the relearning step of a forgotten one, in
// minutes, separated by spaces.
inline constexpr SettingKey LearningSteps{General, u"LearningSteps", u"1 10"};
inline constexpr SettingKey RelearningSteps{General, u"RelearningSteps", u"10"};
// The memory model's 21 weights fitted to the user's own study log, separated by blanks; none
// (the published defaults) until the user has the fit done.
inline constexpr SettingKey MemoryWeights{General, u"MemoryWeights", u""};

// The user's settings file, "RememberSetting": the word window.
inline constexpr SettingKey Direction{RememberSetting, u"Direction", u"0"};
inline constexpr SettingKey ShowWord{RememberSetting, u"ShowWord", u"1"};
inline constexpr SettingKey ShowExplanation{RememberSetting, u"ShowExplanation", u"1"};
inline constexpr SettingKey ShowPronounce{RememberSetting, u"ShowPronounce", u"1"};
inline constexpr SettingKey DelayExplanation{RememberSetting, u"DelayExplanation", u"0"};
inline constexpr SettingKey AutoPlay{RememberSetting, u"AutoPlay", u"0"};
inline constexpr SettingKey WordInterval{RememberSetting, u"WordInterval", u"3"};
// White: the display settings dialog shows the colour the word window draws.
inline constexpr SettingKey WordForeColor{RememberSetting, u"WordForeColor", u"16777215"};
inline constexpr SettingKey ExplanationForeColor{RememberSetting, u"ExplanationForeColor",
                                                 u"16777215"};
inline constexpr SettingKey BackColor{RememberSetting, u"BackColor", u"&H80000001&"};
inline constexpr SettingKey BackPicture{RememberSetting, u"BackPicture", u"0"};
inline constexpr SettingKey BackPicturePath{RememberSetting, u"BackPicturePath", u"default.bmp"};
inline constexpr SettingKey BackPictureStyle{RememberSetting, u"BackPictureStyle", u"0"};
// Words are read aloud, without spelling them letter by letter, until the user says otherwise.
inline constexpr SettingKey EnableSpeak{RememberSetting, u"EnableSpeak", u"1"};
inline constexpr SettingKey SpeakLetter{RememberSetting, u"SpeakLetter", u"0"};
inline constexpr SettingKey HotKeyEnabled{RememberSetting, u"HotKeyEnabled", u"1"};
// 0: no key.
inline constexpr NumberedSettingKey HotKey{RememberSetting, u"HotKey", u"0"};
inline constexpr SettingKey FullScreen{RememberSetting, u"FullScreen", u"1"};
inline constexpr SettingKey SplitDisplay{RememberSetting, u"SplitDisplay", u"1"};
// The floating window's rectangle in twips; none until one is stored (the window then opens
// centred at about half the screen).
inline constexpr SettingKey WinLeft{RememberSetting, u"WinLeft", u""};
inline constexpr SettingKey WinTop{RememberSetting, u"WinTop", u""};
inline constexpr SettingKey WinWidth{RememberSetting, u"WinWidth", u""};
inline constexpr SettingKey WinHeight{RememberSetting, u"WinHeight", u""};
// An upright sans-serif face with Chinese, in which "l", "1" and "I" differ at any size.
inline constexpr SettingKey WordFontName{RememberSetting, u"WordFontName", u"WenQuanYi Micro Hei"};
inline constexpr SettingKey WordFontSize{RememberSetting, u"WordFontSize", u"72"};
inline constexpr SettingKey WordFontBold{RememberSetting, u"WordFontBold", u"1"};
inline constexpr SettingKey WordFontItalic{RememberSetting, u"WordFontItalic", u"0"};
inline constexpr SettingKey ExplanationFontName{RememberSetting, u"ExplanationFontName",
                                                u"WenQuanYi Micro Hei"};
inline constexpr SettingKey ExplanationFontSize{RememberSetting, u"ExplanationFontSize", u"36"};
inline constexpr SettingKey ExplanationFontBold{RememberSetting, u"ExplanationFontBold", u"0"};
inline constexpr SettingKey ExplanationFontItalic{RememberSetting, u"ExplanationFontItalic", u"0"};
inline constexpr NumberedSettingKey SaveDictionaryFile{RememberSetting, u"SaveDictionaryFile",
                                                       u"cet-4.wsl"};
inline constexpr NumberedSettingKey SaveLoad{RememberSetting, u"SaveLoad", u"1"};
// The word at the slot's position, which the position follows when the list's order changes;
// empty in slots saved before it was kept.
inline constexpr NumberedSettingKey SaveLoadWord{RememberSetting, u"SaveLoadWord", u""};
// Written when the word window closes; never read with a default of their own.
inline constexpr SettingKey SaveLastDictionaryFile{RememberSetting, u"SaveLastDictionaryFile",
                                                   u"cet-4.wsl"};
inline constexpr SettingKey SaveLast{RememberSetting, u"SaveLast", u"1"};
inline constexpr SettingKey SaveLastWord{RememberSetting, u"SaveLastWord", u""};

// The user's settings file, "MustRememberSetting": the typing test.
inline constexpr SettingKey EnableMustRemember{MustRememberSetting, u"EnableMustRemember", u"0"};
inline constexpr SettingKey TestShowWord{MustRememberSetting, u"ShowWord", u"1"};
inline constexpr SettingKey TestShowExplanation{MustRememberSetting, u"ShowExplanation", u"1"};
inline constexpr SettingKey TestShowPronounce{MustRememberSetting, u"ShowPronounce", u"1"};
// Minutes.
inline constexpr SettingKey ShowInterval{MustRememberSetting, u"ShowInterval", u"3"};
inline constexpr SettingKey RepeatTimes{MustRememberSetting, u"RepeatTimes", u"3"};
// "1": the test takes the due word most at risk of being forgotten before the group's next.
inline constexpr SettingKey ByMemoryCurve{MustRememberSetting, u"ByMemoryCurve", u"0"};

// The user's settings file, "TipOnDaySetting".
inline constexpr SettingKey ShowOnStart{TipOnDaySetting, u"ShowOnStart", u"0"};
inline constexpr SettingKey TipIndex{TipOnDaySetting, u"TipIndex", u"1"};

// The user's settings file, "General": what the user has taken note of about the desktop,
// written when the user confirms the notice. The limits of the hot keys last confirmed
// (see HotKeySlots), or "0" when none were.
inline constexpr SettingKey HotKeyNotice{General, u"HotKeyNotice", u"0"};
// "1" once the user has confirmed that the desktop has no notification area.
inline constexpr SettingKey NoTrayNotice{General, u"NoTrayNotice", u"0"};

} // namespace setting

} // namespace lexarion
