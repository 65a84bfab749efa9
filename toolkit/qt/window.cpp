#include "window.h"

#include <QCloseEvent>

#include "application.h"

namespace tk {

Window::Window(const char *name) {
    setObjectName(QString::fromLatin1(name));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus); // the focus goes round the controls only
    auto *client = new QWidget;
    client->setAutoFillBackground(true);
    setWidgetResizable(true);
    setWidget(client);
}

void Window::setVisible(bool visible) {
    if (visible && !placed_ && outerSize_) {
        placed_ = true;
        const std::optional<QMargins> frame = App().Frames().Frame(devicePixelRatioF());
        outerSizePending_ = !frame.has_value();
        SizeClient(outerSize_->shrunkBy(frame.value_or(QMargins())));
    }
    QScrollArea::setVisible(visible);
    if (visible) {
        App().Frames().Watch(*this);
    }
}

void Window::SizeClient(QSize size) {
    if (keepsSize_) {
        setMinimumSize(size);
    }
    resize(size);
}

void Window::moveEvent(QMoveEvent *event) {
    QScrollArea::moveEvent(event);
    // A window manager that did not tell its frame in time has framed the window now: the outer
    // size still holds.
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    if (outerSizePending_ && !frame.isNull()) {
        outerSizePending_ = false;
        SizeClient(outerSize_->shrunkBy(frame));
    }
}

void Window::closeEvent(QCloseEvent *event) {
    if (App().MainWindow() == this) {
        // Closing the main window ends the program once no handler runs any more; the window
        // itself stays until then.
        event->ignore();
        App().Terminate();
        return;
    }
    event->accept();
}

void Window::changeEvent(QEvent *event) {
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && App().MainWindow() == this) {
        App().MainWindowMinimised(isMinimized());
    }
}

} // namespace tk
