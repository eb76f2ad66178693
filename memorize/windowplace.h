#pragma once

// Where the floating word window stands: its rectangle as stored ("WinLeft", "WinTop",
// "WinWidth", "WinHeight", in twips), and the pace at which a drag or a resize stores it. A
// gesture moves the window hundreds of times; each store is a synced rewrite of the settings
// file, so while the window moves it is stored at most once per StoreIntervalMs, and the place
// where it comes to rest always.

#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QTimer>
#include <optional>

namespace lexarion {

class AppState;

// Stores `pixels` in one rewrite of the settings file.
void StoreWindowRect(const AppState& app, const QRect& pixels);

class WindowPlaceSaver : public QObject {
public:
    static constexpr int StoreIntervalMs = 250;

    explicit WindowPlaceSaver(const AppState& app, QObject* parent = nullptr);

    // The window now stands at `pixels`: stored at once when nothing was stored for the last
    // StoreIntervalMs, otherwise when that time is over (the newest rectangle then).
    void Changed(const QRect& pixels);
    // Stores a rectangle still waiting, now (the window closes).
    void Flush() { StorePending(); }
    bool IsWaiting() const { return pending_.has_value(); }
    // How many times this saver wrote the settings file.
    int Stores() const { return stores_; }

private:
    void StorePending();

    const AppState& app_;
    QElapsedTimer sinceStore_;
    QTimer later_;
    std::optional<QRect> pending_;
    std::optional<QRect> stored_;
    int stores_ = 0;
};

} // namespace lexarion
