/*
 * Turns mouse drags, wheel notches and keys in the view into a moving eye and redraws the surface
 * for it. An input event passes through eventFilter to BeginStep, which brings eye_ in line with
 * the panel's texts, and then to Step, which queues the new eye and starts a timer. When the timer
 * fires, DrawPending draws into a second, off-screen view and copies the finished picture into the
 * shown one, then writes the eye back to the panel. While a Start run is active, startRuns_ keeps
 * both gestures and frames out.
 */
#include "ViewGestures.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcut>
#include <QWheelEvent>
#include <cstring>

#include "PictureCommands.h"
#include "Sweep.h"
#include "application.h"
#include "fault.h"
#include "form_window.h"

namespace {

constexpr int kNotchAngle = 120; // eighths of a degree in one wheel notch
constexpr double kKeyTurn = 1.0;
constexpr double kShiftKeyTurn = 10.0;

// Compared as typed, not as numbers: changing "30" to "30.0" counts as a new eye and makes
// BeginStep read the texts again.
std::array<std::string, 3> EyeTextsOf(const TParameterTexts &texts) {
    return {texts[static_cast<std::size_t>(TParameter::EditAlfa)],
            texts[static_cast<std::size_t>(TParameter::EditBeta)],
            texts[static_cast<std::size_t>(TParameter::EditD)]};
}

} // namespace

TViewGestures::TViewGestures(TControl_Panel &panel, TDraw3D &view)
    : QObject(&tk::App().WindowOf(view)), panel_(panel), view_(view) {
    PrepareView(offscreen_);
    // The shown picture's lines, kept for saving it as SVG or PDF.
    view_.Segments = std::make_unique<TSegmentRecord>();
    // ShowOffscreenPicture copies the contents of one record into the other, so both views need
    // one.
    offscreen_.Segments = std::make_unique<TSegmentRecord>();
    // With interval 0 the timer fires from the event loop, not inside Step, so input already
    // waiting can move the eye further before a frame is drawn.
    frameTimer_.setSingleShot(true);
    frameTimer_.setInterval(0);
    connect(&frameTimer_, &QTimer::timeout, this, [this] { DrawPending(); });

    // A Start run draws into the shown view and reads the shared limits: no frame meanwhile.
    // The button outlives this object when the view's window goes first: then Start runs alone.
    std::function<void()> start = panel_.Start_Button->OnClick;
    // The wrapper keeps a copy of the handler found here, so Start's own handler must be set
    // before this object is built; one assigned later would replace the wrapper and its count.
    // startRuns_ is a count because a Start can begin during another: 1, 2, 1, 0 keeps frames out
    // until the outer run ends.
    panel_.Start_Button->OnClick = [self = QPointer<TViewGestures>(this), start] {
        if (self.isNull()) {
            start();
            return;
        }
        ++self->startRuns_;
        self->queue_.Clear();
        self->dragging_ = false;
        try {
            start();
        } catch (...) {
            // The run handles messages between curves, so this object may be gone by now. The
            // count must also drop after a fault, or BeginStep would refuse every later gesture.
            if (!self.isNull()) {
                --self->startRuns_;
            }
            throw;
        }
        if (!self.isNull()) {
            --self->startRuns_;
        }
    };

    tk::FormWindow &viewWindow = tk::App().WindowOf(view_);
    tk::FormWindow &panelWindow = tk::App().WindowOf(panel_);
    viewWindow_ = &viewWindow;
    image_ = viewWindow.WidgetOf(*view_.Image);
    viewWindow.installEventFilter(this);
    if (image_ != nullptr) {
        image_->installEventFilter(this);
    }
    for (QWidget *window :
         {static_cast<QWidget *>(&viewWindow), static_cast<QWidget *>(&panelWindow)}) {
        // A QShortcut works by default only while its parent's window is active, hence one for
        // each window.
        auto *save = new QShortcut(QKeySequence::Save, window);
        connect(save, &QShortcut::activated, this, [this] { Save(); });
    }
    // In the view only: in a field of the panel Ctrl+C copies the field's text.
    auto *copy = new QShortcut(QKeySequence::Copy, &viewWindow);
    connect(copy, &QShortcut::activated, this, [this] { Copy(); });
}

TParameterTexts TViewGestures::PanelTexts() const {
    TParameterTexts texts;
    for (int i = 0; i < kParameterCount; ++i) {
        texts[static_cast<std::size_t>(i)] =
            panel_.EditOf(static_cast<TParameter>(i))->text().toStdString();
    }
    return texts;
}

// True when eye_ may be moved: no Start is running, the texts pass the check, and eye_ stands for
// the eye texts in the panel. If 45 was typed into EditAlfa since the last step, the next turn
// starts from 45.
bool TViewGestures::BeginStep() {
    if (startRuns_ > 0) {
        return false;
    }
    const TParameterTexts texts = PanelTexts();
    try {
        CheckParameterTexts(texts);
    } catch (const TInvalidNumber &invalid) {
        // As Start reports it; the gesture ends here, so the message comes once.
        dragging_ = false;
        queue_.Clear();
        tk::Edit *edit = panel_.EditOf(invalid.Field());
        tk::App().WindowOf(panel_).activateWindow();
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        tk::App().ShowError(invalid.what());
        return false;
    }
    // Texts typed since the last step are the new eye; texts the gesture left are not read
    // again, so that its own eye goes on past a frame that faulted.
    if (EyeTextsOf(texts) != eyeTexts_) {
        const std::optional<TEye> eye = EyeOfTexts(texts);
        if (!eye) {
            return false; // beyond the range: Start reports it
        }
        eye_ = *eye;
        eyeTexts_ = EyeTextsOf(texts);
    }
    return true;
}

// eye_ moves at once, before anything is drawn, so steps add up: three Right presses ahead of one
// frame each turn the result of the one before.
void TViewGestures::Step(const TEye &eye) {
    eye_ = eye;
    if (queue_.Post(eye_)) {
        frameTimer_.start();
    }
}

void TViewGestures::DrawPending() {
    const std::optional<TEye> eye = queue_.Take();
    if (!eye || startRuns_ > 0) {
        return;
    }
    TParameterTexts texts = PanelTexts();
    // The eye goes into a local copy of the texts, and the panel's edits change only after the
    // drawing succeeded.
    WriteEyeTexts(*eye, texts);
    try {
        CheckParameterTexts(texts);
        // The empty callback means no messages are handled between curves. A fault leaves an
        // unfinished picture in the off-screen view only.
        RunDrawing(texts, offscreen_, {});
    } catch (const std::exception &) {
        return; // a fault (or a field made invalid meanwhile): the last good frame stays
    }
    ShowOffscreenPicture();
    for (const TParameter field : {TParameter::EditAlfa, TParameter::EditBeta, TParameter::EditD}) {
        panel_.EditOf(field)->setText(
            QString::fromStdString(texts[static_cast<std::size_t>(field)]));
    }
    // Marks the texts just written as the gesture's own, so BeginStep does not read eye_ back from
    // its formatted form.
    eyeTexts_ = EyeTextsOf(texts);
    ++framesShown_;
}

void TViewGestures::ShowOffscreenPicture() {
    tk::Bitmap &shown = view_.Image->GetPicture().GetBitmap();
    const tk::Bitmap &drawn = offscreen_.Image->GetPicture().GetBitmap();
    // The copy uses the shown bitmap's row length for both, so size and format must agree. On a
    // mismatch the shown picture and its segments both stay as they were.
    if (shown.Width() != drawn.Width() || shown.Height() != drawn.Height() ||
        shown.GetPixelFormat() != drawn.GetPixelFormat()) {
        return;
    }
    for (int row = 0; row < shown.Height(); ++row) {
        std::memcpy(shown.ScanLine(row), drawn.ConstScanLine(row), shown.BytesPerLine());
    }
    *view_.Segments = *offscreen_.Segments;
    view_.Image->Repaint(); // every row changed: one repaint of the whole picture
}

// Returns true for a key it knows even when BeginStep refuses the step, so eventFilter consumes
// that key either way.
bool TViewGestures::KeyPressed(int key, bool shift) {
    const double turn = shift ? kShiftKeyTurn : kKeyTurn;
    switch (key) {
    case Qt::Key_Left:
        if (BeginStep()) {
            Step(Turned(eye_, -turn, 0.0));
        }
        return true;
    case Qt::Key_Right:
        if (BeginStep()) {
            Step(Turned(eye_, turn, 0.0));
        }
        return true;
    case Qt::Key_Up:
        if (BeginStep()) {
            Step(Turned(eye_, 0.0, turn));
        }
        return true;
    case Qt::Key_Down:
        if (BeginStep()) {
            Step(Turned(eye_, 0.0, -turn));
        }
        return true;
    case Qt::Key_Plus:
    // On many keyboards plus is Shift and equals, so the unshifted key works too.
    case Qt::Key_Equal:
        if (BeginStep()) {
            Step(MovedCloser(eye_, 1));
        }
        return true;
    case Qt::Key_Minus:
        if (BeginStep()) {
            Step(MovedCloser(eye_, -1));
        }
        return true;
    case Qt::Key_Home:
        if (BeginStep()) {
            Step(HomeEye());
        }
        return true;
    default:
        return false;
    }
}

// Watches both the view's window and its image: mouse, wheel and menu events count on the image
// only, key presses on either. Returning true keeps the event from the widget.
bool TViewGestures::eventFilter(QObject *watched, QEvent *event) {
    const bool onImage = watched == image_;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!onImage || mouse->button() != Qt::LeftButton) {
            return false;
        }
        dragging_ = BeginStep();
        dragFrom_ = mouse->position().toPoint();
        return true;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!onImage || !dragging_ || !(mouse->buttons() & Qt::LeftButton)) {
            return false;
        }
        const QPoint at = mouse->position().toPoint();
        const QPoint moved = at - dragFrom_;
        // Each move counts from the previous one: a press at (10, 10) and moves to (13, 10) and
        // (18, 12) give (3, 0) and (5, 2).
        dragFrom_ = at;
        if (startRuns_ == 0 && !moved.isNull()) {
            Step(Dragged(eye_, moved.x(), moved.y()));
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (onImage && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            dragging_ = false;
        }
        return false;
    case QEvent::Wheel: {
        if (!onImage) {
            return false;
        }
        // Fine-grained wheels send parts of a notch, which add up here: 50, 50 and 50 give no
        // notch, none, then one with 30 left over. Division truncates towards zero, so -150 gives
        // -1 and leaves -30. Whole notches are used up even when BeginStep refuses, so they do not
        // come back later.
        wheelAngle_ += static_cast<QWheelEvent *>(event)->angleDelta().y();
        const int notches = wheelAngle_ / kNotchAngle;
        wheelAngle_ -= notches * kNotchAngle;
        if (notches != 0 && BeginStep()) {
            Step(MovedCloser(eye_, notches)); // away from the user: towards the surface
        }
        return true;
    }
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        return KeyPressed(key->key(), (key->modifiers() & Qt::ShiftModifier) != 0);
    }
    case QEvent::ContextMenu:
        if (!onImage) {
            return false;
        }
        ShowMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    default:
        return false;
    }
}

void TViewGestures::ShowMenu(const QPoint &globalPos) {
    QMenu menu;
    menu.setObjectName(QStringLiteral("PictureMenu"));
    menu.addAction(QStringLiteral("Save Picture As\u2026"), this, [this] { Save(); });
    menu.addAction(QStringLiteral("Copy Picture"), this, [this] { Copy(); });
    // exec returns only once the menu is closed, so the menu can live on the stack.
    menu.exec(globalPos);
}

void TViewGestures::Save() {
    SavePictureAs(viewWindow_, view_.Image->GetPicture().GetBitmap(), view_.Segments.get());
}

void TViewGestures::Copy() { CopyPicture(view_.Image->GetPicture().GetBitmap()); }

// The view's window is the parent of the new object and deletes it, so the caller must not.
TViewGestures *InstallViewGestures(TControl_Panel &panel, TDraw3D &view) {
    return new TViewGestures(panel, view);
}
