#include "ViewGestures.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>
#include <QWheelEvent>
#include <utility>

#include "FunctionDialog.h"
#include "PictureCommands.h"
#include "ScreenReader.h"
#include "Sweep.h"
#include "application.h"
#include "fault.h"
#include "form_window.h"

namespace {

constexpr int kNotchAngle = 120;       // eighths of a degree in one wheel notch
constexpr double kShiftKeyTurn = 10.0; // degrees a Shift+arrow turns; an arrow alone turns 1

// The keys of the view and the step each takes: degrees turned to the right and upwards, or
// wheel notches towards the surface.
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

} // namespace

TViewGestures::TViewGestures(TControl_Panel &panel, TDraw3D &view)
    : QObject(&tk::App().WindowOf(view)), panel_(panel), view_(view), runsSeen_(panel.RunsEnded()) {
    PrepareView(offscreen_);
    // The shown picture's lines, kept for saving it as SVG or PDF.
    view_.Segments = std::make_unique<TSegmentRecord>();
    offscreen_.Segments = std::make_unique<TSegmentRecord>();
    frameTimer_.setSingleShot(true);
    frameTimer_.setInterval(0);
    connect(&frameTimer_, &QTimer::timeout, this, [this] { DrawPending(); });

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
        auto *save = new QShortcut(QKeySequence::Save, window);
        connect(save, &QShortcut::activated, this, [this] { Save(); });
        // What Exit does: the program ends at once with exit code 0.
        auto *quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), window);
        connect(quit, &QShortcut::activated, this, [this] { panel_.Exit(panel_.Exit_Button); });
    }
    // In the view only: in a field of the panel Ctrl+C copies the field's text.
    auto *copy = new QShortcut(QKeySequence::Copy, &viewWindow);
    connect(copy, &QShortcut::activated, this, [this] { Copy(); });
    auto *function = new QShortcut(kFunctionShortcut, &viewWindow);
    connect(function, &QShortcut::activated, this, [this] { ChooseFunction(panel_, view_); });
}

bool TViewGestures::Idle() {
    if (panel_.Running()) {
        return false;
    }
    if (runsSeen_ != panel_.RunsEnded()) {
        runsSeen_ = panel_.RunsEnded();
        queue_.Clear();
        eye_.Forget();
        dragging_ = false;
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
        dragging_ = false;
        queue_.Clear();
        eye_.Dropped();
        tk::Edit *edit = panel_.EditOf(invalid.Field());
        tk::FormWindow &panelWindow = tk::App().WindowOf(panel_);
        panelWindow.show(); // the field must be reachable to be mended
        panelWindow.activateWindow();
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        tk::App().ShowError(invalid.what(), edit);
        return std::nullopt;
    }
    return eye_.From(texts, moved); // nullopt beyond a double's range: Start reports it
}

void TViewGestures::Step(const TEye &eye) {
    eye_.Asked(eye);
    ++stepsTaken_;
    lastStep_ = eye;
    if (queue_.Post(eye)) {
        frameTimer_.start();
    }
}

void TViewGestures::ResetView() {
    if (BeginStep({true, true, true})) {
        Step(HomeEye());
    }
}

void TViewGestures::ShowPanel() {
    tk::FormWindow &panelWindow = tk::App().WindowOf(panel_);
    panel_.Show();
    panelWindow.showNormal();
    panelWindow.raise();
    panelWindow.activateWindow();
}

void TViewGestures::DrawPending() {
    if (!Idle()) {
        queue_.Clear();
        return;
    }
    const std::optional<TEye> eye = queue_.Take();
    if (!eye) {
        return;
    }
    TParameterTexts texts = panel_.FieldTexts();
    WriteEyeTexts(*eye, texts);
    try {
        CheckParameterTexts(texts);
        RunDrawing(texts, offscreen_, {}, panel_.Formula.get());
    } catch (const std::exception &) {
        eye_.Dropped(); // a fault (or a field made invalid meanwhile): the last good frame stays
        return;
    }
    ShowOffscreenPicture();
    DescribeFinishedPicture(view_, texts, panel_.Formula ? panel_.Formula->Text() : "");
    for (const TParameter field : {TParameter::EditAlfa, TParameter::EditBeta, TParameter::EditD}) {
        panel_.EditOf(field)->setText(QString::fromStdString(texts[field]));
    }
    eye_.Shown(texts);
    ++framesShown_;
}

void TViewGestures::ShowOffscreenPicture() {
    // The frame and its lines change places with the shown ones, no copy: the next frame clears
    // what it draws into. Both views are prepared alike (PrepareView), so the bitmaps have one
    // size and format.
    std::swap(view_.Image->GetPicture().GetBitmap(), offscreen_.Image->GetPicture().GetBitmap());
    std::swap(view_.Segments, offscreen_.Segments);
    view_.Image->Repaint(); // every row changed: one repaint of the whole picture
}

bool TViewGestures::KeyPressed(int key, bool shift) {
    if (key == Qt::Key_Home) {
        ResetView();
        return true;
    }
    for (const TKeyStep &step : kKeySteps) {
        if (step.key != key) {
            continue;
        }
        const double turn = shift ? kShiftKeyTurn : 1.0;
        const TEyeAxes moved{step.right != 0.0, step.up != 0.0, step.notches != 0};
        if (const std::optional<TEye> from = BeginStep(moved)) {
            Step(step.notches != 0 ? MovedCloser(*from, step.notches)
                                   : Turned(*from, turn * step.right, turn * step.up));
        }
        return true;
    }
    return false;
}

void TViewGestures::Drag(QPoint moved) {
    if (const std::optional<TEye> from = BeginStep({moved.x() != 0, moved.y() != 0, false})) {
        Step(Dragged(*from, moved.x(), moved.y()));
    }
}

bool TViewGestures::eventFilter(QObject *watched, QEvent *event) {
    const bool onImage = watched == image_;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!onImage || mouse->button() != Qt::LeftButton) {
            return false;
        }
        dragging_ = BeginStep({}).has_value();
        dragFrom_ = mouse->position().toPoint();
        return true;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!onImage || !Idle() || !dragging_ || !(mouse->buttons() & Qt::LeftButton)) {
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
    case QEvent::MouseButtonRelease:
        if (onImage && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            dragging_ = false;
        }
        return false;
    case QEvent::Wheel: {
        if (!onImage) {
            return false;
        }
        wheelAngle_ += static_cast<QWheelEvent *>(event)->angleDelta().y();
        const int notches = wheelAngle_ / kNotchAngle;
        wheelAngle_ -= notches * kNotchAngle;
        if (notches == 0) {
            return true;
        }
        if (const std::optional<TEye> from = BeginStep({false, false, true})) {
            Step(MovedCloser(*from, notches)); // away from the user: towards the surface
        }
        return true;
    }
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        return KeyPressed(key->key(), (key->modifiers() & Qt::ShiftModifier) != 0);
    }
    case QEvent::ContextMenu: {
        // The right button on the picture; the Menu key (or Shift+F10) anywhere in the view,
        // where the menu opens at the picture's top-left corner.
        const auto *menu = static_cast<QContextMenuEvent *>(event);
        if (menu->reason() == QContextMenuEvent::Keyboard) {
            ShowMenu(image_ != nullptr ? image_->mapToGlobal(QPoint(0, 0))
                                       : viewWindow_->mapToGlobal(QPoint(0, 0)));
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
    menu.addAction(QStringLiteral("&Function\u2026"), this,
                   [this] { ChooseFunction(panel_, view_); })
        ->setShortcut(kFunctionShortcut);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Show Control Panel"), this, [this] { ShowPanel(); });
    menu.exec(globalPos);
}

void TViewGestures::Save() {
    SavePictureAs(viewWindow_, view_.Image->GetPicture().GetBitmap(), view_.Segments.get());
}

void TViewGestures::Copy() { CopyPicture(view_.Image->GetPicture().GetBitmap()); }

TViewGestures *InstallViewGestures(TControl_Panel &panel, TDraw3D &view) {
    return new TViewGestures(panel, view);
}
