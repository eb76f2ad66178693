// The floors the program's windows are measured against (run.sh): a bare Qt window shown at
// start, and an empty Qt dialog opened from a key.
//
//   lexarion_bare_qt window TITLE W H    shows an empty window TITLE of W x H at start;
//   lexarion_bare_qt text TITLE W H      the same window with a line of Chinese text in it, so
//                                        that it loads the fonts a window with text needs;
//   lexarion_bare_qt dialog TITLE W H    shows a small window with a focused button; the button
//                                        (space) opens an empty dialog TITLE of W x H, which
//                                        Esc closes.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s window|dialog TITLE W H\n", argv[0]);
        return 2;
    }
    const QString title = QString::fromUtf8(argv[2]);
    const int width = std::atoi(argv[3]);
    const int height = std::atoi(argv[4]);
    if (std::strcmp(argv[1], "window") == 0 || std::strcmp(argv[1], "text") == 0) {
        QWidget window;
        window.setWindowTitle(title);
        window.resize(width, height);
        if (std::strcmp(argv[1], "text") == 0)
            (new QVBoxLayout(&window))->addWidget(new QLabel(QStringLiteral("用户名：请输入")));
        window.show();
        return application.exec();
    }
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("owner"));
    auto* layout = new QVBoxLayout(&owner);
    auto* button = new QPushButton(QStringLiteral("open"), &owner);
    layout->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, &owner, [&] {
        QDialog dialog(&owner);
        dialog.setWindowTitle(title);
        dialog.resize(width, height);
        dialog.exec();
    });
    owner.resize(200, 100);
    owner.show();
    button->setFocus();
    return application.exec();
}
