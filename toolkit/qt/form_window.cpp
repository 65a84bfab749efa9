#include "form_window.h"

#include <QCloseEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <cstdint>

#include "accessible_roles.h"
#include "application.h"

namespace tk {

namespace {

QMargins FrameOf(const QWidget &w) {
    const QRect frame = w.frameGeometry();
    const QRect inner = w.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

} // namespace

FormWindow::FormWindow(Form &form) : form_(form) {
    QAccessible::installFactory(FormAccessible); // once: Qt keeps a factory only once
    setObjectName(QString::fromStdString(form.name_));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus); // the focus goes round the controls only
    auto *client = new QWidget;
    client->setObjectName(QString::fromStdString(form.name_ + "Client"));
    client->setAutoFillBackground(true);
    setWidgetResizable(true);
    setWidget(client);
    setWindowTitle(QString::fromStdString(form.caption_));
    form.peer_ = this;
}

FormWindow::~FormWindow() { form_.peer_ = nullptr; }

void FormWindow::ShowControls(tk::Panel &panel, std::initializer_list<Image *> images) {
    auto *panelWidget = new PanelWidget(panel, viewport());
    for (Image *image : images) {
        new ImageWidget(*image, panelWidget);
    }
    setWidgetResizable(false); // the panel keeps its own size
    setWidget(panelWidget);    // in place of the client made for Qt controls
}

QWidget *FormWindow::WidgetOf(const Control &control) const {
    auto *widget = dynamic_cast<QWidget *>(control.Peer());
    return widget != nullptr && widget->window() == this ? widget : nullptr;
}

void FormWindow::FollowForm() {
    followsForm_ = true;
    FormChanged();
}

void FormWindow::FormChanged() {
    setWindowTitle(QString::fromStdString(form_.caption_));
    if (followsForm_ && form_.visible_ != isVisible()) {
        setVisible(form_.visible_);
    }
}

void FormWindow::setVisible(bool visible) {
    if (visible && !placed_) {
        placed_ = true;
        Place();
    }
    QScrollArea::setVisible(visible);
    form_.visible_ = visible;
    if (visible) {
        App().Frames().Watch(*this);
    }
}

void FormWindow::Place() {
    if (form_.color_ != Form::kDefaultColor) { // behind the client, and beside a smaller one
        QPalette pal = viewport()->palette();
        pal.setColor(QPalette::Window, QColor::fromRgb(static_cast<QRgb>(form_.color_)));
        viewport()->setPalette(pal);
        viewport()->setBackgroundRole(QPalette::Window);
        viewport()->setAutoFillBackground(true);
    }
    // The form's corner is the window's outer corner, whatever frame the window manager gives
    // it: for a window not yet shown QWidget::move records a frame position, which Qt hands to
    // the window system when it shows the window (on X11: win_gravity NorthWest, so the window
    // manager puts the frame's corner there; without one the client area stands there).
    move(form_.left_, form_.top_);
    if (form_.client_.width > 0 && form_.client_.height > 0) {
        SizeClient({form_.client_.width, form_.client_.height});
        return;
    }
    const std::optional<QMargins> frame = App().Frames().Frame(devicePixelRatioF());
    outerSizePending_ = !frame.has_value();
    SizeClient(OuterSize().shrunkBy(frame.value_or(QMargins())));
}

void FormWindow::SizeClient(QSize size) {
    if (keepsSize_) {
        setMinimumSize(size);
    }
    resize(size);
}

void FormWindow::moveEvent(QMoveEvent *event) {
    QScrollArea::moveEvent(event);
    // A window manager that did not tell its frame in time has framed the window now: the outer
    // size still holds.
    const QMargins frame = FrameOf(*this);
    if (outerSizePending_ && !frame.isNull()) {
        outerSizePending_ = false;
        SizeClient(OuterSize().shrunkBy(frame));
    }
}

void FormWindow::closeEvent(QCloseEvent *event) {
    if (App().MainForm() == &form_) {
        // Closing the main window ends the program once no handler runs any more; the window
        // itself stays until then.
        event->ignore();
        App().Terminate();
        return;
    }
    event->accept();
}

void FormWindow::resizeEvent(QResizeEvent *event) {
    QScrollArea::resizeEvent(event);
    form_.client_ = {viewport()->width(), viewport()->height()};
}

void FormWindow::changeEvent(QEvent *event) {
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && App().MainForm() == &form_) {
        App().MainWindowMinimised(isMinimized());
    }
}

PanelWidget::PanelWidget(tk::Panel &panel, QWidget *parent) : QFrame(parent), panel_(panel) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(tk::Panel::kBevelWidth);
    resize(panel.Width(), panel.Height());
    setVisible(panel.Visible());
    panel.AttachPeer(this);
}

PanelWidget::~PanelWidget() { panel_.AttachPeer(nullptr); }

ImageWidget::ImageWidget(Image &image, QWidget *parent) : QWidget(parent), image_(image) {
    setGeometry(image.Left(), image.Top(), image.Width(), image.Height());
    setVisible(image.Visible());
    image.AttachPeer(this);
}

ImageWidget::~ImageWidget() { image_.AttachPeer(nullptr); }

void ImageWidget::RepaintControl() {
    // A curve of the mesh touches a part of the picture; the rest is on the screen already.
    Bitmap &bitmap = image_.GetPicture().GetBitmap();
    const Bitmap::RowSpan changed = bitmap.TakeChangedRows();
    if (!changed.Empty()) {
        repaint(0, changed.first, bitmap.Width(), changed.last - changed.first + 1);
    }
}

// Straight from the bitmap's memory, band by band: each band of rows is converted into a
// band-sized RGB32 image (the window's own format, so that drawing it is a plain copy), and only
// the bands the paint event asks for are drawn. A pixel's bytes blue, green, red are the first
// three bytes of a little-endian RGB32 pixel, so one four-byte load and the opaque alpha convert
// it; Qt's own conversion from BGR888 takes about three times as long, a third of a millisecond
// of every gesture frame.
void ImageWidget::paintEvent(QPaintEvent *event) {
    constexpr int kBandRows = 32;
    const Bitmap &bitmap = image_.GetPicture().GetBitmap();
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0) {
        return;
    }
    const QRect area = event->rect() & QRect(0, 0, bitmap.Width(), bitmap.Height());
    if (area.isEmpty()) {
        return;
    }
    QImage band(area.width(), kBandRows, QImage::Format_RGB32);
    QPainter painter(this);
    for (int top = area.top(); top <= area.bottom(); top += kBandRows) {
        const int rows = std::min(kBandRows, area.bottom() + 1 - top);
        for (int row = 0; row < rows; ++row) {
            const std::uint8_t *from = bitmap.ConstScanLine(top + row) + 3 * area.left();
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
