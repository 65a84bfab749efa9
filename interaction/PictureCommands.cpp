#include "PictureCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <algorithm>

#include "application.h"
#include "picture_format.h"

namespace {

// The formats the window saves, each with its dialog filter; the format's name is the extension
// the filter gives a name typed without one.
struct SaveFilter {
    const char *filter;
    PictureFormat format;
};

constexpr SaveFilter kSaveFilters[] = {
    {"PNG image (*.png)",    PictureFormat::Png},
    {"PPM image (*.ppm)",    PictureFormat::Ppm},
    {"SVG drawing (*.svg)",  PictureFormat::Svg},
    {"PDF document (*.pdf)", PictureFormat::Pdf},
};

QString SuffixOf(const SaveFilter &row) {
    const std::string_view name = PictureFormatName(row.format);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// Writes the picture to `path` in the format its name asks for; throws what WritePicture
// throws, and std::runtime_error for a name that asks for none of the window's formats.
void WriteChosenFile(const tk::Bitmap &bitmap, const TSegmentRecord *segments,
                     const std::string &path) {
    const std::optional<PictureFormat> format = PictureFormatOfPath(path);
    if (!format ||
        std::none_of(std::begin(kSaveFilters), std::end(kSaveFilters),
                     [&format](const SaveFilter &row) { return row.format == *format; })) {
        throw std::runtime_error("cannot tell the picture format of \"" + path +
                                 "\": the name must end in .png, .ppm, .svg or .pdf");
    }
    WritePicture(bitmap, *format, path, segments);
}

// Gives the focus back, once the dialog has gone, to the widget that had it before (a field of
// the panel when Ctrl+S was pressed there): closing a dialog activates its parent, the view,
// and typing would then go nowhere. Nothing happens if that widget has gone meanwhile.
class FocusReturn {
  public:
    FocusReturn() : widget_(QApplication::focusWidget()) {}

    ~FocusReturn() {
        if (widget_ != nullptr) {
            widget_->activateWindow();
            widget_->setFocus(Qt::OtherFocusReason);
        }
    }

    FocusReturn(const FocusReturn &) = delete;
    FocusReturn &operator=(const FocusReturn &) = delete;

  private:
    QPointer<QWidget> widget_;
};

} // namespace

void SavePictureAs(QWidget *parent, const tk::Bitmap &bitmap, const TSegmentRecord *segments) {
    const FocusReturn focusReturn;
    QStringList filters;
    for (const SaveFilter &row : kSaveFilters) {
        filters << QString::fromLatin1(row.filter);
    }
    // Qt's own dialog, the same on every desktop (and one the end-to-end tests can type into).
    QFileDialog dialog(parent, QStringLiteral("Save Picture As"), QStringLiteral("surface.png"),
                       filters.join(QStringLiteral(";;")));
    dialog.setObjectName(QStringLiteral("SavePictureDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(SuffixOf(kSaveFilters[0]));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &f) {
        for (const SaveFilter &row : kSaveFilters) {
            if (f == QString::fromLatin1(row.filter)) {
                dialog.setDefaultSuffix(SuffixOf(row));
            }
        }
    });
    // After an error the dialog comes back with the name given, so that it can be mended.
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        const QString chosen = dialog.selectedFiles().constFirst();
        try {
            WriteChosenFile(bitmap, segments, chosen.toStdString());
            return;
        } catch (const std::exception &error) { // the name, the file, or memory
            tk::App().ShowError(error.what());
        }
        dialog.selectFile(chosen);
    }
}

void CopyPicture(const tk::Bitmap &bitmap) {
    const QImage shown(bitmap.Bits(), bitmap.Width(), bitmap.Height(),
                       static_cast<qsizetype>(bitmap.BytesPerLine()), QImage::Format_BGR888);
    QGuiApplication::clipboard()->setImage(shown.copy());
}
