#include "form_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWindow>
#include <algorithm>

#include "accessible_roles.h"
#include "application.h"

namespace tk {

namespace {

// Shows a Panel: a frame with a raised bevel one pixel wide. Q_OBJECT here and in ImageWidget
// gives each a class name of its own, so that Qt asks FormAccessible before its own factory
// answers for the base class.
class PanelWidget : public QFrame {
    Q_OBJECT
  public:
    explicit PanelWidget(QWidget *parent) : QFrame(parent) {
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        setLineWidth(tk::Panel::kBevelWidth);
    }
};

// Shows an Image: paints the picture's bitmap at the top-left corner straight from the
// bitmap's memory (no copy of the whole picture). The bitmap's rows are wrapped band by band as
// QImages (rows are padded to four bytes, which QImage accepts as they are); each band is
// converted to the window's format on its own, so a repaint needs only a band-sized buffer and
// no worker threads, and only the bands the paint event asks for are drawn.
class ImageWidget : public QWidget {
    Q_OBJECT
  public:
    ImageWidget(Image &image, QWidget *parent) : QWidget(parent), image_(image) {}

  protected:
    void paintEvent(QPaintEvent *event) override {
        Picture &picture = image_.GetPicture();
        if (!picture.HasBitmap()) {
            return;
        }
        const Bitmap &bitmap = picture.GetBitmap();
        if (bitmap.GetPixelFormat() != PixelFormat::Bits24 || bitmap.Width() <= 0 ||
            bitmap.Height() <= 0) {
            return;
        }
        const QRect area = event->rect() & QRect(0, 0, bitmap.Width(), bitmap.Height());
        QPainter painter(this);
        for (int top = area.top(); top <= area.bottom(); top += kBandRows) {
            const int rows = std::min(kBandRows, area.bottom() + 1 - top);
            const QImage band(bitmap.ConstScanLine(top), bitmap.Width(), rows,
                              static_cast<qsizetype>(bitmap.BytesPerLine()), QImage::Format_BGR888);
            painter.drawImage(QPoint(area.left(), top), band,
                              QRect(area.left(), 0, area.width(), rows));
        }
    }

  private:
    static constexpr int kBandRows = 32;
    Image &image_;
};

QMargins FrameOf(const QWidget &w) {
    const QRect frame = w.frameGeometry();
    const QRect inner = w.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

} // namespace

FormWindow::FormWindow(Form &form) : form_(form), client_(new QWidget) {
    QAccessible::installFactory(FormAccessible); // once: Qt keeps a factory only once
    setObjectName(QString::fromStdString(form.Name()));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus); // the focus goes round the controls only
    setWidgetResizable(true);
    setWidget(client_);
    client_->setObjectName(QString::fromStdString(form.Name() + "Client"));

    // Widgets for the form's own controls, parents before children.
    for (const auto &control : form.Controls()) {
        QWidget *parent = control->Parent() ? widgets_.at(control->Parent()) : client_;
        QWidget *widget = nullptr;
        if (auto *image = dynamic_cast<Image *>(control.get())) {
            widget = new ImageWidget(*image, parent);
        } else if (dynamic_cast<tk::Panel *>(control.get())) {
            widget = new PanelWidget(parent);
        } else {
            widget = new QWidget(parent);
        }
        widget->setObjectName(QString::fromStdString(control->Name()));
        widgets_[control.get()] = widget;
    }
    form.AttachPeer(this);
    setWindowTitle(QString::fromStdString(form.Caption()));
    ApplyPosition();
    if (form.ClientWidth() > 0 && form.ClientHeight() > 0) {
        resize(form.ClientWidth(), form.ClientHeight());
    } else {
        outerSizeWanted_ = true;
        ApplyOuterSize();
    }
    ApplyColor();
    LayoutControls();
}

FormWindow::~FormWindow() { form_.AttachPeer(nullptr); }

QWidget *FormWindow::WidgetOf(const Control &control) const {
    const auto it = widgets_.find(&control);
    return it == widgets_.end() ? nullptr : it->second;
}

const Control *FormWindow::ControlOf(const QWidget &widget) const {
    const auto it = std::find_if(widgets_.begin(), widgets_.end(),
                                 [&widget](const auto &kv) { return kv.second == &widget; });
    return it == widgets_.end() ? nullptr : it->first;
}

void FormWindow::CreationEnded() {
    creationEnded_ = true;
    // Windows shown during the creation (the view, inside the panel's) may tell the frame where
    // the window manager did not before (fluxbox): the window then appears at its final client
    // size instead of being resized once it is framed.
    if (outerSizeWanted_ && !isVisible()) {
        ApplyOuterSize();
    }
}

void FormWindow::FormChanged(FormProperty property) {
    switch (property) {
    case FormProperty::Caption:
        setWindowTitle(QString::fromStdString(form_.Caption()));
        break;
    case FormProperty::Position:
        ApplyPosition();
        break;
    case FormProperty::OuterSize:
        outerSizeWanted_ = true;
        ApplyOuterSize();
        break;
    case FormProperty::ClientSize:
        outerSizeWanted_ = false;
        resize(form_.ClientWidth(), form_.ClientHeight());
        break;
    case FormProperty::Visible:
        if (creationEnded_) {
            setVisible(form_.Visible());
        }
        break;
    case FormProperty::Color:
        ApplyColor();
        break;
    }
}

void FormWindow::ControlChanged(Control &) { LayoutControls(); }

void FormWindow::RepaintControl(Control &control) {
    QWidget *widget = WidgetOf(control);
    if (widget == nullptr) {
        return;
    }
    // An image whose picture is a bitmap repaints the rows written since its last repaint (a
    // curve of the mesh touches a part of the picture; the rest is on the screen already).
    // Anything else the window system covers or uncovers has paint events of its own.
    if (auto *image = dynamic_cast<Image *>(&control);
        image != nullptr && image->GetPicture().HasBitmap()) {
        Bitmap &bitmap = image->GetPicture().GetBitmap();
        const Bitmap::RowSpan changed = bitmap.TakeChangedRows();
        if (!changed.Empty()) {
            widget->repaint(0, changed.first, bitmap.Width(), changed.last - changed.first + 1);
        }
        return;
    }
    widget->repaint();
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
    form_.PeerVisibility(false);
}

void FormWindow::resizeEvent(QResizeEvent *event) {
    QScrollArea::resizeEvent(event);
    form_.PeerResized(viewport()->width(), viewport()->height());
    LayoutControls();
}

void FormWindow::moveEvent(QMoveEvent *event) {
    QScrollArea::moveEvent(event);
    // The window manager decorates a window only once it is shown: keep the outer size.
    const QMargins frame = FrameOf(*this);
    if (outerSizeWanted_ && frame != lastFrame_) {
        ApplyOuterSize();
    }
    const QPoint outer = frameGeometry().topLeft();
    form_.PeerMoved(outer.x(), outer.y());
}

void FormWindow::changeEvent(QEvent *event) {
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && App().MainForm() == &form_) {
        App().MainWindowMinimised(isMinimized());
    }
}

void FormWindow::showEvent(QShowEvent *event) {
    QScrollArea::showEvent(event);
    form_.PeerVisibility(true);
}

void FormWindow::ApplyPosition() {
    // The form's position is that of the window's outer corner, whatever frame the window
    // manager gives it. For a window not shown, QWidget::move records a frame position, which
    // Qt hands to the window system when it shows the window (on X11: win_gravity NorthWest, so
    // the window manager puts the frame's corner there; without one the client area stands
    // there). For a shown window, move() would turn it into a client position with the frame Qt
    // knows at that moment, none until the window manager has decorated the window: the frame
    // position goes to the window system as it is instead.
    const QPoint corner(form_.Left(), form_.Top());
    if (isVisible()) {
        windowHandle()->setFramePosition(corner);
    } else {
        move(corner);
    }
}

void FormWindow::ApplyOuterSize() {
    // Before the window is shown, the window manager may tell the frame it will draw.
    std::optional<QMargins> frame;
    if (!isVisible()) {
        frame = App().Frames().Frame(devicePixelRatioF());
    }
    lastFrame_ = frame.value_or(FrameOf(*this));
    const int w = form_.Width() - lastFrame_.left() - lastFrame_.right();
    const int h = form_.Height() - lastFrame_.top() - lastFrame_.bottom();
    if (w > 0 && h > 0) {
        resize(w, h);
    }
}

void FormWindow::ApplyColor() {
    QPalette pal = client_->palette();
    if (form_.Color() != Form::kDefaultColor) {
        pal.setColor(QPalette::Window, QColor::fromRgb(static_cast<QRgb>(form_.Color())));
    }
    client_->setPalette(pal);
    client_->setAutoFillBackground(true);
}

QRect FormWindow::AlignedRect(const Control &control) const {
    if (control.GetAlign() == Align::Client) {
        if (const Control *parent = control.Parent()) {
            const QWidget *pw = WidgetOf(*parent);
            const int bevel = dynamic_cast<const tk::Panel *>(parent) ? tk::Panel::kBevelWidth : 0;
            return pw ? pw->rect().adjusted(bevel, bevel, -bevel, -bevel) : QRect();
        }
        return QRect(QPoint(0, 0), viewport()->size());
    }
    return {control.Left(), control.Top(), control.Width(), control.Height()};
}

void FormWindow::LayoutControls() {
    // Parents come before their children in the form's list, so one pass places everything.
    for (const auto &control : form_.Controls()) {
        QWidget *widget = WidgetOf(*control);
        widget->setGeometry(AlignedRect(*control));
        widget->setVisible(control->Visible());
    }
    UpdateScrollRange();
}

void FormWindow::UpdateScrollRange() {
    // The client area scrolls when the window is smaller than the controls that keep their
    // own size; controls aligned to the client follow it and never need scrolling.
    QRect extent;
    for (QObject *child : client_->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || widget->isHidden()) {
            continue;
        }
        const auto owner = std::find_if(widgets_.begin(), widgets_.end(),
                                        [widget](const auto &kv) { return kv.second == widget; });
        if (owner != widgets_.end() && owner->first->GetAlign() == Align::Client) {
            continue;
        }
        extent |= widget->geometry();
    }
    client_->setMinimumSize(extent.isNull() ? QSize(0, 0)
                                            : QSize(extent.right() + 1, extent.bottom() + 1));
}

} // namespace tk

#include "form_window.moc"
