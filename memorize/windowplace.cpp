/*
 * Writes the window's rectangle to the settings in twips, in one batch, and paces a stream of move
 * events. A change is written at once when no write happened yet or the last is StoreIntervalMs
 * old; otherwise it waits, and a single-shot timer writes the newest one when that time ends.
 */
#include "memorize/windowplace.h"

#include "core/settings.h"
#include "skin/twips.h"

#include <utility>

namespace lexarion {

void StoreWindowRect(const AppState& app, const QRect& pixels) {
    SettingsBatch(app)
        .Set(setting::WinLeft, PixelsToTwips(pixels.left()))
        .Set(setting::WinTop, PixelsToTwips(pixels.top()))
        .Set(setting::WinWidth, PixelsToTwips(pixels.width()))
        .Set(setting::WinHeight, PixelsToTwips(pixels.height()))
        .Write();
}

WindowPlaceSaver::WindowPlaceSaver(const AppState& app, QObject* parent)
    : QObject(parent), app_(app) {
    later_.setSingleShot(true);
    connect(&later_, &QTimer::timeout, this, &WindowPlaceSaver::StorePending);
}

void WindowPlaceSaver::Changed(const QRect& pixels) {
    // Skips only while nothing waits; a move back to the stored place still replaces a waiting
    // rectangle.
    if (!pending_ && stored_ == pixels)
        return; // a move event for the place already stored
    pending_ = pixels;
    if (!sinceStore_.isValid() || sinceStore_.elapsed() >= StoreIntervalMs) {
        StorePending();
        return;
    }
    // Later changes only replace pending_ without restarting the timer: a change 100 ms after a
    // store is written 150 ms later, with whatever rectangle is newest then.
    if (!later_.isActive())
        later_.start(int(StoreIntervalMs - sinceStore_.elapsed()));
}

void WindowPlaceSaver::StorePending() {
    // Stopped first so that a Flush, or a store made directly from Changed, leaves no timer to
    // fire again.
    later_.stop();
    if (!pending_)
        return;
    StoreWindowRect(app_, *pending_);
    stored_ = std::exchange(pending_, std::nullopt);
    sinceStore_.start();
    ++stores_;
}

} // namespace lexarion
