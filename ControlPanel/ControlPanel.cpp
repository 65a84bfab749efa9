#include "ControlPanel.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QScopeGuard>
#include <QTimer>
#include <stdexcept>

#include "Draw3D.h"
#include "Frame.h"
#include "ScreenReader.h"
#include "Sweep.h"
#include "application.h"
#include "fault.h"
#include "image_window.h"

namespace {

constexpr int kLeft = 21;
constexpr int kTop = 1;
constexpr int kWidth = 402;
constexpr int kHeight = 165;

constexpr int kViewLeft = 20;
constexpr int kViewTop = 165;
constexpr QRgb kViewBackground = 0xffffff; // beside the picture in a larger window: white

// The layout is drawn for "MS Sans Serif", which Linux does not have. Liberation Sans (Arial
// metrics) is the closest common sans face; at the labels' 15 pixels its narrow cut keeps each
// label within the width the layout gives it ("Horizont. angle" in 93 pixels). DejaVu Sans
// stands in where Liberation is missing. Character heights: 10 pixels for the window, its edits
// and buttons, 15 pixels for the labels.
QFont PanelFont(int pixelHeight, const char *family) {
    QFont font;
    font.setFamilies({QString::fromLatin1(family), QStringLiteral("DejaVu Sans Condensed"),
                      QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    font.setPixelSize(pixelHeight);
    return font;
}

constexpr const char *kFormFace = "Liberation Sans";
constexpr const char *kLabelFace = "Liberation Sans Narrow";

constexpr int kFormFontHeight = 10;
constexpr int kLabelFontHeight = 15;

template <class W>
W *Place(QWidget *parent, const char *name, TBox box, const char *text, bool enabled = true) {
    auto *widget = new W(parent);
    widget->setEnabled(enabled);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(box.left, box.top, box.width, box.height);
    widget->setText(QString::fromLatin1(text));
    return widget;
}

// The labels' face, left and top aligned in the box the layout gives them.
QLabel *PlaceLabel(QWidget *parent, const char *name, TBox box, const char *text) {
    auto *label = Place<QLabel>(parent, name, box, text);
    label->setFont(PanelFont(kLabelFontHeight, kLabelFace));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A button running `handler` guarded when it is pressed.
tk::Button *PlaceButton(QWidget *parent, const char *name, TBox box, const char *text,
                        const char *tooltip, std::function<void()> handler) {
    auto *button = Place<tk::Button>(parent, name, box, text);
    button->setToolTip(QString::fromLatin1(tooltip));
    button->OnClick = std::move(handler);
    return button;
}

// The headings above the groups of fields.
struct THeading {
    const char *name;
    TBox box;
    const char *text;
};

constexpr THeading kHeadings[] = {
    {"StaticText14", {195, 7, 39, 20}, "Scale"          },
    {"StaticText1",  {293, 7, 87, 20}, "Function limits"},
    {"StaticText10", {20, 7, 76, 20},  "Perspective"    },
};

} // namespace

TControl_Panel::TControl_Panel() : tk::Window("Control_Panel") {
    setWindowTitle(QStringLiteral("Control Panel"));
    move(kLeft, kTop);
    SetOuterSize({kWidth, kHeight});

    // The panel's face is the program's only one: as the application's font too, Qt's own
    // defaults (size hints, message boxes) load no second face.
    QApplication::setFont(PanelFont(kFormFontHeight, kFormFace));
    QWidget *client = Client();
    client->setFont(PanelFont(kFormFontHeight, kFormFace));

    Start_Button = PlaceButton(
        client, "Start_Button", {293, 85, 39, 20}, "Start",
        "Clear the picture and draw the surface from the fields, 50 steps in each direction",
        [this] { Plocha(Start_Button); });
    Exit_Button = PlaceButton(client, "Exit_Button", {338, 85, 40, 20}, "Exit", "End the program",
                              [this] { Exit(Exit_Button); });
    for (const THeading &heading : kHeadings) {
        PlaceLabel(client, heading.name, heading.box, heading.text);
    }
    for (const TField &row : kFields) {
        // The upper y is written by SetY2 only. Disabled before a screen reader first asks for
        // it (as soon as its text is set), so that it is not reported as editable.
        tk::Edit *edit = Place<tk::Edit>(client, row.edit, row.editBox, row.defaultText,
                                         row.field != TParameter::EditY2);
        Edits[IndexOf(row.field)] = edit;
        edit->setToolTip(QString::fromStdString(TooltipOf(row)));
        QLabel *label = row.label == nullptr
                            ? nullptr
                            : PlaceLabel(client, row.label, row.labelBox, row.labelText);
        NameFieldForScreenReaders(row, *edit, label);
        // Return (or Enter) in a field presses Start, after the upper y limit is derived as
        // leaving the field derives it; a fault there is shown instead.
        QObject::connect(edit, &QLineEdit::returnPressed, edit, [this, edit] {
            if (!edit->OnExit || tk::App().Guard(edit->OnExit)) {
                Start_Button->click();
            }
        });
    }
    for (tk::Edit *edit : {EditX1, EditX2, EditY1}) {
        edit->OnExit = [this, edit] { SetY2(edit); };
    }
    // Qt shows tooltips in the active window only; the panel's are wanted while the user works
    // in the view too.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // Its controls stand where the layout puts them: a smaller window would hide some of them.
    KeepMinimumSize();

    // Focus order: the controls that can take the focus, in tab order.
    QWidget *previous = nullptr;
    for (QWidget *w : std::initializer_list<QWidget *>{
             Start_Button, EditX1, EditX2, EditY1, Exit_Button, EditBoundX1, EditBoundX2,
             EditBoundY1, EditBoundY2, EditAlfa, EditBeta, EditD}) {
        w->setFocusPolicy(Qt::StrongFocus);
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, w);
        }
        previous = w;
    }
    Start_Button->setFocus(); // given when the panel is first activated

    // The creation event; an error there is shown, and the panel appears all the same.
    tk::App().Guard([this] { SetDraw3D(this); });
    // Ctrl+Q in either window does what Exit does.
    auto *quit = new QAction(QStringLiteral("Exit"), this);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    QObject::connect(quit, &QAction::triggered, this, [this] { Exit(Exit_Button); });
    addAction(quit);
    if (viewWindow_) {
        viewWindow_->addAction(quit);
    }
    show();
}

TControl_Panel::~TControl_Panel() {
    viewWindow_.reset(); // the window that shows the view's picture goes first
}

TParameterTexts TControl_Panel::FieldTexts() const {
    TParameterTexts texts;
    for (const TField &row : kFields) {
        texts[row.field] = EditOf(row.field)->text().toStdString();
    }
    return texts;
}

void TControl_Panel::SetDraw3D(QObject *) {
    view_ = std::make_unique<TDraw3D>();
    PrepareView(*view_);
    viewWindow_ = std::make_unique<tk::ImageWindow>("Draw3D", view_->Image, kViewBackground);
    view_->OnRepaint = [window = viewWindow_.get()] { window->RepaintChangedRows(); };
    tk::App().SetMainWindow(*viewWindow_);
    viewWindow_->setWindowTitle(QString::fromLatin1(surface_.Caption().c_str()));
    viewWindow_->resize(kViewWidth, kViewHeight); // the client area
    DescribeBlankPicture(viewWindow_->Picture());
    viewWindow_->move(kViewLeft, kViewTop);
    viewWindow_->OnClientResized = [this](int, int) {
        tk::App().Guard([this] { FollowViewSize(); });
    };
    viewWindow_->show();
}

void TControl_Panel::SetSurface(TSurface surface) {
    surface_ = std::move(surface);
    viewWindow_->setWindowTitle(QString::fromLatin1(surface_.Caption().c_str()));
}

void TControl_Panel::DrawAsStart() {
    tk::App().Guard([this] { Plocha(Start_Button); });
}

void TControl_Panel::FollowViewSize() {
    if (Running()) {
        resizePending_ = true; // taken when the run ends
        return;
    }
    resizePending_ = false;
    const QSize client = viewWindow_->ClientSize();
    const TPixelSize size = FittedPictureSize({client.width(), client.height()});
    if (size == TPixelSize{view_->Image.Width(), view_->Image.Height()}) {
        return;
    }
    PrepareView(*view_, size);
    viewWindow_->FitToBitmap();
    DescribeBlankPicture(viewWindow_->Picture());
    SetY2(nullptr);
    if (runsEnded_ == 0) {
        return; // still the blank picture of start-up
    }
    try {
        CheckParameterTexts(FieldTexts());
    } catch (const TInvalidNumber &) {
        return; // a field that is not a number waits for Start to say so
    }
    Plocha(nullptr); // the picture Start drew, at the new size
}

void TControl_Panel::Exit(QObject *) {
    viewWindow_->hide();
    tk::App().Halt();
}

void TControl_Panel::SetY2(QObject *) {
    const QSize client = viewWindow_->ClientSize();
    const auto text =
        UpdateWindowLimits(*view_, EditX1->text().toStdString(), EditX2->text().toStdString(),
                           EditY1->text().toStdString(), client.width(), client.height());
    if (!text) {
        return; // a limit that is not a number: Start will say so
    }
    EditY2->setText(QString::fromStdString(*text));
    EditY2->show();
}

void TControl_Panel::Plocha(QObject *) {
    // In progress from here to every way out, a fault's or a message's too.
    ++runsInProgress_;
    const auto ended = qScopeGuard([this] {
        --runsInProgress_;
        ++runsEnded_;
        if (resizePending_ && !Running()) {
            // After this handler has returned, so that the drawing again is a handler of its own.
            QTimer::singleShot(0, viewWindow_.get(),
                               [this] { tk::App().Guard([this] { FollowViewSize(); }); });
        }
    });

    const TParameterTexts texts = FieldTexts();
    try {
        CheckParameterTexts(texts);
    } catch (const TInvalidNumber &invalid) {
        tk::Edit *edit = EditOf(invalid.Field());
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        throw;
    }
    // Kept for this run, also when a Start inside it draws another formula or other options.
    const TSurface surface = surface_;
    const TFrameOptions options = drawingOptions_;
    const std::string_view typed = surface.Typed();
    viewWindow_->show();
    TSampleCount samples;
    try {
        const TStagesDrawn drawn = DrawStages(
            texts, *view_, limits_, [](int) { tk::App().ProcessMessages(); }, surface, options);
        samples = drawn.samples;
        DescribeFinishedPicture(viewWindow_->Picture(), texts, typed, options, surface.Grid(),
                                samples, drawn.heights);
    } catch (const FloatFault &fault) {
        DescribeStoppedPicture(viewWindow_->Picture(), texts, fault.what(), typed, options,
                               surface.Grid());
        // The segments drawn before the fault stay, and are shown beside its message: the run
        // repaints after whole curves only. Start has the focus once the message is closed.
        view_->RepaintImage();
        Start_Button->setFocus(Qt::OtherFocusReason);
        throw;
    }
    if (samples.AllUndefined()) { // the picture is blank: say why, as a fault is said
        Start_Button->setFocus(Qt::OtherFocusReason);
        throw std::runtime_error("All " + GroupedDigits(samples.samples) +
                                 " samples of z = " + std::string(surface.FormulaText()) +
                                 " are undefined: nothing to draw");
    }
}
