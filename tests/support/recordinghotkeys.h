#pragma once

// The system's side of the hot keys, recorded: registrations (window, id, mask, key), releases,
// the combinations the system refuses, those a desktop bound itself (and its news of them), how
// each key was described, and a key press delivered as the platform delivers it.

#include "platform/hotkeys.h"

#include <QPointer>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace lexarion::testing {

class RecordingHotKeys : public HotKeys {
public:
    explicit RecordingHotKeys(Delivery delivery = {}) : delivery_(std::move(delivery)) {}

    bool RegisterHotKey(QObject* window, int id, int modifierMask, int virtualKey) override {
        if (refused.count({modifierMask, virtualKey}) || held_.count({modifierMask, virtualKey}))
            return false;
        registered.emplace_back(window, id, modifierMask, virtualKey);
        held_[{modifierMask, virtualKey}] = {window, id};
        return true;
    }
    bool UnregisterHotKey(QObject* window, int id) override {
        released.emplace_back(window, id);
        for (auto it = held_.begin(); it != held_.end(); ++it) {
            if (it->second == std::pair{window, id}) {
                held_.erase(it);
                return true;
            }
        }
        return false;
    }

    // The combination pressed: its window gets its id when it is registered; false otherwise.
    bool Press(int modifierMask, int virtualKey) {
        const auto found = held_.find({modifierMask, virtualKey});
        if (found == held_.end() || !delivery_)
            return false;
        delivery_(found->second.first, found->second.second);
        return true;
    }
    // The combinations registered now.
    size_t HeldCount() const { return held_.size(); }
    HotKeyReach Reach() const override { return reach; }
    QString AssignedCombination(QObject*, int id) const override {
        const auto found = assigned.find(id);
        return found == assigned.end() ? QString() : found->second;
    }

    void Describe(QObject*, int id, const QString& name, const QString& description) override {
        described[id] = {name, description};
    }
    void WatchAssignments(QObject* context, std::function<void()> changed) override {
        watchers_.emplace_back(context, std::move(changed));
    }
    // The desktop tells new combinations (`assigned`): each watcher whose context lives hears.
    void TellAssignments() {
        for (const auto& [context, changed] : watchers_)
            if (context)
                changed();
    }

    std::set<std::pair<int, int>> refused;
    // Each id's name and description, as last described.
    std::map<int, std::pair<QString, QString>> described;
    // What a desktop that binds the keys itself says triggers each id.
    std::map<int, QString> assigned;
    std::vector<std::tuple<QObject*, int, int, int>> registered;
    std::vector<std::pair<QObject*, int>> released;
    HotKeyReach reach = HotKeyReach::Everywhere;

private:
    Delivery delivery_;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> watchers_;
    std::map<std::pair<int, int>, std::pair<QObject*, int>> held_;
};

} // namespace lexarion::testing
