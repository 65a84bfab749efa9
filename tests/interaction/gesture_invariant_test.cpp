// What the user sees is the state, over long random sessions in the program's own windows
// (offscreen platform): drags that turn and drags that pan (middle button, Shift and the left
// one), wheel notches with and without Ctrl, arrow, Shift+arrow, Ctrl+arrow, + / - (with and
// without Ctrl) and Home keys, Ctrl+Z and Ctrl+Shift+Z, Start, and texts typed into the fields,
// among them angles whose picture faults and malformed numbers. After every step:
//   - a gesture step that leaves other texts shows what Start draws for them, and a different
//     picture than before where the pixels can tell (distances from 1 to 100: from an eye
//     inside the surface, or far from it, a step can leave every pixel where it was);
//   - one that leaves the texts shows the picture it found, and the eye it asked for either
//     faults or is the one shown;
//   - the values a step does not move are taken from the fields (but for an angle moved off
//     one whose projection faults);
//   - an undo or redo leaves texts the fields held before, and the picture Start draws for them;
//   - Start shows what it draws for the fields, on the picture it found.
// A failure prints the seed and the shortest list of steps found that still fails.

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ControlPanel.h"
#include "Draw3D.h"
#include "DrawableEye.h"
#include "FrameScheduler.h"
#include "Sweep.h"
#include "ViewGestures.h"
#include "application.h"
#include "bitmap_pixels.h"
#include "fault.h"
#include "image_window.h"
#include "program_windows.h"

namespace {

enum class Kind { Drag, Pan, Wheel, Key, Undo, Start, Type };

struct Action {
    Kind kind;
    int x = 0; // drag, pan: pixels right; wheel: notches away from the user
    int y = 0; // drag, pan: pixels down
    Qt::Key key = Qt::Key_unknown;
    bool shift = false; // pan: Shift and the left button (else the middle one); undo: redo
    bool ctrl = false;
    TParameter field = TParameter::EditAlfa;
    std::string text;
};

std::string Describe(const Action &a) {
    std::ostringstream out;
    switch (a.kind) {
    case Kind::Drag:
        out << "drag " << a.x << "," << a.y;
        break;
    case Kind::Pan:
        out << (a.shift ? "Shift+drag " : "middle drag ") << a.x << "," << a.y;
        break;
    case Kind::Wheel:
        out << (a.ctrl ? "Ctrl+wheel " : "wheel ") << a.x;
        break;
    case Kind::Key:
        out << "key " << (a.ctrl ? "Ctrl+" : "") << (a.shift ? "Shift+" : "")
            << QTest::toString(a.key);
        break;
    case Kind::Undo:
        out << (a.shift ? "Ctrl+Shift+Z" : "Ctrl+Z");
        break;
    case Kind::Start:
        out << "Start";
        break;
    case Kind::Type:
        out << "type \"" << a.text << "\" into field " << static_cast<int>(a.field);
        break;
    }
    return out.str();
}

using Pixels = std::vector<std::uint8_t>;

bool Blank(const Pixels &pixels) {
    return std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t b) { return b == 255; });
}

// What Start draws for `texts` on a view that shows `before`; nullopt if it reports a text
// that is not a number (it then draws nothing).
std::optional<Pixels> StartOn(const Pixels &before, const TParameterTexts &texts) {
    TDraw3D view;
    TFunctionLimits limits;
    PrepareView(view);
    tk::Bitmap &bitmap = view.Image;
    for (int row = 0; row < bitmap.Height(); ++row) {
        std::copy_n(before.begin() + 3 * row * bitmap.Width(), 3 * bitmap.Width(),
                    bitmap.ScanLine(row));
    }
    try {
        CheckParameterTexts(texts);
        RunDrawing(texts, view, limits, {});
    } catch (const TInvalidNumber &) {
        return std::nullopt;
    } catch (const FloatFault &) {
        // what was drawn up to the fault stays
    }
    return PixelsOf(bitmap);
}

bool Faults(const TParameterTexts &texts) {
    TDraw3D view;
    TFunctionLimits limits;
    PrepareView(view);
    try {
        RunDrawing(texts, view, limits, {});
    } catch (const FloatFault &) {
        return true;
    }
    return false;
}

double ValueOf(const std::string &text) { return std::strtod(text.c_str(), nullptr); }

// The program's two windows with their gestures, as the main block starts them.
class Session {
  public:
    Session() {
        app_ = std::make_unique<tk::Application>();
        app_->SetErrorHandler([this](const std::string &m) { messages_.push_back(m); });
        panel_ = std::make_unique<TControl_Panel>();
        TViewGestures *gestures = InstallViewGestures(*panel_, *TheView());
        // Every frame a step asks for is either shown or dropped as faulting.
        auto *frames = gestures->findChild<TFrameScheduler *>();
        const auto done = [this](const TParameterTexts &texts) {
            ++framesDone_;
            lastFrame_ = texts;
        };
        QObject::connect(frames, &TFrameScheduler::FrameShown, done);
        QObject::connect(frames, &TFrameScheduler::FrameDropped, done);
        ThePanel()->ViewWindow().activateWindow();
        Pump();
    }

    ~Session() {
        panel_.reset();
        app_.reset();
    }

    // Does `action` and checks what it left; the first broken rule, or an empty text.
    std::string Do(const Action &action) {
        const TParameterTexts before = Texts();
        const Pixels shown = Shown();
        const int frames = framesDone_;
        const std::size_t messages = messages_.size();
        // Start moves the focus first: leaving a limit the upper y limit derives from
        // derives it (a message may have left the focus there).
        QWidget *focus = QApplication::focusWidget();
        const bool derivesY2 = focus == ThePanel()->EditX1 || focus == ThePanel()->EditX2 ||
                               focus == ThePanel()->EditY1;
        Perform(action);
        Pump();
        const TParameterTexts after = Texts();
        seen_.push_back(after);
        if (action.kind == Kind::Type) {
            return {};
        }
        if (action.kind == Kind::Undo) {
            if (std::find(seen_.begin(), seen_.end() - 1, after) == seen_.end() - 1) {
                return "an undo or redo left texts the fields never held";
            }
            if (after != before || Shown() != shown) {
                const std::optional<Pixels> expected = StartOn(shown, after);
                if (expected && Shown() != *expected && !(Faults(after) && Shown() == shown)) {
                    return "an undo or redo shows another picture than Start draws";
                }
                drawnFor_ = after;
            }
            return {};
        }
        if (action.kind == Kind::Start) {
            TParameterTexts read = before;
            if (derivesY2) {
                read[TParameter::EditY2] = after[TParameter::EditY2];
            }
            const std::optional<Pixels> expected = StartOn(shown, read);
            if (after != read) {
                return "Start changed a text";
            }
            if (expected && Shown() != *expected) {
                return "Start shows another picture than it draws";
            }
            // A text that is not a number leaves the picture as it was, and so does a value
            // that faults before anything is drawn (beyond a double): it is still drawn for
            // the texts it was drawn for.
            const bool untouched = Faults(read) && Shown() == shown;
            if (expected && !untouched) {
                drawnFor_.reset();
                if (!Faults(read)) {
                    drawnFor_ = read;
                }
            }
            return {};
        }
        if (messages_.size() != messages) {
            try {
                CheckParameterTexts(before);
                return "a message for valid texts: " + messages_.back();
            } catch (const TInvalidNumber &) {
            }
            // The message focuses the field to mend: leaving the lower x, upper x or lower y
            // limit derives the upper y limit, as it always does.
            TParameterTexts derived = before;
            derived[TParameter::EditY2] = after[TParameter::EditY2];
            if (after == derived) {
                return {};
            }
        }
        if (after != before) {
            if (framesDone_ == frames) {
                return "the texts changed without a step";
            }
            if (Shown() != StartOn(shown, after)) {
                return "the picture is not what Start draws for the texts";
            }
            const double dist = std::abs(ValueOf(Text(TParameter::EditD)));
            if (Shown() == shown && after != drawnFor_ && dist >= 1 && dist < 100 &&
                !Blank(shown)) {
                return "the step changed a value but not the picture";
            }
            drawnFor_ = after;
        } else if (Shown() != shown) {
            if (Shown() != StartOn(shown, after)) {
                return "the picture changed to another than Start draws for the texts";
            }
            drawnFor_ = after;
        } else if (framesDone_ != frames) {
            if (lastFrame_ != before && !Faults(lastFrame_)) {
                return "a step whose frame draws was not shown";
            }
        }
        const bool home = action.kind == Kind::Key && action.key == Qt::Key_Home;
        if (framesDone_ != frames && !home) {
            return UnmovedFromTheFields(action, before);
        }
        return {};
    }

  private:
    static void Pump() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

    static TParameterTexts Texts() { return ThePanel()->FieldTexts(); }

    static std::string Text(TParameter field) {
        return ThePanel()->EditOf(field)->text().toStdString();
    }

    static Pixels Shown() { return PixelsOf(TheView()->Image); }

    // The values the step does not move are those the fields showed before it. A step that
    // moves the eye keeps the window and the function limits, one that moves the window keeps
    // the eye; an angle the step does not move may go off a value whose projection faults.
    std::string UnmovedFromTheFields(const Action &action, const TParameterTexts &before) const {
        const bool turnKey = action.kind == Kind::Key && !action.ctrl;
        const bool ctrlKey = action.kind == Kind::Key && action.ctrl;
        const bool movesAlfa =
            (action.kind == Kind::Drag && action.x != 0) ||
            (turnKey && (action.key == Qt::Key_Left || action.key == Qt::Key_Right));
        const bool movesBeta =
            (action.kind == Kind::Drag && action.y != 0) ||
            (turnKey && (action.key == Qt::Key_Up || action.key == Qt::Key_Down));
        const bool movesDist =
            (action.kind == Kind::Wheel && action.ctrl) ||
            (ctrlKey && (action.key == Qt::Key_Plus || action.key == Qt::Key_Minus));
        const TParameterTexts &asked = lastFrame_;
        const bool eyeStep = movesAlfa || movesBeta || movesDist || action.kind == Kind::Drag;
        for (const TField &row : kFields) {
            const bool eyeField = row.field == TParameter::EditAlfa ||
                                  row.field == TParameter::EditBeta ||
                                  row.field == TParameter::EditD;
            if (asked[row.field] != before[row.field] && eyeField != eyeStep) {
                return "the step changed a text of the other kind: " + std::string(row.edit);
            }
        }
        if (!eyeStep) {
            return {};
        }
        const std::optional<TEye> shown = EyeOfTexts(before);
        if (!shown) {
            return "a step from fields that give no eye";
        }
        const TEye eye = EyeOfTexts(asked).value_or(TEye{});
        // An unmoved angle that changed: with the field's value back, the projection faults.
        const auto nudged = [&](TParameter field) {
            TParameterTexts back = asked;
            back[field] = before[field];
            return ProjectionFaults(back[TParameter::EditAlfa], back[TParameter::EditBeta]);
        };
        if ((!movesAlfa && eye.alfa != shown->alfa && !nudged(TParameter::EditAlfa)) ||
            (!movesBeta && eye.beta != shown->beta && !nudged(TParameter::EditBeta)) ||
            (!movesDist && eye.dist != shown->dist)) {
            return "a value the step does not move is not the field's";
        }
        return {};
    }

    void Perform(const Action &a) {
        QWidget *image = (&ThePanel()->ViewWindow().Picture());
        const auto mouse = [image](QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
                                   Qt::MouseButton button = Qt::LeftButton,
                                   Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QMouseEvent event(type, at, image->mapToGlobal(at), button, buttons, modifiers);
            QApplication::sendEvent(image, &event);
        };
        switch (a.kind) {
        case Kind::Drag: {
            const QPoint from(375, 250);
            mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
            mouse(QEvent::MouseMove, from + QPoint(a.x, a.y), Qt::LeftButton);
            mouse(QEvent::MouseButtonRelease, from + QPoint(a.x, a.y), Qt::NoButton);
            break;
        }
        case Kind::Pan: {
            const QPoint from(375, 250);
            const Qt::MouseButton button = a.shift ? Qt::LeftButton : Qt::MiddleButton;
            const Qt::KeyboardModifiers modifiers = a.shift ? Qt::ShiftModifier : Qt::NoModifier;
            mouse(QEvent::MouseButtonPress, from, button, button, modifiers);
            mouse(QEvent::MouseMove, from + QPoint(a.x, a.y), button, button, modifiers);
            mouse(QEvent::MouseButtonRelease, from + QPoint(a.x, a.y), Qt::NoButton, button,
                  modifiers);
            break;
        }
        case Kind::Wheel: {
            // Off the centre, so that a zoom moves the picture too.
            QWheelEvent wheel({300, 150}, image->mapToGlobal(QPoint(300, 150)), {}, {0, 120 * a.x},
                              Qt::NoButton, a.ctrl ? Qt::ControlModifier : Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(image, &wheel);
            break;
        }
        case Kind::Key:
            QTest::keyClick(&ThePanel()->ViewWindow(), a.key,
                            (a.shift ? Qt::ShiftModifier : Qt::NoModifier) |
                                (a.ctrl ? Qt::ControlModifier : Qt::NoModifier));
            break;
        case Kind::Undo:
            QTest::keyClick(&ThePanel()->ViewWindow(), Qt::Key_Z,
                            Qt::ControlModifier | (a.shift ? Qt::ShiftModifier : Qt::NoModifier));
            break;
        case Kind::Start:
            ThePanel()->Start_Button->click();
            break;
        case Kind::Type:
            ThePanel()->EditOf(a.field)->setText(QString::fromStdString(a.text));
            break;
        }
    }

    std::unique_ptr<tk::Application> app_;
    std::unique_ptr<TControl_Panel> panel_;
    int framesDone_ = 0;                      // frames shown or dropped so far
    TParameterTexts lastFrame_;               // the texts the last of them was drawn from
    std::optional<TParameterTexts> drawnFor_; // the texts the picture shown was drawn for
    std::vector<std::string> messages_;
    std::vector<TParameterTexts> seen_{kDefaultParameterTexts}; // the fields' texts so far
};

std::vector<Action> RandomSession(std::uint32_t seed, int length) {
    std::mt19937 random(seed);
    const auto pick = [&random](int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(random);
    };
    // Angles whose picture faults (0 and 90 with the default vertical angle), edges of the
    // gestures' ranges, and texts that are not numbers or beyond a double.
    const char *const angles[] = {"0",    "1",    "90", "89",  "-89", "120",
                                  "-120", "45.5", "30", "4,5", "",    "1e5000"};
    const char *const distances[] = {"7", "0.04", "0.1", "-3", "990000", "20", "0", "x", "2.5"};
    const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,  Qt::Key_Down,
                            Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Home};
    std::vector<Action> session;
    for (int i = 0; i < length; ++i) {
        Action a{};
        const int roll = pick(100);
        if (roll < 24) {
            a.kind = Kind::Drag; // now and then a click without a motion
            a.x = pick(5) == 0 ? 0 : pick(81) - 40;
            a.y = pick(3) == 0 ? 0 : pick(81) - 40;
        } else if (roll < 31) {
            a.kind = Kind::Pan;
            a.x = pick(161) - 80;
            a.y = pick(121) - 60;
            a.shift = pick(2) == 0;
        } else if (roll < 45) {
            a.kind = Kind::Wheel;
            a.x = pick(2) == 0 ? -1 - pick(3) : 1 + pick(3);
            a.ctrl = pick(2) == 0;
        } else if (roll < 82) {
            a.kind = Kind::Key;
            a.key = keys[pick(std::size(keys))];
            a.shift = pick(3) == 0;
            a.ctrl = pick(3) == 0;
        } else if (roll < 88) {
            a.kind = Kind::Undo;
            a.shift = pick(3) == 0;
        } else if (roll < 91) {
            a.kind = Kind::Start;
        } else {
            a.kind = Kind::Type;
            const int which = pick(10);
            a.field = which < 4   ? TParameter::EditAlfa
                      : which < 7 ? TParameter::EditBeta
                      : which < 9 ? TParameter::EditD
                                  : TParameter::EditX1;
            a.text = a.field == TParameter::EditD    ? distances[pick(std::size(distances))]
                     : a.field == TParameter::EditX1 ? (pick(2) == 0 ? "-3.8" : "-3,8")
                                                     : angles[pick(std::size(angles))];
        }
        session.push_back(a);
    }
    return session;
}

// Runs the steps in a new session: the index of the first that breaks a rule and the rule, or
// nullopt.
std::optional<std::pair<std::size_t, std::string>> RunSteps(const std::vector<Action> &steps) {
    Session session;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::string broken = session.Do(steps[i]);
        if (!broken.empty()) {
            return std::make_pair(i, std::move(broken));
        }
    }
    return std::nullopt;
}

// A shorter list of steps that still breaks the same rule: the failing prefix, then chunks left
// out while it still does (a bounded number of sessions).
std::vector<Action> Shrunk(std::vector<Action> steps, std::size_t failedAt,
                           const std::string &rule) {
    steps.resize(failedAt + 1);
    int sessions = 0;
    for (std::size_t chunk = steps.size() / 2; chunk > 0 && sessions < 400; chunk /= 2) {
        for (std::size_t from = 0; from + chunk <= steps.size() && sessions < 400;) {
            std::vector<Action> fewer = steps;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(from),
                        fewer.begin() + static_cast<std::ptrdiff_t>(from + chunk));
            ++sessions;
            if (const auto failure = RunSteps(fewer); failure && failure->second == rule) {
                fewer.resize(failure->first + 1);
                steps = std::move(fewer);
            } else {
                from += chunk;
            }
        }
    }
    return steps;
}

TEST(GestureInvariant, WhatIsShownIsWhatStartDrawsAfterEveryStep) {
    // A QApplication of the test's own, so that every session's application object uses it.
    int argc = 1;
    char name[] = "gesture_invariant";
    char *argv[] = {name, nullptr};
    QApplication qt(argc, argv);

    const char *given = std::getenv("GESTURE_SEED");
    const std::uint32_t seed =
        given != nullptr ? static_cast<std::uint32_t>(std::strtoul(given, nullptr, 10)) : 20261216;
    const std::vector<Action> steps = RandomSession(seed, 2000);
    const auto failure = RunSteps(steps);
    if (!failure) {
        return;
    }
    std::string list;
    for (const Action &a : Shrunk(steps, failure->first, failure->second)) {
        list += "  " + Describe(a) + "\n";
    }
    ADD_FAILURE() << "seed " << seed << " (GESTURE_SEED): step " << failure->first << ": "
                  << failure->second << "\nthe shortest steps found that break a rule:\n"
                  << list;
}

} // namespace
