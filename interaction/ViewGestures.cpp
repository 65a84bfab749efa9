#include "ViewGestures.h"

#include "DrawableEye.h"
#include "FitToView.h"
#include "FrameScheduler.h"
#include "ScreenReader.h"
#include "ViewCommands.h"
#include "ViewEvents.h"
#include "application.h"
#include "image_window.h"
#include "picture_text.h"

namespace {

constexpr int kNotchAngle = 120;   // eighths of a degree in one wheel notch
constexpr int kWheelBurstMs = 500; // notches closer than this are one step of the history
constexpr double kCentre = 0.5;    // + and - zoom about the picture's centre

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
    : QObject(&panel.ViewWindow()), panel_(panel), view_(view), history_(panel.FieldTexts()),
      frames_(new TFrameScheduler(
          panel, view, [this] { return Idle(); }, this)),
      runsSeen_(panel.RunsEnded()) {
    connect(frames_, &TFrameScheduler::FrameShown, this, &TViewGestures::FrameShown);
    connect(frames_, &TFrameScheduler::FrameDropped, this, &TViewGestures::FrameDropped);
    commands_ = new TViewCommands({*this, panel, view}, this);
    tk::ImageWindow &window = panel.ViewWindow();
    new TViewEvents(*this, *commands_, window, window.Picture(), this);
}

bool TViewGestures::Idle() {
    if (panel_.Running()) {
        return false;
    }
    if (runsSeen_ != panel_.RunsEnded()) {
        runsSeen_ = panel_.RunsEnded();
        frames_->Clear();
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
    if (!Checked(texts)) {
        return std::nullopt;
    }
    return eye_.From(texts, moved); // nullopt beyond a double's range: Start reports it
}

bool TViewGestures::Checked(const TParameterTexts &texts) {
    try {
        CheckParameterTexts(texts);
    } catch (const TInvalidNumber &invalid) {
        // As Start reports it; the gesture ends here, so the message comes once.
        dragging_ = DragKind::None;
        frames_->Clear();
        eye_.Dropped();
        tk::Edit *edit = panel_.EditOf(invalid.Field());
        panel_.show(); // the field must be reachable to be mended
        panel_.activateWindow();
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        tk::App().ShowError(invalid.what(), edit);
        return false;
    }
    return true;
}

void TViewGestures::BeginGesture() {
    wheelBurst_ = false;
    eye_.NewGesture();
    if (Idle()) {
        history_.Begin(panel_.FieldTexts());
    }
}

TParameterTexts TViewGestures::BaseTexts() const {
    return frames_->Waiting() ? frames_->Waiting()->texts : panel_.FieldTexts();
}

void TViewGestures::Step(const TEye &from, const TEye &eye) {
    // An eye whose projection faults is drawn at the nearest that does not, the way it went.
    const TEye drawn = DrawableEye(eye, from);
    eye_.Asked(eye, drawn);
    TParameterTexts texts = BaseTexts();
    WriteEyeTexts(drawn, texts);
    frames_->Post({texts, true});
}

void TViewGestures::StepWindow(const std::optional<TWindowTexts> &window) {
    if (!window) {
        return; // a limit not a number, or at the zoom's end: nothing changes
    }
    TParameterTexts texts = BaseTexts();
    WriteWindowTexts(*window, texts);
    frames_->Post({texts, true});
}

TPictureSize TViewGestures::PictureSize() const {
    const QSize client = panel_.ViewWindow().ClientSize();
    return {view_.Image.Width(), view_.Image.Height(), client.width(), client.height()};
}

void TViewGestures::Zoom(double fx, double fy, int notches) {
    if (BeginStep({})) {
        const TPictureSize size = PictureSize();
        StepWindow(zoomTrail_.Zoom(WindowTextsOf(BaseTexts()),
                                   {fx, fy, size.clientWidth, size.clientHeight}, notches,
                                   [&](const TWindowTexts &window, int notch) {
                                       return Zoomed(window, fx, fy, notch, size);
                                   }));
    }
}

void TViewGestures::Pan(int dx, int dy) {
    if (BeginStep({})) {
        StepWindow(Panned(WindowTextsOf(BaseTexts()), dx, dy, PictureSize()));
    }
}

void TViewGestures::ZoomAboutCentre(int notches) {
    BeginGesture();
    Zoom(kCentre, kCentre, notches);
}

void TViewGestures::Turn(double right, double up) {
    if (const std::optional<TEye> from = BeginStep({right != 0.0, up != 0.0, false})) {
        Step(*from, Turned(*from, right, up));
    }
}

void TViewGestures::MoveCloser(int notches) {
    if (const std::optional<TEye> from = BeginStep({false, false, true})) {
        Step(*from, MovedCloser(*from, notches)); // positive: towards the surface
    }
}

void TViewGestures::ResetView() {
    BeginGesture();
    if (!Idle()) {
        return;
    }
    // Home writes every text it resets, so only the others must be numbers: a malformed angle,
    // distance or window limit is simply replaced.
    TParameterTexts texts = BaseTexts();
    TWindowTexts window = WindowTextsOf(kDefaultParameterTexts);
    const TPictureSize size = PictureSize();
    try {
        window.y2 = UpperYText(window.x1, window.x2, window.y1, size.clientWidth, size.clientHeight)
                        .value_or(window.y2);
    } catch (const FloatFault &) {
        // a view without a client area: the default upper limit
    }
    WriteWindowTexts(window, texts);
    const TEye home = HomeEye();
    WriteEyeTexts(home, texts);
    if (!Checked(texts)) {
        return;
    }
    const TParameterTexts fields = panel_.FieldTexts();
    frames_->Post({texts, true});
    Step(eye_.From(fields, {true, true, true}).value_or(home), home);
}

void TViewGestures::FitToView() {
    BeginGesture();
    if (!BeginStep({})) {
        return;
    }
    std::optional<TWindowTexts> window;
    try {
        window = FitWindow(BaseTexts(), panel_.Surface(), PictureSize());
    } catch (const FloatFault &) {
        return; // the eye's projection faults: no extent to fit
    }
    StepWindow(window);
}

bool TViewGestures::CanUndo() const { return history_.CanUndo(panel_.FieldTexts()); }

bool TViewGestures::CanRedo() const { return history_.CanRedo(panel_.FieldTexts()); }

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
    commands_->Refresh();
    eye_.Forget();
    frames_->Clear();
    frames_->Post({*texts, false});
}

void TViewGestures::FrameShown(const TParameterTexts &texts, bool record) {
    DescribeFinishedPicture(panel_.ViewWindow().Picture(), texts, panel_.Surface().Typed(),
                            panel_.DrawingOptions(), panel_.Surface().Grid(), frames_->Samples(),
                            frames_->ShownHeights());
    const TParameterTexts shown = panel_.FieldTexts();
    for (const TField &row : kFields) {
        if (shown[row.field] != texts[row.field]) {
            WriteField(*panel_.EditOf(row.field), texts[row.field]);
        }
    }
    eye_.Shown(texts);
    if (record) {
        history_.Shown(texts);
        commands_->Refresh();
    }
}

void TViewGestures::FrameDropped() {
    eye_.Dropped(); // a fault (or a field made invalid meanwhile): the last good frame stays
}

// The option is the panel's, so Start draws with it too. Switching it redraws the picture from
// the fields at once, as a frame; a frame already waiting is drawn with the new option anyway.
// The texts stay, so it is no step of the undo history; like every gesture it does nothing
// during a Start run, and a field that is not a number is reported and leaves the option as it
// was. The labels' face is opened here, not in the frame, so that its fontconfig match is made
// once; where it cannot be opened the message says why and the options stay as they were.
void TViewGestures::ToggleHiddenLines() {
    ChangeDrawingOptions([](TFrameOptions &options) { options.hidden = !options.hidden; });
}

// As hidden lines are switched; the colour stays chosen while hidden lines are off, where it
// has no effect and its menu entry is greyed out.
void TViewGestures::ToggleBackSide() {
    ChangeDrawingOptions([](TFrameOptions &options) {
        options.backColour = options.backColour ? std::nullopt : std::optional(kBackSideBlue);
    });
}

void TViewGestures::ChangeDrawingOptions(void (*change)(TFrameOptions &)) {
    BeginGesture();
    if (BeginStep({})) {
        TFrameOptions options = panel_.DrawingOptions();
        change(options);
        if ((options.axes || options.heightColours) && text_ == nullptr &&
            !tk::App().Guard([this] { text_ = std::make_unique<TPictureText>(); })) {
            return; // no face for the labels: the options stay as they were
        }
        options.text = text_.get();
        panel_.SetDrawingOptions(options);
        if (!frames_->Waiting()) {
            frames_->Post({panel_.FieldTexts(), false});
        }
    }
    commands_->Refresh(); // the menu entry ticked as the option stands
}

void TViewGestures::PressDrag(bool pan) {
    BeginGesture();
    dragging_ = BeginStep({}).has_value() ? (pan ? DragKind::Pan : DragKind::Turn) : DragKind::None;
}

bool TViewGestures::Dragging() { return Idle() && dragging_ != DragKind::None; }

void TViewGestures::Drag(QPoint moved) {
    if (dragging_ == DragKind::Pan) {
        Pan(moved.x(), moved.y());
        return;
    }
    if (const std::optional<TEye> from = BeginStep({moved.x() != 0, moved.y() != 0, false})) {
        Step(*from, Dragged(*from, moved.x(), moved.y()));
    }
}

void TViewGestures::Wheel(int eighths, bool ctrl, QPointF at) {
    const bool zoom = !ctrl;
    if (!wheelBurst_ || lastNotchZoomed_ != zoom || !lastNotch_.isValid() ||
        lastNotch_.elapsed() > kWheelBurstMs) {
        BeginGesture();
    }
    wheelAngle_ += eighths;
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
        const TPictureSize size = PictureSize();
        Zoom((at.x() + kCentre) / size.width, (at.y() + kCentre) / size.height, notches);
    } else {
        MoveCloser(notches); // away from the user: towards the surface
    }
}

TViewGestures::~TViewGestures() = default;

TViewGestures *InstallViewGestures(TControl_Panel &panel, TDraw3D &view) {
    return new TViewGestures(panel, view);
}
