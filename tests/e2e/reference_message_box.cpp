// Shows the message box the program's default error handler shows, with a given text, so that
// an end-to-end test can compare the program's box with it pixel by pixel: the same Qt, style,
// fonts and X server draw both, so they are equal exactly when the texts are.
//   reference_message_box '"-3,8" is not a valid number'

#include <QApplication>
#include <QMessageBox>

int main(int argc, char **argv) {
    if (argc != 2) {
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("surface3d"));
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(),
                    QString::fromUtf8(argv[1]), QMessageBox::Ok);
    return box.exec();
}
