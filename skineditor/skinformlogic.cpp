/*
 * Implements the editor's flow. Each action asks the dialogs interface for a choice, then changes
 * the fields or the file name. Every edit sets the modified flag that Load, Save and MayClose
 * consult. SettleUnsavedEdits is the one gate before edits could be dropped, and a Yes there saves
 * to the current file, which may itself ask for a target. Load checks the chosen file with
 * OpenFailure before anything is replaced.
 */
#include "skineditor/skinformlogic.h"

#include "platform/textfile.h"

#include <QFile>
#include <QFileInfo>

namespace lexarion {

SkinEditor::SkinEditor(SkinEditorDialogs& dialogs, const QString& windowFontName,
                       double windowFontSize)
    : dialogs_(dialogs), windowFontName_(windowFontName) {
    // The title font starts as the window's face and size, bold and not italic, so a new skin
    // saved without picking a font still writes a complete title font.
    fields_.titleFont = {windowFontName, windowFontSize, true, false};
    fields_.alignment = static_cast<int>(AlignmentEntry::Left);
    fields_.rounding = DefaultRounding;
}

QString SkinEditor::WindowTitle() const {
    if (skinFileName_.isEmpty())
        return SkinEditorCaption.toString();
    return skinFileName_ + QStringLiteral(" - [") + SkinEditorCaption.toString() + u']';
}

bool SkinEditor::SettleUnsavedEdits() {
    if (!modified_)
        return true;
    switch (dialogs_.AskSaveChanges()) {
    case SaveAnswer::Yes:
        // Edits the user asked to keep are never dropped: a cancelled or failed save stops.
        return SaveSkinFile(skinFileName_) == SaveResult::Saved;
    case SaveAnswer::No:
        return true;
    case SaveAnswer::Cancel:
        break;
    }
    // Cancel falls out of the switch and refuses the caller, so Load does not open and MayClose
    // keeps the window.
    return false;
}

bool SkinEditor::Load() {
    if (!SettleUnsavedEdits())
        return false;
    const std::optional<QString> file = dialogs_.ChooseFileToOpen();
    if (!file)
        return false;
    // OpenFailure runs before the fields are touched, so after a failure the previous file name,
    // fields and modified flag stay as they were.
    if (const QString failure = OpenFailure(*file); !failure.isEmpty()) {
        dialogs_.ShowOpenFailed(failure);
        return false;
    }
    skinFileName_ = *file;
    fields_ = LoadSkinFile(skinFileName_, windowFontName_);
    // Freshly loaded fields match the file, so nothing is unsaved.
    modified_ = false;
    return true;
}

QString SkinEditor::OpenFailure(const QString& file) {
    const QFileInfo info(file);
    // A file that does not exist yet opens empty, and the first save creates it.
    if (!info.exists())
        return {};
    // Every failure message begins with the path; a folder typed into the chooser, for instance,
    // gives this start plus the not-a-file sentence.
    const QString start = QStringLiteral("无法打开文件 %1，").arg(file);
    if (!info.isFile())
        return start + QStringLiteral("它不是文件。");
    if (info.size() > MaxFileBytes(FileKind::Settings))
        return start + QStringLiteral("它超过 %1 MB，不是皮肤参数文件。")
                           .arg(MaxFileBytes(FileKind::Settings) >> 20);
    // The open is only a trial: the QFile closes when the if ends, and a denied open is reported
    // as missing permission.
    if (QFile f(file); !f.open(QIODevice::ReadOnly))
        return start + QStringLiteral("没有读取它的权限。");
    return {};
}

SaveResult SkinEditor::SaveSkinFile(const QString& file) {
    QString target = file;
    // A target that is not an existing regular file, including one deleted since loading, is
    // chosen anew. The chosen path becomes the edited file even if the write then fails.
    if (target.isEmpty() || !QFileInfo(target).isFile()) {
        const std::optional<QString> chosen = dialogs_.ChooseFileToSave();
        if (!chosen)
            return SaveResult::Cancelled;
        target = *chosen;
        skinFileName_ = target;
    }
    if (!WriteSkinFields(target, fields_)) {
        dialogs_.ShowSaveFailed(target);
        return SaveResult::Failed;
    }
    // Only a successful write clears the flag, so after a failed save SettleUnsavedEdits keeps
    // returning false.
    modified_ = false;
    return SaveResult::Saved;
}

bool SkinEditor::MayClose() {
    return SettleUnsavedEdits();
}

void SkinEditor::About() {
    dialogs_.ShowAbout(AboutText());
}

void SkinEditor::PickColor(Swatch swatch) {
    const std::optional<qint32> color = dialogs_.ChooseColor(fields_.Color(swatch));
    if (!color)
        return;
    fields_.SetColor(swatch, *color);
    modified_ = true;
}

void SkinEditor::PickTitleFont() {
    const std::optional<TitleFont> font = dialogs_.ChooseFont(fields_.titleFont);
    if (!font)
        return;
    fields_.titleFont = *font;
    // The lettering font is set only here and Load does not reset it, so the font button keeps the
    // last picked face across files.
    letteringFont_ = *font;
    modified_ = true;
}

void SkinEditor::SetDescription(const QString& text) {
    fields_.description = text;
    modified_ = true;
}

void SkinEditor::SelectAlignment(int position) {
    // Positions outside 0 to TitleAlignmentCount-1 are ignored and do not mark the skin modified.
    if (position < 0 || position >= TitleAlignmentCount)
        return;
    fields_.alignment = position;
    modified_ = true;
}

void SkinEditor::SelectRounding(int position) {
    if (position < 0 || position >= RoundingCount)
        return;
    fields_.rounding = position;
    modified_ = true;
}

QString SkinEditor::AboutText() {
    // Paragraphs are separated by two CRLF pairs, which leaves a blank line between them in the
    // message box.
    const QString paragraph = QStringLiteral("\r\n\r\n");
    return QStringLiteral("本程序是专门为 [Lexarion] 的皮肤参数设置而制作的辅助工具.") + paragraph +
           QStringLiteral("请确认 [Lexarion] 的版本号与本程序的版本号是否相同,否"
                          "则设置可能不正确.") +
           paragraph +
           QStringLiteral("按 [加载设置文件] 选择你想设置的文件(如skin文件夹下的skin.ini),"
                          "随即可进行相关设置,"
                          "设置完成后请按 [保存] ") +
           paragraph + QStringLiteral("本程序的版本号为:") + SkinEditorVersion.toString() +
           paragraph + QStringLiteral("Hueforge 由 Lexarion 的作者们编写。");
}

} // namespace lexarion
