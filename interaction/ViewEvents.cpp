#include "ViewEvents.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "ViewCommands.h"
#include "ViewGestures.h"

namespace {

constexpr double kShiftKeyTurn = 10.0; // degrees a Shift+arrow turns; an arrow alone turns 1
constexpr int kPanKeyParts = 10;       // Ctrl+arrow moves the picture by a tenth of it

// The gestures' keys and the step each takes: degrees turned to the right and upwards, or with
// Ctrl notches towards the surface; Ctrl+arrows move the picture the way they point. + and -
// without Ctrl are the zoom commands' keys.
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

TViewEvents::TViewEvents(TViewGestures &gestures, TViewCommands &commands, QWidget &window,
                         QWidget &picture, QObject *parent)
    : QObject(parent), gestures_(gestures), commands_(commands), picture_(picture) {
    window.installEventFilter(this);
    picture.installEventFilter(this);
}

bool TViewEvents::KeyPressed(int key, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
    for (const TKeyStep &step : kKeySteps) {
        if (step.key != key || (step.notches != 0 && !ctrl)) {
            continue;
        }
        gestures_.BeginGesture();
        if (step.notches != 0) {
            gestures_.MoveCloser(step.notches);
        } else if (ctrl) {
            // The picture moves the way the arrow points: right and down in pixels.
            const TPictureSize size = gestures_.PictureSize();
            gestures_.Pan(static_cast<int>(step.right) * size.width / kPanKeyParts,
                          -static_cast<int>(step.up) * size.height / kPanKeyParts);
        } else {
            const double turn = (modifiers & Qt::ShiftModifier) != 0 ? kShiftKeyTurn : 1.0;
            gestures_.Turn(turn * step.right, turn * step.up);
        }
        return true;
    }
    return commands_.RunByKey(key);
}

bool TViewEvents::eventFilter(QObject *watched, QEvent *event) {
    const bool onPicture = watched == &picture_;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const bool shift = (mouse->modifiers() & Qt::ShiftModifier) != 0;
        const bool pan =
            mouse->button() == Qt::MiddleButton || (mouse->button() == Qt::LeftButton && shift);
        if (!onPicture || (mouse->button() != Qt::LeftButton && !pan)) {
            return false;
        }
        gestures_.PressDrag(pan);
        dragFrom_ = mouse->position().toPoint();
        return true;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!onPicture || !gestures_.Dragging() ||
            !(mouse->buttons() & (Qt::LeftButton | Qt::MiddleButton))) {
            return false;
        }
        const QPoint at = mouse->position().toPoint();
        const QPoint moved = at - dragFrom_;
        dragFrom_ = at;
        if (!moved.isNull()) {
            gestures_.Drag(moved);
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        if (onPicture && (button == Qt::LeftButton || button == Qt::MiddleButton)) {
            gestures_.EndDrag();
        }
        return false;
    }
    case QEvent::Wheel: {
        if (!onPicture) {
            return false;
        }
        const auto *wheel = static_cast<QWheelEvent *>(event);
        gestures_.Wheel(wheel->angleDelta().y(), (wheel->modifiers() & Qt::ControlModifier) != 0,
                        wheel->position());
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
            commands_.ShowMenu(picture_.mapToGlobal(QPoint(0, 0)));
            return true;
        }
        if (!onPicture) {
            return false;
        }
        commands_.ShowMenu(menu->globalPos());
        return true;
    }
    default:
        return false;
    }
}
