#pragma once

// When the must-remember test comes up: it needs a word (with an empty list none comes), an
// open test is only brought forward, and while another program plays full screen the test waits
// and asks again now and then, since it would take the keyboard from that program.

#include <QObject>
#include <functional>

class QTimer;

namespace lexarion {

class AppState;

class TypingTestPrompt : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // Whether the test window is open now.
        std::function<bool()> testOpen;
        // Opens the test, or brings the open one forward.
        std::function<void()> open;
        // Whether another program's full-screen window has the keyboard; never when missing.
        std::function<bool()> otherFullScreen;
        // Whether the program is ending, when no test comes any more.
        std::function<bool()> ending;
    };

    TypingTestPrompt(AppState& app, Hooks hooks, QObject* parent = nullptr);

    // A test is wanted now (start-up, the minute count, the settings dialog).
    void Ask();

    // How long a test held back by a full-screen program waits before asking again.
    static constexpr int RetryMs = 15000;

private:
    AppState& app_;
    Hooks hooks_;
    // Asks again for a test held back while another program was full screen.
    QTimer* retry_ = nullptr;
};

} // namespace lexarion
