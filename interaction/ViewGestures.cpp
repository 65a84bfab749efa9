#include "ViewGestures.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>
#include <QWheelEvent>
#include <utility>

#include "DrawableEye.h"
#include "Frame.h"
#include "FunctionDialog.h"
#include "PictureCommands.h"
#include "ScreenReader.h"
#include "application.h"
#include "fault.h"
#include "image_window.h"

namespace {

constexpr int kNotchAngle = 120;           // eighths of a degree in one wheel notch
constexpr double kShiftKeyTurn = 10.0;     // degrees a Shift+arrow turns; an arrow alone turns 1
constexpr int kPanKeyParts = 10;           // Ctrl+arrow moves the picture by a tenth of it
constexpr int kWheelBurstMs = 500;         // notches closer than this are one step of the history
constexpr double kCentre = 0.5;            // + and - zoom about the picture's centre
constexpr int kHiddenLinesKey = Qt::Key_H; // switches hidden lines on and off

// The keys of the view and the step each takes: degrees turned to the right and upwards, or
// notches in (zoom, or with Ctrl towards the surface); Ctrl+arrows move the picture that way.
struct TKeyStep {
    int key;
    double right;
    double up;
    int notches;
};

constexpr TKeyStep kKeySteps[] = {
    {Qt::Key_Left,  -1.0, 0.0,  0 },
    {Qt::Key_Right, 1.0,  0.0,  0 },
    {Qt::Key_Up,    0.0,  1.0,  0 },
    {Qt::Key_Down,  0.0,  -1.0, 0 },
    {Qt::Key_Plus,  0.0,  0.0,  1 },
    {Qt::Key_Equal, 0.0,  0.0,  1 }, // + without Shift on most keyboards
    {Qt::Key_Minus, 0.0,  0.0,  -1},
};

// A field written by a gesture shows the start of its text, however long.
void WriteField(tk::Edit &edit, const std::string &text) {
    const QString qtext = QString::fromStdString(text);
    if (edit.text() != qtext) {
        edit.setText(qtext);
    }
    edit.setCursorPosition(0);
}

} // namespace

TViewGestures::TViewGestures(TControl_Panel &panel, TDraw3D &view)
    : QObject(&panel.ViewWindow()), panel_(panel), view_(view), viewWindow_(&panel.ViewWindow()),
      image_(&viewWindow_->Picture()), history_(panel.FieldTexts()), runsSeen_(panel.RunsEnded()) {
    PrepareView(offscreen_);
    // The shown picture's lines, kept for saving it as SVG or PDF.
    view_.Segments = std::make_unique<TSegmentRecord>();
    offscreen_.Segments = std::make_unique<TSegmentRecord>();
    frameTimer_.setSingleShot(true);
    frameTimer_.setInterval(0);
    connect(&frameTimer_, &QTimer::timeout, this, [this] { DrawPending(); });

    viewWindow_->installEventFilter(this);
    image_->installEventFilter(this);
    for (QWidget *window : {static_cast<QWidget *>(viewWindow_), static_cast<QWidget *>(&panel)}) {
        auto *save = new QShortcut(QKeySequence::Save, window);
        connect(save, &QShortcut::activated, this, [this] { Save(); });
        // What Exit does: the program ends at once with exit code 0.
        auto *quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), window);
        connect(quit, &QShortcut::activated, this, [this] { panel_.Exit(panel_.Exit_Button); });
    }
    // In the view only: in a field of the panel Ctrl+C copies the field's text.
    auto *copy = new QShortcut(QKeySequence::Copy, viewWindow_);
    connect(copy, &QShortcut::activated, this, [this] { Copy(); });
    // In the view only: in a field Ctrl+Z undoes typing.
    auto *undo = new QShortcut(QKeySequence::Undo, viewWindow_);
    connect(undo, &QShortcut::activated, this, [this] { UndoRedo(false); });
    // Ctrl+Shift+Z everywhere, and the platform's own keys (Ctrl+Y) besides, each once: a key
    // bound twice would be ambiguous and do nothing.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    if (!redoKeys.contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z))) {
        redoKeys.prepend(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    }
    auto *redo = new QShortcut(viewWindow_);
    redo->setKeys(redoKeys);
    connect(redo, &QShortcut::activated, this, [this] { UndoRedo(true); });
    auto *function = new QShortcut(kFunctionShortcut, viewWindow_);
    connect(function, &QShortcut::activated, this, [this] { ChooseFunction(panel_); });
}

bool TViewGestures::Idle() {
    if (panel_.Running()) {
        return false;
    }
    if (runsSeen_ != panel_.RunsEnded()) {
        runsSeen_ = panel_.RunsEnded();
        queue_.Clear();
        eye_.Forget();
        dragging_ = DragKind::None;
    }
    return true;
}

std::optional<TEye> TViewGestures::BeginStep(TEyeAxes moved) {
    if (!Idle()) {
        return std::nullopt;
    }
    const TParameterTexts texts = panel_.FieldTexts();
    try {
        CheckParameterTexts(texts);
    } catch (const TInvalidNumber &invalid) {
        // As Start reports it; the gesture ends here, so the message comes once.
        dragging_ = DragKind::None;
        queue_.Clear();
        eye_.Dropped();
        tk::Edit *edit = panel_.EditOf(invalid.Field());
        panel_.show(); // the field must be reachable to be mended
        panel_.activateWindow();
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        tk::App().ShowError(invalid.what(), edit);
        return std::nullopt;
    }
    return eye_.From(texts, moved); // nullopt beyond a double's range: Start reports it
}

void TViewGestures::BeginGesture() {
    wheelBurst_ = false;
    if (Idle()) {
        history_.Begin(panel_.FieldTexts());
    }
}

TParameterTexts TViewGestures::BaseTexts() const {
    return queue_.Waiting() ? queue_.Waiting()->texts : panel_.FieldTexts();
}

void TViewGestures::Post(const TFrame &frame) {
    lastAsked_ = frame.texts;
    if (queue_.Post(frame)) {
        frameTimer_.start();
    }
}

void TViewGestures::Step(const TEye &from, const TEye &eye) {
    // An eye whose projection faults is drawn at the nearest that does not, the way it went.
    const TEye drawn = DrawableEye(eye, from);
    eye_.Asked(drawn);
    ++stepsTaken_;
    lastStep_ = drawn;
    TParameterTexts texts = BaseTexts();
    WriteEyeTexts(drawn, texts);
    Post({texts, true});
}

void TViewGestures::StepWindow(const std::optional<TWindowTexts> &window) {
    if (!window) {
        return; // a limit not a number, or at the zoom's end: nothing changes
    }
    ++stepsTaken_;
    TParameterTexts texts = BaseTexts();
    WriteWindowTexts(*window, texts);
    Post({texts, true});
}

TPictureSize TViewGestures::PictureSize() const {
    const QSize client = viewWindow_->viewport()->size();
    return {view_.Image.Width(), view_.Image.Height(), client.width(), client.height()};
}

void TViewGestures::Zoom(double fx, double fy, int notches) {
    if (BeginStep({})) {
        StepWindow(Zoomed(WindowTextsOf(BaseTexts()), fx, fy, notches, PictureSize()));
    }
}

void TViewGestures::Pan(int dx, int dy) {
    if (BeginStep({})) {
        StepWindow(Panned(WindowTextsOf(BaseTexts()), dx, dy, PictureSize()));
    }
}

void TViewGestures::ResetView() {
    BeginGesture();
    if (const std::optional<TEye> from = BeginStep({true, true, true})) {
        TParameterTexts texts = BaseTexts();
        WriteWindowTexts(WindowTextsOf(kDefaultParameterTexts), texts);
        Post({texts, true});
        Step(*from, HomeEye());
    }
}

void TViewGestures::UndoRedo(bool redo) {
    if (!Idle()) {
        return;
    }
    wheelBurst_ = false;
    const TParameterTexts shown = panel_.FieldTexts();
    const std::optional<TParameterTexts> texts = redo ? history_.Redo(shown) : history_.Undo(shown);
    if (!texts) {
        return;
    }
    // The fields go back at once; the picture follows with the frame.
    for (const TField &row : kFields) {
        WriteField(*panel_.EditOf(row.field), (*texts)[row.field]);
    }
    eye_.Forget();
    queue_.Clear();
    Post({*texts, false});
}

void TViewGestures::ShowPanel() {
    panel_.showNormal();
    panel_.raise();
    panel_.activateWindow();
}

void TViewGestures::DrawPending() {
    if (!Idle()) {
        queue_.Clear();
        return;
    }
    const std::optional<TFrame> frame = queue_.Take();
    if (!frame) {
        return;
    }
    const TParameterTexts &texts = frame->texts;
    bool drawn = false;
    try {
        drawn = !DrawFrame(texts, panel_.Surface(), panel_.DrawingOptions(), offscreen_);
    } catch (const std::exception &) {
    }
    if (!drawn) {
        eye_.Dropped(); // a fault (or a field made invalid meanwhile): the last good frame stays
        return;
    }
    ShowOffscreenPicture();
    DescribeFinishedPicture(*image_, texts, panel_.Surface().Typed(), panel_.DrawingOptions());
    const TParameterTexts shown = panel_.FieldTexts();
    for (const TField &row : kFields) {
        if (shown[row.field] != texts[row.field]) {
            WriteField(*panel_.EditOf(row.field), texts[row.field]);
        }
    }
    eye_.Shown(texts);
    if (frame->record) {
        history_.Shown(texts);
    }
    ++framesShown_;
}

void TViewGestures::ShowOffscreenPicture() {
    // The frame and its lines change places with the shown ones, no copy: the next frame clears
    // what it draws into. Both views are prepared alike (PrepareView), so the bitmaps have one
    // size and format.
    std::swap(view_.Image, offscreen_.Image);
    std::swap(view_.Segments, offscreen_.Segments);
    view_.RepaintImage(); // every row changed: one repaint of the whole picture
}

bool TViewGestures::KeyPressed(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Home) {
        ResetView();
        return true;
    }
    if (key == kHiddenLinesKey && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier) {
        ToggleHiddenLines();
        return true;
    }
    const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
    for (const TKeyStep &step : kKeySteps) {
        if (step.key != key) {
            continue;
        }
        BeginGesture();
        if (step.notches != 0 && !ctrl) {
            Zoom(kCentre, kCentre, step.notches);
            return true;
        }
        if (step.notches == 0 && ctrl) {
            // The picture moves the way the arrow points: right and down in pixels.
            const TPictureSize size = PictureSize();
            Pan(static_cast<int>(step.right) * size.width / kPanKeyParts,
                -static_cast<int>(step.up) * size.height / kPanKeyParts);
            return true;
        }
        const double turn = (modifiers & Qt::ShiftModifier) != 0 ? kShiftKeyTurn : 1.0;
        const TEyeAxes moved{step.right != 0.0, step.up != 0.0, step.notches != 0};
        if (const std::optional<TEye> from = BeginStep(moved)) {
            Step(*from, step.notches != 0 ? MovedCloser(*from, step.notches)
                                          : Turned(*from, turn * step.right, turn * step.up));
        }
        return true;
    }
    return false;
}

void TViewGestures::Drag(QPoint moved) {
    if (dragging_ == DragKind::Pan) {
        Pan(moved.x(), moved.y());
        return;
    }
    if (const std::optional<TEye> from = BeginStep({moved.x() != 0, moved.y() != 0, false})) {
        Step(*from, Dragged(*from, moved.x(), moved.y()));
    }
}

void TViewGestures::Wheel(const QWheelEvent &wheel) {
    const bool zoom = (wheel.modifiers() & Qt::ControlModifier) == 0;
    if (!wheelBurst_ || lastNotchZoomed_ != zoom || !lastNotch_.isValid() ||
        lastNotch_.elapsed() > kWheelBurstMs) {
        BeginGesture();
    }
    wheelAngle_ += wheel.angleDelta().y();
    const int notches = wheelAngle_ / kNotchAngle;
    wheelAngle_ -= notches * kNotchAngle;
    if (notches == 0) {
        return;
    }
    wheelBurst_ = true;
    lastNotchZoomed_ = zoom;
    lastNotch_.start();
    if (zoom) {
        // About the pointer: the point under it stays under it.
        const QPointF at = wheel.position();
        const TPictureSize size = PictureSize();
        Zoom((at.x() + kCentre) / size.width, (at.y() + kCentre) / size.height, notches);
    } else if (const std::optional<TEye> from = BeginStep({false, false, true})) {
        Step(*from, MovedCloser(*from, notches)); // away from the user: towards the surface
    }
}

bool TViewGestures::eventFilter(QObject *watched, QEvent *event) {
    const bool onImage = watched == image_;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const bool shift = (mouse->modifiers() & Qt::ShiftModifier) != 0;
        const bool pan =
            mouse->button() == Qt::MiddleButton || (mouse->button() == Qt::LeftButton && shift);
        if (!onImage || (mouse->button() != Qt::LeftButton && !pan)) {
            return false;
        }
        BeginGesture();
        dragging_ =
            BeginStep({}).has_value() ? (pan ? DragKind::Pan : DragKind::Turn) : DragKind::None;
        dragFrom_ = mouse->position().toPoint();
        return true;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!onImage || !Idle() || dragging_ == DragKind::None ||
            !(mouse->buttons() & (Qt::LeftButton | Qt::MiddleButton))) {
            return false;
        }
        const QPoint at = mouse->position().toPoint();
        const QPoint moved = at - dragFrom_;
        dragFrom_ = at;
        if (!moved.isNull()) {
            Drag(moved);
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        if (onImage && (button == Qt::LeftButton || button == Qt::MiddleButton)) {
            dragging_ = DragKind::None;
        }
        return false;
    }
    case QEvent::Wheel: {
        if (!onImage) {
            return false;
        }
        Wheel(*static_cast<QWheelEvent *>(event));
        return true;
    }
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        return KeyPressed(key->key(), key->modifiers());
    }
    case QEvent::ContextMenu: {
        // The right button on the picture; the Menu key (or Shift+F10) anywhere in the view,
        // where the menu opens at the picture's top-left corner.
        const auto *menu = static_cast<QContextMenuEvent *>(event);
        if (menu->reason() == QContextMenuEvent::Keyboard) {
            ShowMenu(image_->mapToGlobal(QPoint(0, 0)));
            return true;
        }
        if (!onImage) {
            return false;
        }
        ShowMenu(menu->globalPos());
        return true;
    }
    default:
        return false;
    }
}

void TViewGestures::ShowMenu(const QPoint &globalPos) {
    QMenu menu;
    menu.setObjectName(QStringLiteral("PictureMenu"));
    // The shortcuts are shown for what they are: the keys work without the menu too.
    menu.addAction(QStringLiteral("Save Picture As\u2026"), this, [this] { Save(); })
        ->setShortcut(QKeySequence::Save);
    menu.addAction(QStringLiteral("Copy Picture"), this, [this] { Copy(); })
        ->setShortcut(QKeySequence::Copy);
    menu.addAction(QStringLiteral("Reset View"), this, [this] { ResetView(); })
        ->setShortcut(QKeySequence(Qt::Key_Home));
    menu.addAction(QStringLiteral("Zoom In"), this,
                   [this] {
                       BeginGesture();
                       Zoom(kCentre, kCentre, 1);
                   })
        ->setShortcut(QKeySequence(Qt::Key_Plus));
    menu.addAction(QStringLiteral("Zoom Out"), this,
                   [this] {
                       BeginGesture();
                       Zoom(kCentre, kCentre, -1);
                   })
        ->setShortcut(QKeySequence(Qt::Key_Minus));
    menu.addAction(QStringLiteral("Undo"), this, [this] { UndoRedo(false); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    menu.addAction(QStringLiteral("Redo"), this, [this] { UndoRedo(true); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    menu.addAction(QStringLiteral("&Function\u2026"), this, [this] { ChooseFunction(panel_); })
        ->setShortcut(kFunctionShortcut);
    AddHiddenLinesEntry(menu);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Show Control Panel"), this, [this] { ShowPanel(); });
    menu.exec(globalPos);
}

// Hidden lines -------------------------------------------------------------------------------
// The option is the panel's (Start draws with it too); switching it redraws the picture from the
// fields at once, as a frame: a waiting frame is drawn with the new option anyway. The texts do
// not change, so it is no step of the undo history; like every gesture it does nothing during a
// Start run, and a field that is not a number is reported and leaves the option as it was.

void TViewGestures::ToggleHiddenLines() {
    BeginGesture();
    if (!BeginStep({})) {
        return;
    }
    TFrameOptions options = panel_.DrawingOptions();
    options.hidden = !options.hidden;
    panel_.SetDrawingOptions(options);
    if (!queue_.Waiting()) {
        Post({panel_.FieldTexts(), false});
    }
}

void TViewGestures::AddHiddenLinesEntry(QMenu &menu) {
    QAction *entry =
        menu.addAction(QStringLiteral("Hidden Lines"), this, [this] { ToggleHiddenLines(); });
    entry->setObjectName(QStringLiteral("HiddenLines"));
    entry->setShortcut(QKeySequence(kHiddenLinesKey));
    entry->setCheckable(true);
    entry->setChecked(panel_.DrawingOptions().hidden);
}

void TViewGestures::Save() { SavePictureAs(viewWindow_, view_.Image, view_.Segments.get()); }

void TViewGestures::Copy() { CopyPicture(view_.Image); }

TViewGestures *InstallViewGestures(TControl_Panel &panel, TDraw3D &view) {
    return new TViewGestures(panel, view);
}
