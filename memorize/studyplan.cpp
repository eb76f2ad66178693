#include "memorize/studyplan.h"

#include "core/appstate.h"
#include "core/settings.h"
#include "core/wordposition.h"

#include <QDate>
#include <QString>
#include <algorithm>
#include <optional>

namespace lexarion {

qint64 GroupCount(qint64 wordCount, qint64 groupSize) {
    if (groupSize <= 0)
        return 0;
    return (wordCount + groupSize - 1) / groupSize;
}

namespace {

// "GroupSize" and "Group" as the group commands take them: whole numbers of at least 1.
struct GroupSettings {
    qint32 size;
    qint32 group;
};

std::optional<GroupSettings> ReadGroupSettings(const AppState& app) {
    const qint32 size = Read(app, setting::GroupSize);
    const qint32 group = Read(app, setting::Group);
    if (group < 1)
        return std::nullopt;
    return GroupSettings{size, group};
}

// The group each command would make current, or nothing when it would do nothing.
std::optional<qint32> PreviousGroupNumber(const AppState& app) {
    const std::optional<GroupSettings> settings = ReadGroupSettings(app);
    if (!settings || settings->group < 2)
        return std::nullopt;
    return settings->group - 1;
}

std::optional<qint32> NextGroupNumber(const AppState& app) {
    const std::optional<GroupSettings> settings = ReadGroupSettings(app);
    if (!settings || GroupCount(app.wordList.Count(), settings->size) <= settings->group)
        return std::nullopt;
    return settings->group + 1; // below the group count, so it cannot overflow
}

bool IsGroupingOnForMenu(const AppState& app) {
    return Read(app, setting::ShowAsGroup);
}

bool PlanRuns(const AppState& app) {
    return Read(app, setting::RunPlan);
}

// The opening common to both windows; the plan's newest group, or nothing when the plan is off.
std::optional<qint64> OpenPlan(const AppState& app) {
    if (!PlanRuns(app))
        return std::nullopt;
    const qint64 lastPlanGroup = Read(app, setting::LastPlanGroup);
    SettingsBatch(app)
        .Set(setting::ShowAsGroup, true)
        .Set(setting::Group, lastPlanGroup < 8 ? 1 : lastPlanGroup - 7)
        .Write();
    return lastPlanGroup;
}

// On to the next group, or back to the start of this one when there is none; the window's next
// step, in order, then shows the group's first word.
void MoveToNextGroup(AppState& app) {
    NextGroup(app);
    MoveCurrentWord(app, WordMove::Plan, GetGroupRange(app).first - 1);
}

} // namespace

GroupRange GetGroupRange(const AppState& app) {
    const qint32 count = app.wordList.Count();
    if (!Read(app, setting::ShowAsGroup))
        return {1, count};

    // A size larger than the list makes one group of it all; a size that is no size reads as
    // the default one. Either way never groups of one word the user did not ask for.
    const qint64 size = std::clamp<qint64>(Read(app, setting::GroupSize), 1, std::max(count, 1));
    const qint64 groups = GroupCount(count, size);
    const qint64 storedGroup = Read(app, setting::Group);
    const qint64 group = storedGroup >= 1 && storedGroup <= groups ? storedGroup : groups;

    const qint64 first = std::max<qint64>((group - 1) * size + 1, 1);
    const qint64 last = std::min<qint64>(group * size, count);
    return {qint32(first), qint32(last)};
}

void PreviousGroup(const AppState& app) {
    if (const std::optional<qint32> group = PreviousGroupNumber(app))
        Write(app, setting::Group, *group);
}

void NextGroup(const AppState& app) {
    if (const std::optional<qint32> group = NextGroupNumber(app))
        Write(app, setting::Group, *group);
}

bool IsPreviousGroupEnabled(const AppState& app) {
    return IsGroupingOnForMenu(app) && PreviousGroupNumber(app).has_value();
}

bool IsNextGroupEnabled(const AppState& app) {
    return IsGroupingOnForMenu(app) && NextGroupNumber(app).has_value();
}

void OpenPlanForWordWindow(const AppState& app) {
    const std::optional<qint64> lastPlanGroup = OpenPlan(app);
    if (!lastPlanGroup)
        return;
    SettingsBatch(app)
        .Set(setting::Direction, WordOrder::InOrder)
        .Set(setting::DelayExplanation, *lastPlanGroup != 0)
        .Write();
}

void OpenPlanForMustRemember(const AppState& app) {
    OpenPlan(app);
}

void AdvancePlan(AppState& app) {
    if (!PlanRuns(app))
        return;
    const qint64 lastPlanGroup = Read(app, setting::LastPlanGroup);
    // Rewritten at every step, so that the order cannot be changed while the plan runs.
    SettingsBatch(app)
        .Set(setting::ShowAsGroup, true)
        .Set(setting::Direction, WordOrder::InOrder)
        .Write();

    const qint64 group = Read(app, setting::Group);
    const GroupRange range = GetGroupRange(app);
    // An empty list has no group that could have been gone through.
    if (app.wordList.IsEmpty() || app.currentWordIndex < range.last)
        return;

    if (group < lastPlanGroup) { // a review group is finished
        MoveToNextGroup(app);
        return;
    }
    Write(app, setting::DelayExplanation, false);
    if (group == lastPlanGroup) { // the last review group is finished: on to the new one
        MoveToNextGroup(app);
        return;
    }

    // The new group has been gone through once more. It is taken into the plan the first time
    // this happens on a later day; a clock set back only moves the stored date.
    const QString today = app.Now().date().toString(u"yyyyMMdd");
    // A missing date counts as today's.
    const QString previous = Read(app, setting::LastPlanDate).value_or(today);
    SettingsBatch batch(app);
    batch.Set(setting::LastPlanDate, today);
    if (today > previous)
        batch.Set(setting::LastPlanGroup, lastPlanGroup + 1);
    else if (today == previous)
        batch.Set(setting::LastPlanGroup, lastPlanGroup);
    batch.Write();
}

} // namespace lexarion
