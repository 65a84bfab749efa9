#include "image_window.h"

#include <QFrame>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <cstdint>

namespace tk {

ImageWindow::ImageWindow(const char *name, Bitmap &bitmap, QRgb background)
    : Window(name), bitmap_(bitmap) {
    QPalette palette = viewport()->palette(); // behind the panel, and beside it when larger
    palette.setColor(QPalette::Window, QColor::fromRgb(background));
    viewport()->setPalette(palette);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);

    auto *panel = new QFrame;
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    picture_ = new ImageWidget(bitmap, panel);
    setWidgetResizable(false); // the panel keeps its own size
    setWidget(panel);          // in place of the client made for controls
    FitToBitmap();
}

void ImageWindow::FitToBitmap() {
    auto *panel = static_cast<QFrame *>(widget());
    panel->resize(bitmap_.Width(), bitmap_.Height());
    picture_->setGeometry(panel->lineWidth(), panel->lineWidth(), bitmap_.Width(),
                          bitmap_.Height());
    bitmap_.TakeChangedRows(); // all of it is painted anew
    picture_->update();
}

void ImageWindow::resizeEvent(QResizeEvent *event) {
    Window::resizeEvent(event);
    if (OnClientResized) {
        OnClientResized(ClientSize().width(), ClientSize().height());
    }
}

void ImageWindow::RepaintChangedRows() {
    // A curve of the mesh touches a part of the picture; the rest is on the screen already.
    const Bitmap::RowSpan changed = bitmap_.TakeChangedRows();
    if (!changed.Empty()) {
        picture_->repaint(0, changed.first, bitmap_.Width(), changed.last - changed.first + 1);
    }
}

ImageWidget::ImageWidget(const Bitmap &bitmap, QWidget *parent)
    : QWidget(parent), bitmap_(bitmap) {}

// Straight from the bitmap's memory, band by band: each band of rows is converted into a
// band-sized RGB32 image (the window's own format, so that drawing it is a plain copy), and only
// the bands the paint event asks for are drawn. A pixel's bytes blue, green, red are the first
// three bytes of a little-endian RGB32 pixel, so one four-byte load and the opaque alpha convert
// it; Qt's own conversion from BGR888 takes about three times as long, a third of a millisecond
// of every gesture frame.
void ImageWidget::paintEvent(QPaintEvent *event) {
    constexpr int kBandRows = 32;
    if (bitmap_.Width() <= 0 || bitmap_.Height() <= 0) {
        return;
    }
    const QRect area = event->rect() & QRect(0, 0, bitmap_.Width(), bitmap_.Height());
    if (area.isEmpty()) {
        return;
    }
    QImage band(area.width(), kBandRows, QImage::Format_RGB32);
    QPainter painter(this);
    for (int top = area.top(); top <= area.bottom(); top += kBandRows) {
        const int rows = std::min(kBandRows, area.bottom() + 1 - top);
        for (int row = 0; row < rows; ++row) {
            const std::uint8_t *from = bitmap_.ConstScanLine(top + row) + 3 * area.left();
            auto *to = reinterpret_cast<quint32 *>(band.scanLine(row));
            const int last = area.width() - 1; // its fourth byte may lie beyond the bitmap
            for (int column = 0; column < last; ++column, from += 3) {
                to[column] = qFromLittleEndian<quint32>(from) | 0xff000000U;
            }
            to[last] = qRgb(from[2], from[1], from[0]);
        }
        painter.drawImage(QPoint(area.left(), top), band, QRect(0, 0, area.width(), rows));
    }
}

} // namespace tk
