// The yardstick for the window program's start-up and memory: the least a Qt 6 Widgets program
// does to show one window with a 750 x 500 client area. It ends when the window is closed.

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(750, 500);
    window.show();
    return QApplication::exec();
}
