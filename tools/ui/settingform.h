#pragma once

// "Lexarion - [通用设置]": the skin, the word list, speech, grouping and the study plan, on five
// tab pages. OK writes the values back as independent steps; Cancel writes nothing.

#include "tools/generalsettings.h"

#include <QDialog>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>

class QLabel;

namespace lexarion {

class AppState;
class ButtonXP;
class CheckBoxXP;
class FrameXP;
class ListBoxXP;
class RadioBoxXP;
class SkinnedWindow;
class SliderXP;
class TablePageXP;
class TextBoxXP;
class UpDownXP;
class WindowHooks;
class MemoryWeightsFit;
class RetentionCostHint;
struct MemorySettings;
class SettingsBatch;

class SettingForm : public QDialog {
    Q_OBJECT
public:
    // `hooks` holds the program's open skinned windows: a new skin is applied to each of them.
    SettingForm(AppState& app, WindowHooks* hooks, QWidget* parent = nullptr);
    ~SettingForm() override;

    // Asks a Yes/No question (text, title, No the default button); true for Yes. The dialog
    // asks with a message box unless told otherwise.
    using Question = std::function<bool(const QString& text, const QString& title, bool noDefault)>;
    void SetQuestion(Question question) { question_ = std::move(question); }

    TablePageXP* Page(int index) const { return pages_[index]; }
    ListBoxXP* SkinListBoxXP() const { return skinList_; }
    QLabel* DescriptionLabel() const { return descriptionLabel_; }
    QLabel* PreViewImage() const { return preViewImage_; }
    ListBoxXP* DictListBoxXP() const { return dictList_; }
    QLabel* DictionaryLabel() const { return dictionaryLabel_; }
    // 排列: the shipped lists most frequent first, or in alphabetical order.
    RadioBoxXP* FrequencyOption() const { return frequencyOption_; }
    RadioBoxXP* AlphabeticalOption() const { return alphabeticalOption_; }
    SliderXP* SpeakModeSlider() const { return speakModeSlider_; }
    QLabel* SpeakModeLabel() const { return speakModeLabel_; }
    SliderXP* SpeedSlider() const { return speedSlider_; }
    QLabel* SpeedLabel() const { return speedLabel_; }
    FrameXP* GroupFrame() const { return groupFrame_; }
    CheckBoxXP* GroupCheck() const { return groupCheck_; }
    SliderXP* GroupSizeSlider() const { return groupSizeSlider_; }
    TextBoxXP* GroupSizeText() const { return groupSizeText_; }
    UpDownXP* GroupSizeUpDown() const { return groupSizeUpDown_; }
    SliderXP* GroupSlider() const { return groupSlider_; }
    TextBoxXP* GroupText() const { return groupText_; }
    UpDownXP* GroupUpDown() const { return groupUpDown_; }
    QLabel* DictNameLabel() const { return dictNameLabel_; }
    QLabel* GroupSizeLabel2() const { return groupSizeLabel2_; }
    QLabel* LastPlanGroupLabel() const { return lastPlanGroupLabel_; }
    qint32 LastPlanGroup() const { return lastPlanGroup_; }
    CheckBoxXP* RunPlanCheck() const { return runPlanCheck_; }
    // 复习: the memory model's desired retention (in hundredths), new words a day, day start.
    SliderXP* RetentionSlider() const { return retentionSlider_; }
    QLabel* RetentionLabel() const { return retentionLabel_; }
    SliderXP* NewWordsSlider() const { return newWordsSlider_; }
    QLabel* NewWordsLabel() const { return newWordsLabel_; }
    SliderXP* DayStartSlider() const { return dayStartSlider_; }
    QLabel* DayStartLabel() const { return dayStartLabel_; }
    // What the chosen retention costs: the reviews a day ahead, the retention that costs least.
    QLabel* RetentionCostLabel() const { return retentionCostLabel_; }
    RetentionCostHint* CostHint() const { return costHint_; }
    // The learner's own weights: "按我的记录优化" (a link, offered once the log has enough
    // reviews) fits them to the study log in the background, "恢复默认" goes back to the
    // defaults; either is kept on OK.
    QLabel* FitLink() const { return fitLink_; }
    bool FitOffered() const { return fitOffered_; }
    ButtonXP* DefaultWeightsButton() const { return defaultWeightsButton_; }
    QLabel* FitStateLabel() const { return fitStateLabel_; }
    QLabel* FitResultLabel() const { return fitResultLabel_; }
    MemoryWeightsFit* WeightsFit() const { return weightsFit_; }
    // 学习步长: the learning steps of a new word and the relearning steps, in minutes.
    TextBoxXP* LearningStepsText() const { return learningStepsText_; }
    TextBoxXP* RelearningStepsText() const { return relearningStepsText_; }
    ButtonXP* ResetButton() const { return resetButton_; }
    ButtonXP* OKButton() const { return okButton_; }
    ButtonXP* CancelButton() const { return cancelButton_; }
    // The list page's doors to the import and the list editor.
    ButtonXP* ImportListsButton() const { return importListsButton_; }
    ButtonXP* ManageListsButton() const { return manageListsButton_; }

    void Ok();
    void Reset();

signals:
    // The dialog has closed, whichever way.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void SkinSelected();
    void WordListSelected();
    void FillWordLists(const QString& chosen);
    // The file of the chosen list (the first when none is chosen).
    QString ChosenListFile() const;
    // Opens a list window modal over the dialog and shows the lists as they are after it.
    void OpenListWindow(QDialog* window);
    void GroupSizeChanged();
    void BuildStepsBlock(QWidget* page);
    // Writes the steps the boxes show where they differ from `stored`.
    void SaveSteps(const MemorySettings& stored, SettingsBatch& batch);
    void ShowPlanProgress();
    void PlanPageClicked();
    bool Ask(const QString& text, const QString& title, bool noDefault);
    // The values as the controls show them.
    GeneralSettings Shown() const;
    void Unload();
    void LoadWeights(const MemorySettings& memory);
    void LoadRetentionCost();
    void OfferFit(bool offered);
    void FitWeights();
    void UseDefaultWeights();

    AppState& app_;
    WindowHooks* hooks_;
    Question question_;
    SkinnedWindow* skin_;
    TablePageXP* pages_[6];
    ListBoxXP* skinList_;
    QLabel* descriptionLabel_;
    QLabel* preViewImage_;
    ListBoxXP* dictList_;
    // The file of each item of dictList_, whose captions are the lists' names (ListDisplayName).
    QStringList listFiles_;
    QLabel* dictionaryLabel_;
    RadioBoxXP* frequencyOption_;
    RadioBoxXP* alphabeticalOption_;
    SliderXP* retentionSlider_;
    QLabel* retentionLabel_;
    SliderXP* newWordsSlider_;
    QLabel* newWordsLabel_;
    SliderXP* dayStartSlider_;
    QLabel* dayStartLabel_;
    QLabel* retentionCostLabel_;
    QLabel* fitLink_;
    bool fitOffered_ = false;
    ButtonXP* defaultWeightsButton_;
    QLabel* fitStateLabel_;
    QLabel* fitResultLabel_;
    MemoryWeightsFit* weightsFit_ = nullptr;
    RetentionCostHint* costHint_ = nullptr;
    QTimer retentionCostTimer_;
    // The weights chosen on the page (fitted or the defaults), kept on OK.
    std::optional<std::array<double, 21>> chosenWeights_;
    TextBoxXP* learningStepsText_ = nullptr;
    TextBoxXP* relearningStepsText_ = nullptr;
    SliderXP* speakModeSlider_;
    QLabel* speakModeLabel_;
    SliderXP* speedSlider_;
    QLabel* speedLabel_;
    FrameXP* groupFrame_;
    CheckBoxXP* groupCheck_;
    SliderXP* groupSizeSlider_;
    TextBoxXP* groupSizeText_;
    UpDownXP* groupSizeUpDown_;
    SliderXP* groupSlider_;
    TextBoxXP* groupText_;
    UpDownXP* groupUpDown_;
    QLabel* dictNameLabel_;
    QLabel* groupSizeLabel2_;
    QLabel* lastPlanGroupLabel_;
    CheckBoxXP* runPlanCheck_;
    ButtonXP* resetButton_;
    ButtonXP* okButton_;
    ButtonXP* cancelButton_;
    ButtonXP* importListsButton_ = nullptr;
    ButtonXP* manageListsButton_ = nullptr;
    qint32 lastPlanGroup_ = 0;
    // What the controls showed when the dialog opened: OK writes only what differs from it.
    GeneralSettings shown_;
    bool unloaded_ = false;
};

} // namespace lexarion
