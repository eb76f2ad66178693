#pragma once

// The application object a window-free test needs for its timers and signals, made once and
// kept for the whole test program.

#include <QCoreApplication>

namespace lexarion::testing {

inline void EnsureCoreApplication() {
    static int argc = 1;
    static char name[] = "lexarion_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv); // lives as long as the test program
}

// A fixture's first base, so that the application object is there before its members are made.
struct WithCoreApplication {
    WithCoreApplication() { EnsureCoreApplication(); }
};

} // namespace lexarion::testing
