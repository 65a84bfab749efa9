// The yardstick for the window program's start-up and memory: the least a Qt 6 Widgets program
// does to show its windows. It ends when a window is closed.
//
//   minimal_window                a window with a 750 x 500 client area and no text, so no font
//                                 is ever loaded
//   minimal_window --label        the same with one line of text, which brings in the font
//                                 machinery (fontconfig, FreeType, HarfBuzz) that any window with
//                                 text needs
//   minimal_window --two-windows  what surface3d shows, in plain Qt: the panel with its 11 fields,
//                                 12 labels in a narrower face and 2 buttons, and the view with a
//                                 white 748 x 498 image, both shown at once, titled as surface3d's

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QWidget>
#include <cstring>

namespace {

class ImageWidget : public QWidget {
    Q_OBJECT

  public:
    explicit ImageWidget(QWidget *parent) : QWidget(parent) { image_.fill(Qt::white); }

  protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawImage(0, 0, image_); }

  private:
    QImage image_{748, 498, QImage::Format_RGB32};
};

int TwoWindows() {
    QFont face(QStringLiteral("Liberation Sans"));
    face.setPixelSize(11);
    QApplication::setFont(face);
    QFont narrow(QStringLiteral("Liberation Sans Narrow"));
    narrow.setPixelSize(13);

    QWidget panel;
    panel.setWindowTitle(QStringLiteral("Control Panel"));
    panel.move(20, 0);
    panel.resize(400, 140);
    for (int i = 0; i < 11; ++i) {
        (new QLineEdit(QStringLiteral("-1.5"), &panel))->setGeometry(10 + 35 * i, 40, 33, 21);
    }
    for (int i = 0; i < 12; ++i) {
        auto *label = new QLabel(QStringLiteral("x ="), &panel);
        label->setFont(narrow);
        label->setGeometry(10 + 32 * i, 70, 30, 20);
    }
    for (int i = 0; i < 2; ++i) {
        (new QPushButton(QStringLiteral("Start"), &panel))->setGeometry(290 + 45 * i, 100, 40, 20);
    }

    QWidget view;
    view.setWindowTitle(QStringLiteral("Center Projection of z=f(x,y)"));
    view.move(20, 165);
    view.resize(750, 500);
    (new ImageWidget(&view))->setGeometry(1, 1, 748, 498);

    view.show();
    panel.show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--two-windows") == 0) {
        return TwoWindows();
    }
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

#include "minimal_window.moc"
