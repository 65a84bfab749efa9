/*
 * Takes the view's bitmap out of the program, either to a file through a modal save dialog that
 * repeats until a write succeeds or the user cancels, or to the clipboard.
 */
#include "PictureCommands.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>

#include "application.h"
#include "picture_file.h"

void SavePictureAs(QWidget *parent, const tk::Bitmap &bitmap) {
    // Qt's own dialog, the same on every desktop (and one the end-to-end tests can type into).
    QFileDialog dialog(parent, QStringLiteral("Save Picture As"), QStringLiteral("surface.png"),
                       QStringLiteral("PNG image (*.png);;PPM image (*.ppm)"));
    dialog.setObjectName(QStringLiteral("SavePictureDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(QStringLiteral("png"));
    // Keeps the suffix added to a bare name in step with the filter: "view" becomes "view.ppm"
    // under the PPM filter.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &f) {
        dialog.setDefaultSuffix(f.contains(QStringLiteral("*.ppm")) ? QStringLiteral("ppm")
                                                                    : QStringLiteral("png"));
    });
    // After an error the dialog comes back with the name given, so that it can be mended.
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        const QString chosen = dialog.selectedFiles().constFirst();
        const std::string path = chosen.toStdString();
        // The name alone decides the format, so "a.ppm" typed under the PNG filter is written as
        // PPM.
        const std::optional<PictureFormat> format = PictureFormatOfName(path);
        try {
            if (!format) {
                throw PictureFileError("cannot tell the picture format of \"" + path +
                                       "\": the name must end in .png or .ppm");
            }
            WritePictureFile(bitmap, *format, path);
            return;
        } catch (const std::exception &error) { // the file, or memory
            tk::App().ShowError(error.what());
        }
        dialog.selectFile(chosen);
    }
}

void CopyPicture(const tk::Bitmap &bitmap) {
    // Wraps the bitmap's own pixels without copying them; the explicit row length lets rows carry
    // padding.
    const QImage shown(bitmap.Bits(), bitmap.Width(), bitmap.Height(),
                       static_cast<qsizetype>(bitmap.BytesPerLine()), QImage::Format_BGR888);
    // The deep copy gives the clipboard its own pixels, which must outlive later drawing into the
    // bitmap.
    QGuiApplication::clipboard()->setImage(shown.copy());
}
