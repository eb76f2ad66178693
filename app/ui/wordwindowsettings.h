#pragma once

// The display settings dialog's view of the running program: the open word window's hot keys,
// reached afresh at every step (a step finds none once the window has closed and is skipped),
// and the hidden owner window's tray menu.

#include "memorize/ui/remembersettinghost.h"

#include <functional>

namespace lexarion {

class IconForm;
class RememberForm;

class WordWindowSettings : public RememberSettingHost {
public:
    WordWindowSettings(std::function<RememberForm*()> wordWindow, std::function<IconForm*()> icon)
        : wordWindow_(std::move(wordWindow)), icon_(std::move(icon)) {}

    void RegAllHotKey() override;
    void UnRegAllHotKey() override;
    QString HotKeyLimitation() const override;
    void WatchHotKeyLimitation(QObject* context, std::function<void()> changed) override;
    void SetTrayMenuEnabled(bool enabled) override;

private:
    std::function<RememberForm*()> wordWindow_;
    std::function<IconForm*()> icon_;
};

} // namespace lexarion
