#pragma once

// What the window benchmarks share: the program state of their user "Bench" in a program folder
// of their own, and a main() on the offscreen platform.

#include "core/appstate.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace lexarion::bench {

// A temporary program folder: the user's folder, Dicts/, and the skins of `shippedFolder` linked.
struct BenchProgramFolder {
    QTemporaryDir dir;
    explicit BenchProgramFolder(const QString& shippedFolder) {
        QDir root(dir.path());
        root.mkpath(QStringLiteral("users/Bench"));
        root.mkpath(QStringLiteral("Dicts"));
        QFile::link(shippedFolder + QStringLiteral("/Skins"),
                    dir.filePath(QStringLiteral("Skins")));
    }
};

inline AppState MakeBenchApp(const QString& programFolder) {
    AppState app(programFolder);
    app.currentUser = QStringLiteral("Bench");
    return app;
}

// Runs the benchmarks on the offscreen platform unless another is asked for; `setUp` runs once
// the application exists.
template <typename SetUp = void (*)()>
int RunWindowBenchmarks(
    int argc, char** argv, SetUp setUp = [] {}) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    setUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace lexarion::bench
