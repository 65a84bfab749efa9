// The yardstick for the window program's start-up and memory: the least a Qt 6 Widgets program
// does to show one window with a 750 x 500 client area. It ends when the window is closed.
//
//   minimal_window           an empty window: no text, so no font is ever loaded
//   minimal_window --label   the same with one line of text, which brings in the font machinery
//                            (fontconfig, FreeType, HarfBuzz) that any window with text needs

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(750, 500);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0) {
        auto *label = new QLabel(QStringLiteral("Scale"), &window);
        label->move(10, 10);
    }
    window.show();
    return QApplication::exec();
}
