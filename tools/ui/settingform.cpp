/*
 * Builds a settings window of six stacked pages of skinned controls placed by hand, then fills
 * them from ReadMemorySettings and ReadGeneralSettings. shown_ keeps the general settings as they
 * were first displayed, so Ok can pass both the old and the new values to SaveGeneralSettings.
 * Memory settings are written only where a control differs from the stored value, and they go out
 * together in one SettingsBatch. The weight fitting and the retention cost hint run in
 * MemoryWeightsFit and RetentionCostHint objects parented to the form, which report back through
 * signals that the constructor wires up. Unload runs once, from either close path or the
 * destructor, and emits Closed.
 */
#include "tools/ui/settingform.h"

#include "core/appstate.h"
#include "core/dialogguard.h"
#include "core/settings.h"
#include "memorize/studyplan.h"
#include "memory/studymemory.h"
#include "platform/speechengine.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/checkboxxp.h"
#include "skin/ui/framexp.h"
#include "skin/ui/listboxxp.h"
#include "skin/ui/placecontrol.h"
#include "skin/ui/radioboxxp.h"
#include "skin/ui/skinnedwindow.h"
#include "skin/ui/sliderxp.h"
#include "skin/ui/tablepagexp.h"
#include "skin/ui/textboxxp.h"
#include "skin/ui/updownxp.h"
#include "skin/ui/windowhooks.h"
#include "tools/generalsettings.h"
#include "tools/memoryweights.h"
#include "tools/ui/importform.h"
#include "tools/ui/listmanagerform.h"
#include "wordlist/shippedlists.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <cmath>

namespace lexarion {

namespace {

// All six pages take this same rectangle and lie on top of one another.
constexpr QRect PageRect(10, 10, 420, 342);
// The range of the desired retention, in hundredths, and of the daily new words the slider offers.
constexpr int MinRetentionPercent = 70;
// The slider value is the retention times 100: for example, 90 stands for 0.90.
constexpr int MaxRetentionPercent = 97;
constexpr int MaxNewWordsPerDay = 200;
constexpr QStringView FitCaption = u"按我的记录优化";

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, QRect place) {
    auto* label = new QLabel(text, parent);
    // An empty name leaves the label's object name unset; the constructor passes empty names for
    // the plain caption labels.
    if (!name.isEmpty())
        label->setObjectName(name);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

SliderXP* MakeSlider(QWidget* parent, const QString& name, QRect place) {
    auto* slider = new SliderXP(parent);
    slider->setObjectName(name);
    slider->setGeometry(place);
    return slider;
}

ListBoxXP* MakeList(QWidget* parent, const QString& name, QRect place) {
    auto* list = new ListBoxXP(parent);
    list->setObjectName(name);
    list->setGeometry(place);
    return list;
}

// A number shown three ways that stay together: the slider, a box to type it into and an
// up-down beside the box.
struct NumberControls {
    SliderXP* slider;
    TextBoxXP* box;
    UpDownXP* upDown;
};

// A slider with a text box and arrows beside it, one number shown three ways below `label`; a
// screen reader reads the box and the arrows by that label too, not by the frame round them.
NumberControls MakeNumberControls(QWidget* parent, const QString& name, int top,
                                  const QLabel* label) {
    // The slider, text box and up-down are created in that order and share the same top, offset so
    // that they line up on one row.
    NumberControls c{MakeSlider(parent, name + QStringLiteral("Slider"), {16, top, 260, 26}),
                     new TextBoxXP(parent), new UpDownXP(parent)};
    // The spoken name is the label text with any trailing ASCII or full-width colons removed.
    QString spoken = label->text();
    while (spoken.endsWith(u':') || spoken.endsWith(u'：'))
        spoken.chop(1);
    c.box->setAccessibleName(spoken);
    c.upDown->setAccessibleName(spoken);
    c.box->setObjectName(name + QStringLiteral("Text"));
    c.box->setGeometry(286, top + 2, 60, 22);
    c.upDown->setObjectName(name + QStringLiteral("UpDown"));
    c.upDown->setGeometry(347, top + 4, 15, 18);
    // The slider drives the other two controls. The box is set only when its text differs, so the
    // box the user is typing into is not reset, and the range is copied on each change, so the
    // up-down follows any later SetMin or SetMax on the slider.
    QObject::connect(c.slider, &SliderXP::Change, c.box, [c] {
        const QString text = QString::number(c.slider->Value());
        if (c.box->Text() != text)
            c.box->SetText(text);
        c.upDown->SetMin(c.slider->Min());
        c.upDown->SetMax(c.slider->Max());
        c.upDown->SetValue(c.slider->Value());
    });
    // The up-down only moves the slider; the slider's own Change handler then updates the box.
    QObject::connect(c.upDown, &UpDownXP::Change, c.slider,
                     [c] { c.slider->SetValue(c.upDown->Value()); });
    // A typed number moves the slider at once; text that is no number waits for more typing.
    QObject::connect(c.box, &TextBoxXP::Change, c.slider, [c] {
        bool ok = false;
        // Surrounding spaces are ignored. A value equal to the slider's is not set again, so the
        // slider writing its own number into the box stops here and does not loop.
        const qint64 value = c.box->Text().trimmed().toLongLong(&ok);
        if (ok && value != c.slider->Value())
            c.slider->SetValue(value);
    });
    return c;
}

// Page keys and clicks beside the thumb move a tenth of the range.
void SetTenthLargeChange(SliderXP* slider) {
    // For example, a range of 1 to 500 gives a step of 49, and any range narrower than 10 gives a
    // step of 1.
    slider->SetLargeChange(qMax(1, (slider->Max() - slider->Min()) / 10));
}

// The caption of the selected item, or of the first when none is selected.
QString ChosenCaption(const ListBoxXP* list) {
    // An index of -1 reads as row 0.
    return list->GetListItemCaption(qMax(0, list->ListIndex()));
}

} // namespace

SettingForm::SettingForm(AppState& app, WindowHooks* hooks, QWidget* parent)
    : QDialog(parent), app_(app), hooks_(hooks) {
    setObjectName(QStringLiteral("SettingForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* client = new QWidget(this);
    client->resize(440, 400);
    skin_ = new SkinnedWindow(this, client, {}, hooks);

    const char* captions[] = {"界面", "词库", "声音", "分组", "计划", "复习"};
    // The pages take panel indexes 0 to 5 and the object names TablePageXP1 to TablePageXP6, in
    // the order of the captions.
    for (int i = 0; i < 6; ++i) {
        pages_[i] = new TablePageXP(client);
        pages_[i]->setObjectName(QStringLiteral("TablePageXP%1").arg(i + 1));
        pages_[i]->setGeometry(PageRect);
        pages_[i]->SetPanelIndex(qint16(i));
        pages_[i]->SetCaption(QString::fromUtf8(captions[i]));
    }

    // 界面
    QWidget* page = pages_[0];
    MakeLabel(page, {}, QStringLiteral("界面方案"), {16, 30, 150, 20});
    skinList_ = MakeList(page, QStringLiteral("SkinListBoxXP"), {16, 52, 160, 214});
    MakeLabel(page, {}, QStringLiteral("方案描述"), {192, 30, 200, 20});
    descriptionLabel_ = MakeLabel(page, QStringLiteral("DescriptionLabel"), {}, {192, 52, 212, 64});
    descriptionLabel_->setWordWrap(true);
    descriptionLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    preViewImage_ = MakeLabel(page, QStringLiteral("PreViewImage"), {}, {192, 126, 180, 120});
    preViewImage_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // 词库
    page = pages_[1];
    // Row i of this list shows listFiles_[i], as filled by FillWordLists, and the selection
    // handlers index listFiles_ by the row.
    dictList_ = MakeList(page, QStringLiteral("DictListBoxXP"), {16, 30, 190, 236});
    dictionaryLabel_ = MakeLabel(page, QStringLiteral("DictionaryLabel"),
                                 QStringLiteral("词库说明"), {222, 30, 182, 94});
    dictionaryLabel_->setWordWrap(true);
    dictionaryLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* orderFrame = new FrameXP(page);
    orderFrame->setObjectName(QStringLiteral("OrderFrame"));
    orderFrame->SetCaption(QStringLiteral("排列"));
    orderFrame->setGeometry(222, 128, 182, 70);
    frequencyOption_ = PlaceCaptioned(new RadioBoxXP(orderFrame), QStringLiteral("FrequencyOption"),
                                      QStringLiteral("常用优先"), QRect(12, 20, 160, 22));
    alphabeticalOption_ =
        PlaceCaptioned(new RadioBoxXP(orderFrame), QStringLiteral("AlphabeticalOption"),
                       QStringLiteral("字母顺序"), QRect(12, 42, 160, 22));
    importListsButton_ =
        PlaceButton(page, "ImportListsButton", QStringLiteral("导入词库..."), {222, 206});
    manageListsButton_ =
        PlaceButton(page, "ManageListsButton", QStringLiteral("词库管理..."), {222, 240});

    // 声音
    page = pages_[2];
    auto* speakFrame = new FrameXP(page);
    speakFrame->setObjectName(QStringLiteral("FrameXP1"));
    speakFrame->SetCaption(QStringLiteral("朗读设置"));
    speakFrame->setGeometry(16, 32, 388, 180);
    MakeLabel(speakFrame, {}, QStringLiteral("朗读模式:"), {16, 30, 120, 20});
    speakModeSlider_ = MakeSlider(speakFrame, QStringLiteral("SpeakModeSlider"), {16, 54, 240, 26});
    speakModeLabel_ = MakeLabel(speakFrame, QStringLiteral("SpeakModeLabel"),
                                QStringLiteral("模式名"), {266, 56, 112, 20});
    MakeLabel(speakFrame, {}, QStringLiteral("朗读速度(默认为170):"), {16, 100, 200, 20});
    speedSlider_ = MakeSlider(speakFrame, QStringLiteral("SpeedSlider"), {16, 124, 240, 26});
    speedLabel_ = MakeLabel(speakFrame, QStringLiteral("SpeedLabel"), QStringLiteral("170"),
                            {266, 126, 112, 20});

    // 分组
    page = pages_[3];
    groupFrame_ = new FrameXP(page);
    groupFrame_->setObjectName(QStringLiteral("GroupFrame"));
    groupFrame_->setGeometry(16, 32, 388, 200);
    groupCheck_ = new CheckBoxXP(groupFrame_);
    groupCheck_->setObjectName(QStringLiteral("GroupCheck"));
    groupCheck_->SetCaption(QStringLiteral("开启单词分组功能"));
    groupCheck_->setGeometry(16, 32, 200, 20);
    const QLabel* groupSizeLabel =
        MakeLabel(groupFrame_, {}, QStringLiteral("每组单词数:"), {16, 70, 120, 20});
    const NumberControls groupSize =
        MakeNumberControls(groupFrame_, QStringLiteral("GroupSize"), 94, groupSizeLabel);
    groupSizeSlider_ = groupSize.slider;
    groupSizeText_ = groupSize.box;
    groupSizeUpDown_ = groupSize.upDown;
    const QLabel* groupLabel =
        MakeLabel(groupFrame_, {}, QStringLiteral("现在显示组:"), {16, 132, 120, 20});
    const NumberControls group =
        MakeNumberControls(groupFrame_, QStringLiteral("Group"), 156, groupLabel);
    groupSlider_ = group.slider;
    groupText_ = group.box;
    groupUpDown_ = group.upDown;

    // 计划
    page = pages_[4];
    auto* planLabel =
        MakeLabel(page, QStringLiteral("PlanLabel"), PlanNotice.toString(), {16, 30, 388, 44});
    planLabel->setWordWrap(true);
    planLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MakeLabel(page, {}, QStringLiteral("词库(你计划要学习的词库):"), {16, 86, 200, 20});
    dictNameLabel_ = MakeLabel(page, QStringLiteral("DictNameLabel"), {}, {220, 86, 184, 20});
    MakeLabel(page, {}, QStringLiteral("每组单词数(宜在50个左右):"), {16, 116, 200, 20});
    groupSizeLabel2_ = MakeLabel(page, QStringLiteral("GroupSizeLabel2"), {}, {220, 116, 184, 20});
    MakeLabel(page, {}, QStringLiteral("进度(最近学习那一组单词):"), {16, 146, 200, 20});
    lastPlanGroupLabel_ = MakeLabel(page, QStringLiteral("LastPlanGroupLabel"),
                                    QStringLiteral("0/0"), {220, 146, 184, 20});
    runPlanCheck_ = new CheckBoxXP(page);
    runPlanCheck_->setObjectName(QStringLiteral("RunPlanCheck"));
    runPlanCheck_->SetCaption(QStringLiteral("自动安排学习计划"));
    runPlanCheck_->setGeometry(16, 184, 200, 20);
    resetButton_ = new ButtonXP(page);
    resetButton_->setObjectName(QStringLiteral("ResetButton"));
    resetButton_->SetCaption(QStringLiteral("复位"));
    resetButton_->move(220, 180);

    // 复习
    page = pages_[5];
    auto* memoryFrame = new FrameXP(page);
    memoryFrame->setObjectName(QStringLiteral("MemoryFrame"));
    memoryFrame->SetCaption(QStringLiteral("记忆曲线"));
    memoryFrame->setGeometry(16, 28, 388, 180);
    MakeLabel(memoryFrame, {}, QStringLiteral("记忆保持率（复习时还记得的把握）："),
              {16, 22, 300, 18});
    retentionSlider_ =
        MakeSlider(memoryFrame, QStringLiteral("RetentionSlider"), {16, 40, 240, 26});
    retentionLabel_ =
        MakeLabel(memoryFrame, QStringLiteral("RetentionLabel"), {}, {266, 42, 112, 20});
    retentionCostLabel_ =
        MakeLabel(memoryFrame, QStringLiteral("RetentionCostLabel"), {}, {16, 66, 364, 18});
    QFont hintFont = retentionCostLabel_->font();
    hintFont.setPixelSize(11);
    retentionCostLabel_->setFont(hintFont);
    retentionCostLabel_->setToolTip(QStringLiteral(
        "按你的记忆权重和你的单词模拟：保持率越高，复习越多；"
        "最省时的保持率让每记住一个单词所花的复习时间最少。只作参考，不会自动设置。"));
    MakeLabel(memoryFrame, {}, QStringLiteral("每天新词："), {16, 86, 300, 18});
    newWordsSlider_ = MakeSlider(memoryFrame, QStringLiteral("NewWordsSlider"), {16, 104, 240, 26});
    newWordsLabel_ =
        MakeLabel(memoryFrame, QStringLiteral("NewWordsLabel"), {}, {266, 106, 112, 20});
    MakeLabel(memoryFrame, {}, QStringLiteral("新的一天开始于："), {16, 132, 300, 18});
    dayStartSlider_ = MakeSlider(memoryFrame, QStringLiteral("DayStartSlider"), {16, 150, 240, 26});
    dayStartLabel_ =
        MakeLabel(memoryFrame, QStringLiteral("DayStartLabel"), {}, {266, 152, 112, 20});
    auto* weightsFrame = new FrameXP(page);
    weightsFrame->setObjectName(QStringLiteral("WeightsFrame"));
    weightsFrame->SetCaption(QStringLiteral("我的记忆"));
    weightsFrame->setGeometry(16, 210, 388, 72);
    // A link: the caption is longer than a skinned button, which keeps its picture's size.
    fitLink_ = MakeLabel(weightsFrame, QStringLiteral("FitLink"), {}, {12, 24, 104, 20});
    fitLink_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    fitLink_->setFocusPolicy(Qt::StrongFocus);
    fitLink_->setAccessibleName(FitCaption.toString());
    OfferFit(false);
    defaultWeightsButton_ = new ButtonXP(weightsFrame);
    defaultWeightsButton_->setObjectName(QStringLiteral("DefaultWeightsButton"));
    defaultWeightsButton_->SetCaption(QStringLiteral("恢复默认"));
    // The controls chain from left to right: the button starts 6 px past the link's right edge,
    // and the state label fills the space from 10 px past the button up to x = 376.
    defaultWeightsButton_->move(fitLink_->geometry().right() + 6, 21);
    // For example, a button whose right edge is at 200 gives a state label that starts at 210 and
    // is 166 px wide.
    fitStateLabel_ = MakeLabel(weightsFrame, QStringLiteral("FitStateLabel"), {},
                               {defaultWeightsButton_->geometry().right() + 10, 24,
                                376 - defaultWeightsButton_->geometry().right() - 10, 20});
    fitResultLabel_ =
        MakeLabel(weightsFrame, QStringLiteral("FitResultLabel"), {}, {12, 48, 364, 20});
    // The learning-steps frame goes below the weights frame, at y = 286 on the same page.
    BuildStepsBlock(page);

    okButton_ = new ButtonXP(client);
    okButton_->setObjectName(QStringLiteral("OKButton"));
    okButton_->SetCaption(QStringLiteral("确定"));
    okButton_->move(276, 364);
    cancelButton_ = new ButtonXP(client);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    cancelButton_->SetCaption(QStringLiteral("取消"));
    cancelButton_->move(360, 364);

    connect(skinList_, &ListBoxXP::ItemSelected, this, &SettingForm::SkinSelected);
    connect(dictList_, &ListBoxXP::ItemSelected, this, &SettingForm::WordListSelected);
    connect(importListsButton_, &ButtonXP::Click, this,
            [this] { OpenListWindow(new ImportForm(app_, hooks_, this)); });
    connect(manageListsButton_, &ButtonXP::Click, this,
            [this] { OpenListWindow(new ListManagerForm(app_, hooks_, this)); });
    connect(speedSlider_, &SliderXP::Change, this,
            [this] { speedLabel_->setText(QString::number(speedSlider_->Value())); });
    connect(speakModeSlider_, &SliderXP::Change, this, [this] {
        // Without voices the label says so; its tip says why.
        if (app_.speech && app_.speech->ModeCount() == 0) {
            speakModeLabel_->setText(QStringLiteral("朗读不可用"));
            speakModeLabel_->setToolTip(app_.speech->Problem());
            return;
        }
        speakModeLabel_->setText(app_.speech ? app_.speech->ModeName(speakModeSlider_->Value())
                                             : QString());
    });
    connect(groupSizeSlider_, &SliderXP::Change, this, &SettingForm::GroupSizeChanged);
    connect(pages_[4], &TablePageXP::Click, this, &SettingForm::PlanPageClicked);
    connect(resetButton_, &ButtonXP::Click, this, &SettingForm::Reset);
    connect(okButton_, &ButtonXP::Click, this, &SettingForm::Ok);
    connect(cancelButton_, &ButtonXP::Click, this, &QDialog::close);

    connect(retentionSlider_, &SliderXP::Change, this, [this] {
        // For example, a slider value of 90 shows as "0.90", and each move restarts the cost
        // timer.
        retentionLabel_->setText(QString::number(retentionSlider_->Value() / 100.0, 'f', 2));
        retentionCostTimer_.start();
    });
    connect(newWordsSlider_, &SliderXP::Change, this, [this] {
        newWordsLabel_->setText(QStringLiteral("%1 个").arg(newWordsSlider_->Value()));
    });
    connect(dayStartSlider_, &SliderXP::Change, this, [this] {
        dayStartLabel_->setText(QStringLiteral("%1:00").arg(dayStartSlider_->Value()));
    });
    connect(fitLink_, &QLabel::linkActivated, this, &SettingForm::FitWeights);
    connect(defaultWeightsButton_, &ButtonXP::Click, this, &SettingForm::UseDefaultWeights);

    // The load.
    setWindowTitle(QStringLiteral("Lexarion - [通用设置]"));
    // The memory settings are read before any slider is set, because the sliders start from the
    // stored values.
    const MemorySettings memory = ReadMemorySettings(app_);
    retentionSlider_->SetMin(MinRetentionPercent);
    retentionSlider_->SetMax(MaxRetentionPercent);
    // The value is rounded rather than truncated, so a fraction stored just under its hundredth
    // still maps to that hundredth.
    retentionSlider_->SetValue(int(std::lround(memory.parameters.desiredRetention * 100)));
    // This must come after the retention slider has its value, because the first cost is computed
    // for the slider's current value.
    LoadRetentionCost();
    newWordsSlider_->SetMin(0);
    newWordsSlider_->SetMax(MaxNewWordsPerDay);
    newWordsSlider_->SetLargeChange(10);
    // A stored value above 200 shows as 200, and Ok then writes 200, because the slider no longer
    // equals the stored value.
    newWordsSlider_->SetValue(std::min(memory.newWordsPerDay, MaxNewWordsPerDay));
    dayStartSlider_->SetMin(0);
    dayStartSlider_->SetMax(23);
    dayStartSlider_->SetValue(memory.dayStartHour);
    // Starts reading the study log; the fit labels fill in as MemoryWeightsFit reports.
    LoadWeights(memory);
    // Both step boxes show the stored minutes as text, which SaveSteps parses back at Ok.
    learningStepsText_->SetText(StepMinutesText(memory.learningStepMinutes));
    relearningStepsText_->SetText(StepMinutesText(memory.relearningStepMinutes));
    const GeneralSettings stored = ReadGeneralSettings(app_);
    skinList_->ClearListBox();
    for (const QString& name : SkinNames(app_))
        skinList_->AddListItem(name);
    skinList_->SetListIndex(skinList_->FindString(-1, stored.skinFolder));
    FillWordLists(stored.dictionaryFile);

    speedSlider_->SetMin(MinSpeakSpeed);
    speedSlider_->SetMax(MaxSpeakSpeed);
    speedSlider_->SetLargeChange(10);
    speedSlider_->SetValue(stored.speakSpeed);
    // No engine counts as zero modes, which gives the slider a 0 to 0 range; otherwise the modes
    // run from 1 to the mode count, starting at the stored mode.
    const int modes = app_.speech ? app_.speech->ModeCount() : 0;
    speakModeSlider_->SetMin(modes > 0 ? 1 : 0);
    speakModeSlider_->SetMax(modes);
    speakModeSlider_->SetValue(modes > 0 ? stored.speakMode : 0);

    const qint32 words = app_.wordList.Count();
    groupFrame_->SetCaption(QStringLiteral("当前词库共有 %1 个单词").arg(words));
    groupCheck_->SetValue(stored.showAsGroup);
    groupSizeSlider_->SetMin(1);
    groupSlider_->SetMin(1);
    // An empty word list still gets a range of 1 to 1, so both sliders keep a valid range and
    // value.
    if (words < 1) {
        groupSizeSlider_->SetMax(1);
        groupSizeSlider_->SetValue(1);
        groupSlider_->SetMax(1);
        groupSlider_->SetValue(1);
    } else {
        groupSizeSlider_->SetMax(words);
        SetTenthLargeChange(groupSizeSlider_);
        groupSizeSlider_->SetValue(stored.groupSize);
        // The group slider's maximum is the number of groups that the word count makes at the
        // group size just set.
        groupSlider_->SetMax(qint32(GroupCount(words, groupSizeSlider_->Value())));
        groupSlider_->SetValue(stored.group);
    }

    dictNameLabel_->setText(ListDisplayName(stored.dictionaryFile));
    (stored.alphabetical ? alphabeticalOption_ : frequencyOption_)->SetValue(true);
    groupSizeLabel2_->setText(QString::number(stored.groupSize));
    lastPlanGroup_ = stored.lastPlanGroup;
    ShowPlanProgress();
    runPlanCheck_->SetValue(stored.runPlan);
    // The first page is the one shown when the window opens.
    pages_[0]->SetValue(true);
    // The snapshot is taken only after every control holds its loaded value, so at Ok it is what
    // the user saw at the start.
    shown_ = Shown();
    skin_->Load(app_);
    // The lists open at their top when the chosen item can be seen from there (their rows are
    // known once the skin has sized them).
    for (ListBoxXP* list : {skinList_, dictList_})
        if (list->ListIndex() < list->VisibleRows())
            list->SetTopIndex(0);
}

SettingForm::~SettingForm() {
    Unload();
}

void SettingForm::SkinSelected() {
    const QString name = skinList_->GetListItemCaption(skinList_->ListIndex());
    descriptionLabel_->setText(SkinDescription(app_, name));
    const QString preview = SkinPreviewPath(app_, name);
    const QPixmap picture(preview);
    preViewImage_->setPixmap(picture);
    // The picture is hidden when the skin has no preview path or when the file cannot be loaded.
    preViewImage_->setVisible(!preview.isEmpty() && !picture.isNull());
}

void SettingForm::WordListSelected() {
    // QList::value returns an empty string for an index of -1 or one out of range, so no selection
    // asks for the description of an empty name.
    dictionaryLabel_->setText(WordListDescription(app_, listFiles_.value(dictList_->ListIndex())));
}

void SettingForm::GroupSizeChanged() {
    // The group slider's value stays where it is until it is next set.
    groupSlider_->SetMax(qint32(GroupCount(groupSizeSlider_->Max(), groupSizeSlider_->Value())));
    SetTenthLargeChange(groupSlider_);
    ShowPlanProgress();
}

void SettingForm::ShowPlanProgress() {
    // Shows the last planned group over the group count, for example "3/12".
    lastPlanGroupLabel_->setText(
        QStringLiteral("%1/%2").arg(lastPlanGroup_).arg(groupSlider_->Max()));
}

void SettingForm::PlanPageClicked() {
    // Clicking the plan page refreshes it with the choices not yet saved from the other pages.
    dictNameLabel_->setText(ListDisplayName(ChosenListFile()));
    groupSizeLabel2_->setText(QString::number(groupSizeSlider_->Value()));
    ShowPlanProgress();
}

void SettingForm::Reset() {
    // The question defaults to No. Only lastPlanGroup_ changes here; it reaches the settings at Ok
    // through Shown.
    if (!Ask(ResetPlanQuestion.toString(), QStringLiteral("提示"), true))
        return;
    lastPlanGroup_ = 0;
    ShowPlanProgress();
}

bool SettingForm::Ask(const QString& text, const QString& title, bool noDefault) {
    // When question_ is set, it answers in place of a message box, and no guard is taken.
    if (question_)
        return question_(text, title, noDefault);
    // The background timers stay quiet while the question is open.
    QPointer<SettingForm> self(this);
    const auto answer = [&] {
        // The guard lives only as long as the message box is open.
        DialogGuard guard(app_);
        return QMessageBox::question(this, title, text, QMessageBox::Yes | QMessageBox::No,
                                     noDefault ? QMessageBox::No : QMessageBox::Yes);
    }();
    return self && answer == QMessageBox::Yes;
}

void SettingForm::Ok() {
    // Ok can open a question with its own event loop, so the buttons are disabled to keep a second
    // click from starting Ok again meanwhile.
    okButton_->SetEnabled(false);
    cancelButton_->SetEnabled(false);
    const GeneralSettings chosen = Shown();
    // Every open skinned window takes a new skin as it is written (SkinnedWindow::Load).
    if (chosen.skinFolder != shown_.skinFolder)
        Write(app_, setting::SkinFolder, chosen.skinFolder);

    // Only what the user changed is written, in one rewrite; the memory model hears of it from
    // the settings (core/settingsstore.h).
    const MemorySettings memory = ReadMemorySettings(app_);
    // The batch collects the retention, new words, day start and steps, and writes them once at
    // batch.Write().
    SettingsBatch batch(app_);
    // The retention in hundredths, as its slider moves.
    if (retentionSlider_->Value() != int(std::lround(memory.parameters.desiredRetention * 100)))
        batch.Set(setting::DesiredRetention, retentionSlider_->Value() / 100.0);
    if (newWordsSlider_->Value() != memory.newWordsPerDay)
        batch.Set(setting::NewWordsPerDay, newWordsSlider_->Value());
    if (dayStartSlider_->Value() != memory.dayStartHour)
        batch.Set(setting::DayStartHour, dayStartSlider_->Value());
    // The steps join the same batch, before it is written.
    SaveSteps(memory, batch);
    batch.Write();
    // The weights are written only when a fit or a reset has chosen them and they differ from the
    // stored ones.
    if (chosenWeights_ && *chosenWeights_ != memory.parameters.w)
        StoreWeights(app_, *chosenWeights_);
    QPointer<SettingForm> self(this);
    // SaveGeneralSettings compares the snapshot with the current choices; the callback lets it ask
    // whether to load a newly chosen word list.
    SaveGeneralSettings(
        app_, shown_, chosen,
        [this] { return Ask(LoadNewListQuestion.toString(), LoadNewListTitle.toString(), false); },
        app_.speech);
    // The question inside SaveGeneralSettings can outlive the form, so the form closes itself only
    // if it still exists.
    if (self)
        close();
}

void SettingForm::BuildStepsBlock(QWidget* page) {
    auto* steps = new FrameXP(page);
    steps->setObjectName(QStringLiteral("StepsFrame"));
    steps->SetCaption(QStringLiteral("学习步长"));
    steps->setGeometry(16, 286, 388, 52);
    const auto box = [steps](const char* name, const QString& caption, int left, int width) {
        // Each caption character is taken as 13 px wide: for example, a five-character caption
        // gets 65 px, and the box starts right after it.
        const int captionWidth = caption.size() * 13;
        MakeLabel(steps, {}, caption, {left, 22, captionWidth, 22});
        auto* text = new TextBoxXP(steps);
        text->setObjectName(QString::fromLatin1(name));
        text->setGeometry(left + captionWidth, 22, width, 22);
        text->SetToolTipText(QStringLiteral("以分钟计，用空格隔开，例如“1 10”。"));
        MakeLabel(steps, {}, QStringLiteral("分钟"), {left + captionWidth + width + 4, 22, 30, 22});
        return text;
    };
    // The new-word box starts at x = 16 and is 96 px wide; the relearning box starts at x = 200
    // and is 64 px wide.
    learningStepsText_ = box("LearningStepsText", QStringLiteral("新词："), 16, 96);
    relearningStepsText_ = box("RelearningStepsText", QStringLiteral("忘记的词："), 200, 64);
}

void SettingForm::SaveSteps(const MemorySettings& stored, SettingsBatch& batch) {
    // Steps the box cannot mean are not written: the ones in force stay.
    const auto save = [&batch](TextBoxXP* box, const TextSetting& key,
                               const std::vector<int>& now) {
        // Text that does not parse gives no value, so its key is left as stored; steps equal to
        // the stored ones are not written either.
        const std::optional<std::vector<int>> steps = ParseStepMinutes(box->Text());
        if (steps && *steps != now)
            batch.Set(key, StepMinutesText(*steps));
    };
    save(learningStepsText_, setting::LearningSteps, stored.learningStepMinutes);
    save(relearningStepsText_, setting::RelearningSteps, stored.relearningStepMinutes);
}

void SettingForm::LoadWeights(const MemorySettings& memory) {
    // The weights count as the user's own when they differ from the defaults, and only then is
    // there something for the default button to undo.
    const bool own = memory.parameters.w != fsrs::Parameters::Default().w;
    defaultWeightsButton_->SetEnabled(own);
    OfferFit(false);
    fitStateLabel_->setText(QStringLiteral("正在读取学习记录……"));
    fitResultLabel_->setText(own ? QStringLiteral("现在使用按你的记录优化的记忆权重。")
                                 : QStringLiteral("现在使用默认的记忆权重。"));
    // The log path comes from the loaded study memory when there is one, and otherwise from the
    // user's default log path.
    const QString log =
        StudyMemoryOf(app_) ? StudyMemoryOf(app_)->LogPath() : UserStudyLogPath(app_);
    weightsFit_ = new MemoryWeightsFit(log, memory, this);
    connect(weightsFit_, &MemoryWeightsFit::Counted, this, [this](int reviews) {
        // The fit is offered only from MinimumFitReviews reviews upward; below that, the result
        // label says how many are still needed.
        const bool enough = reviews >= MinimumFitReviews;
        OfferFit(enough);
        fitStateLabel_->setText(enough ? QStringLiteral("%1 次隔天的复习").arg(reviews)
                                       : QString());
        if (!enough)
            fitResultLabel_->setText(ReviewsNeededText(reviews));
    });
    connect(weightsFit_, &MemoryWeightsFit::Progress, this, [this](int percent) {
        fitStateLabel_->setText(QStringLiteral("正在优化…… %1%").arg(percent));
    });
    connect(weightsFit_, &MemoryWeightsFit::Finished, this, [this](const WeightFitReport& report) {
        OfferFit(true);
        // Any outcome other than Fitted leaves chosenWeights_ as it was, and the link is offered
        // again.
        if (report.outcome != FitOutcome::Fitted) {
            fitStateLabel_->setText(QString());
            fitResultLabel_->setText(
                QStringLiteral("初次学习后隔天复习的单词还太少，暂时无法优化。"));
            return;
        }
        // The fitted weights are kept until Ok writes them; the cost hint uses them at once.
        chosenWeights_ = report.weights;
        if (costHint_)
            costHint_->SetWeights(report.weights);
        defaultWeightsButton_->SetEnabled(true);
        fitStateLabel_->setText(QStringLiteral("按“确定”后使用"));
        fitResultLabel_->setText(FitSummaryText(report.before, report.after) + u'。');
    });
    // Read only starts the count; Counted arrives later through the signal connected above.
    weightsFit_->Read();
}

void SettingForm::LoadRetentionCost() {
    // A slider dragged along is costed once it rests.
    retentionCostTimer_.setSingleShot(true);
    retentionCostTimer_.setInterval(150);
    // The timer is connected even without study memory, which is why the handler checks costHint_.
    connect(&retentionCostTimer_, &QTimer::timeout, this, [this] {
        if (costHint_)
            costHint_->SetRetention(retentionSlider_->Value() / 100.0);
    });
    const StudyMemory* memory = StudyMemoryOf(app_);
    // Without study memory there is no cost hint, and the cost label stays empty.
    if (!memory)
        return;
    costHint_ = new RetentionCostHint(RetentionCosts::Of(memory->Model(), app_.Now()), this);
    connect(costHint_, &RetentionCostHint::Changed, this,
            [this] { retentionCostLabel_->setText(costHint_->Text()); });
    // This gives the first cost, for the retention loaded into the slider.
    costHint_->SetRetention(retentionSlider_->Value() / 100.0);
}

void SettingForm::OfferFit(bool offered) {
    fitOffered_ = offered;
    // When offered, the caption is a link; otherwise it is grey text with no link for
    // linkActivated to report.
    fitLink_->setText(offered
                          ? QStringLiteral("<a href=\"fit\">%1</a>").arg(FitCaption)
                          : QStringLiteral("<span style=\"color:gray\">%1</span>").arg(FitCaption));
}

void SettingForm::FitWeights() {
    // The flag still guards against an activation that arrives while the fit is not offered.
    if (!fitOffered_)
        return;
    OfferFit(false);
    defaultWeightsButton_->SetEnabled(false);
    fitStateLabel_->setText(QStringLiteral("正在优化…… 0%"));
    // From here on, the Progress and Finished signals drive the labels and the buttons.
    weightsFit_->Fit();
}

void SettingForm::UseDefaultWeights() {
    // The defaults are only chosen here; Ok writes them only if the stored weights differ from
    // them.
    chosenWeights_ = fsrs::Parameters::Default().w;
    if (costHint_)
        costHint_->SetWeights(*chosenWeights_);
    defaultWeightsButton_->SetEnabled(false);
    fitStateLabel_->setText(QStringLiteral("按“确定”后使用"));
    fitResultLabel_->setText(QStringLiteral("恢复默认的记忆权重。"));
}

GeneralSettings SettingForm::Shown() const {
    GeneralSettings shown;
    // With no row selected, the skin and the word list fall back to the first row.
    shown.skinFolder = ChosenCaption(skinList_);
    shown.dictionaryFile = ChosenListFile();
    shown.alphabetical = alphabeticalOption_->Value();
    shown.group = groupSlider_->Value();
    shown.groupSize = groupSizeSlider_->Value();
    shown.speakSpeed = speedSlider_->Value();
    shown.speakMode = speakModeSlider_->Value();
    shown.showAsGroup = groupCheck_->Value();
    shown.lastPlanGroup = lastPlanGroup_;
    shown.runPlan = runPlanCheck_->Value();
    return shown;
}

void SettingForm::Unload() {
    if (unloaded_)
        return;
    // The flag is set before the unload and the signal, so a re-entrant call returns at once.
    unloaded_ = true;
    skin_->Unload();
    // Closed is emitted exactly once, whichever close path got here first.
    emit Closed();
}

void SettingForm::closeEvent(QCloseEvent* event) {
    Unload();
    QDialog::closeEvent(event);
}

void SettingForm::done(int result) {
    Unload();
    QDialog::done(result);
}

void SettingForm::FillWordLists(const QString& chosen) {
    dictList_->ClearListBox();
    listFiles_ = WordListNames(app_);
    // The first case-insensitive match is selected; with no match the index stays -1, and no row
    // is selected.
    qint32 chosenIndex = -1;
    for (qsizetype i = 0; i < listFiles_.size(); ++i) {
        dictList_->AddListItem(ListDisplayName(listFiles_[i]));
        if (chosenIndex < 0 && listFiles_[i].compare(chosen, Qt::CaseInsensitive) == 0)
            chosenIndex = qint32(i);
    }
    dictList_->SetListIndex(chosenIndex);
    dictList_->RefreshListBox();
}

QString SettingForm::ChosenListFile() const {
    return listFiles_.value(qMax(0, dictList_->ListIndex()));
}

void SettingForm::OpenListWindow(QDialog* window) {
    // The lists may change in the window: the choice is kept by name and the list read again.
    const QString chosen = ChosenListFile();
    QPointer<SettingForm> self(this);
    // The form can be deleted while the modal window runs, hence the check before refilling.
    window->exec();
    if (self)
        FillWordLists(chosen);
}

} // namespace lexarion
