/*
 * Builds one QAction per row of a constant table and keeps the actions in step with the program's
 * state. The constructor connects each action to its row's function, so a shortcut, a menu choice
 * and RunByKey all end in the same triggered signal, and the function then acts on the target's
 * gestures, panel or view. Refresh asks the rows for what can run and what is ticked; the menu
 * shows what the last Refresh left. The table and actions_ are matched by index.
 */
#include "ViewCommands.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <array>

#include "ControlPanel.h"
#include "Draw3D.h"
#include "FunctionDialog.h"
#include "PictureCommands.h"
#include "ViewGestures.h"
#include "image_window.h"

namespace {

using TTarget = TViewCommands::TTarget;

// Equals the element that initialization leaves when a row names only one key, so {Ctrl+S} is
// stored as Ctrl+S and this value. KeysOf skips it.
constexpr QKeyCombination kNoKey{};

// One command: its menu text, its own keys (the first is the one the menu shows) followed by the
// platform's keys for the same command, and what it does.
struct TCommandRow {
    const char *name; // the action's object name
    const char *text;
    std::array<QKeyCombination, 2> keys{kNoKey, kNoKey};
    QKeySequence::StandardKey platformKeys = QKeySequence::UnknownKey;
    bool inPanel = false;         // its keys work in the control panel too
    bool separatorBefore = false; // in the menu
    // Plain function pointers: a row's lambda cannot capture, so what it acts on comes through
    // TTarget.
    void (*run)(const TTarget &) = nullptr;
    bool (*canRun)(const TTarget &) = nullptr;  // null: it always can
    bool (*checked)(const TTarget &) = nullptr; // null: it is not a checkable command
};

// Designated initializers, laid out by hand: clang-format's column alignment of arrays of
// structures does not understand them.
// clang-format off
const TCommandRow kCommands[] = {
    {.name = "SavePicture",
     .text = "Save Picture As\u2026",
     .keys = {Qt::CTRL | Qt::Key_S},
     .platformKeys = QKeySequence::Save,
     .inPanel = true,
     .run = [](const TTarget &t) {
         SavePictureAs(&t.panel.ViewWindow(), t.view.Image, t.view.Segments.get());
     }},
    {.name = "CopyPicture",
     .text = "Copy Picture",
     .keys = {Qt::CTRL | Qt::Key_C},
     .platformKeys = QKeySequence::Copy,
     .run = [](const TTarget &t) { CopyPicture(t.view.Image); }},
    {.name = "ResetView",
     .text = "Reset View",
     .keys = {QKeyCombination(Qt::Key_Home)},
     .run = [](const TTarget &t) { t.gestures.ResetView(); }},
    {.name = "FitToView",
     .text = "Fit to View",
     .keys = {QKeyCombination(Qt::Key_F)},
     .run = [](const TTarget &t) { t.gestures.FitToView(); }},
    {.name = "ZoomIn",
     .text = "Zoom In",
     .keys = {QKeyCombination(Qt::Key_Plus), QKeyCombination(Qt::Key_Equal)}, // = without Shift
     .run = [](const TTarget &t) { t.gestures.ZoomAboutCentre(1); }},
    {.name = "ZoomOut",
     .text = "Zoom Out",
     .keys = {QKeyCombination(Qt::Key_Minus)},
     .run = [](const TTarget &t) { t.gestures.ZoomAboutCentre(-1); }},
    {.name = "Undo",
     .text = "Undo",
     .keys = {Qt::CTRL | Qt::Key_Z},
     .platformKeys = QKeySequence::Undo,
     .run = [](const TTarget &t) { t.gestures.Undo(); },
     .canRun = [](const TTarget &t) { return t.gestures.CanUndo(); }},
    {.name = "Redo",
     .text = "Redo",
     .keys = {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y},
     .platformKeys = QKeySequence::Redo,
     .run = [](const TTarget &t) { t.gestures.Redo(); },
     .canRun = [](const TTarget &t) { return t.gestures.CanRedo(); }},
    {.name = "ChooseFunction",
     .text = "&Function\u2026",
     .keys = {Qt::CTRL | Qt::Key_F},
     .run = [](const TTarget &t) { ChooseFunction(t.panel); }},
    {.name = "HiddenLines",
     .text = "Hidden Lines",
     .keys = {QKeyCombination(Qt::Key_H)},
     .run = [](const TTarget &t) { t.gestures.ToggleHiddenLines(); },
     .checked = [](const TTarget &t) { return t.panel.DrawingOptions().hidden; }},
    {.name = "Axes",
     .text = "Axes",
     .keys = {QKeyCombination(Qt::Key_A)},
     .run = [](const TTarget &t) {
         t.gestures.ChangeDrawingOptions([](TFrameOptions &o) { o.axes = !o.axes; });
     },
     .checked = [](const TTarget &t) { return t.panel.DrawingOptions().axes; }},
    {.name = "ColourByHeight",
     .text = "&Colour by Height",
     .run = [](const TTarget &t) {
         t.gestures.ChangeDrawingOptions([](TFrameOptions &o) {
             // The optional is the switch and the palette in one: empty means off, so each run
             // alternates between nullopt and Viridis.
             o.heightColours = o.heightColours ? std::nullopt
                                               : std::optional(TPalette::Viridis);
         });
     },
     .checked = [](const TTarget &t) {
         return t.panel.DrawingOptions().heightColours.has_value();
     }},
    {.name = "ClipLines",
     .text = "Lines Across the Edge",
     .run = [](const TTarget &t) {
         t.gestures.ChangeDrawingOptions([](TFrameOptions &o) { o.clipLines = !o.clipLines; });
     },
     .checked = [](const TTarget &t) { return t.panel.DrawingOptions().clipLines; }},
    {.name = "BackSide",
     .text = "Back Side in Blue",
     .keys = {QKeyCombination(Qt::Key_B)},
     .run = [](const TTarget &t) { t.gestures.ToggleBackSide(); },
     .canRun = [](const TTarget &t) { return t.panel.DrawingOptions().hidden; },
     .checked = [](const TTarget &t) {
         // Switching hidden lines off leaves backColour alone, so the entry can be greyed out and
         // still ticked.
         return t.panel.DrawingOptions().backColour.has_value();
     }},
    {.name = "ShowControlPanel",
     .text = "Show Control Panel",
     .separatorBefore = true,
     .run = [](const TTarget &t) {
         // showNormal also restores a minimized panel; the two calls after it matter when the
         // panel is already open but lies behind other windows.
         t.panel.showNormal();
         t.panel.raise();
         t.panel.activateWindow();
     }},
};

// clang-format on

// The row's own keys, then those of the platform's that are not among them: each key once, as a
// key bound twice in one window would be ambiguous and do nothing.
QList<QKeySequence> KeysOf(const TCommandRow &row) {
    QList<QKeySequence> keys;
    for (const QKeyCombination key : row.keys) {
        if (key != kNoKey) {
            keys.append(QKeySequence(key));
        }
    }
    // A row without platformKeys asks for UnknownKey, which has no bindings. For Save, a
    // platform's Ctrl+S is dropped as the row's own key, and a different binding would be appended
    // after it.
    for (const QKeySequence &key : QKeySequence::keyBindings(row.platformKeys)) {
        if (!keys.contains(key)) {
            keys.append(key);
        }
    }
    return keys;
}

} // namespace

TViewCommands::TViewCommands(const TTarget &target, QObject *parent)
    : QObject(parent), target_(target) {
    QWidget &viewWindow = target.panel.ViewWindow();
    for (const TCommandRow &row : kCommands) {
        auto *action = new QAction(QString::fromUtf8(row.text), this);
        action->setObjectName(QString::fromLatin1(row.name));
        action->setShortcuts(KeysOf(row));
        action->setCheckable(row.checked != nullptr);
        // target_ holds references, so the gestures, panel and view must outlive this object. With
        // `this` as context the connection ends when it is destroyed.
        connect(action, &QAction::triggered, this, [this, run = row.run] { run(target_); });
        // A shortcut only works through the widgets its action was added to.
        viewWindow.addAction(action);
        if (row.inPanel) {
            target.panel.addAction(action);
        }
        actions_.push_back(action);
    }
    // Whether Undo and Redo can act depends on the fields' texts too: typed texts are a step.
    for (QLineEdit *edit : target.panel.Edits) {
        // An undo or redo writes the fields one by one and so passes here with old and new texts
        // mixed; UndoRedo calls Refresh again once the last is written.
        connect(edit, &QLineEdit::textChanged, this, &TViewCommands::Refresh);
    }
    // TViewGestures is still in its constructor here, with its commands_ null. The queries only
    // read its history and the panel, which its initializer list has already set.
    Refresh();
}

void TViewCommands::Refresh() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (kCommands[i].canRun != nullptr) {
            actions_[i]->setEnabled(kCommands[i].canRun(target_));
        }
        if (kCommands[i].checked != nullptr) {
            // Qt flips a checkable action's tick before it emits triggered, so the tick can differ
            // from an option whose change was refused; this sets it from the option. setChecked
            // does not emit triggered, so the command is not run again.
            actions_[i]->setChecked(kCommands[i].checked(target_));
        }
    }
}

void TViewCommands::ShowMenu(const QPoint &globalPos) {
    QMenu menu;
    menu.setObjectName(QStringLiteral("PictureMenu"));
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (kCommands[i].separatorBefore) {
            menu.addSeparator();
        }
        menu.addAction(actions_[i]);
    }
    // Blocks until the menu closes. The result is not needed, as the chosen action's triggered
    // signal runs the command; the actions belong to this object and outlive the local menu.
    menu.exec(globalPos);
}

bool TViewCommands::RunByKey(int key) {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        for (const QKeyCombination own : kCommands[i].keys) {
            // Compares with the key without modifiers: Shift+Home arrives as Home and matches
            // ResetView, while Z does not match Undo's Ctrl+Z.
            if (own == QKeyCombination(static_cast<Qt::Key>(key))) {
                // trigger does nothing on a greyed-out action, but the key still counts as
                // handled.
                actions_[i]->trigger();
                return true;
            }
        }
    }
    return false;
}
