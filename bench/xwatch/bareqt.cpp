// The floors the program's windows are measured against (run.sh): a bare Qt window shown at
// start, and an empty Qt dialog opened from a key.
//
//   lexarion_bare_qt window TITLE W H    shows an empty window TITLE of W x H at start;
//   lexarion_bare_qt text TITLE W H      the same window with a line of Chinese text in it, so
//                                        that it loads the fonts a window with text needs;
//   lexarion_bare_qt faces TITLE W H     the same with a second line in bold above it, as the
//                                        login window draws its caption: the faces that window
//                                        needs, without the program's own work;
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
        std::fprintf(stderr, "usage: %s window|text|faces|dialog TITLE W H\n", argv[0]);
        return 2;
    }
    const QString title = QString::fromUtf8(argv[2]);
    const int width = std::atoi(argv[3]);
    const int height = std::atoi(argv[4]);
    const bool text = std::strcmp(argv[1], "text") == 0;
    const bool faces = std::strcmp(argv[1], "faces") == 0;
    if (std::strcmp(argv[1], "window") == 0 || text || faces) {
        QWidget window;
        window.setWindowTitle(title);
        window.resize(width, height);
        if (text || faces) {
            auto* layout = new QVBoxLayout(&window);
            if (faces) {
                auto* caption = new QLabel(title);
                QFont bold = caption->font();
                bold.setBold(true);
                caption->setFont(bold);
                layout->addWidget(caption);
            }
            layout->addWidget(new QLabel(QStringLiteral("用户名：请输入")));
        }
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
