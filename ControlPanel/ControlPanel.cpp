#include "ControlPanel.h"

#include <QApplication>
#include <QFont>
#include <QScopeGuard>

#include "Draw3D.h"
#include "Formula.h"
#include "ScreenReader.h"
#include "Sweep.h"
#include "application.h"
#include "fault.h"
#include "form_window.h"

TControl_Panel *Control_Panel = nullptr;

namespace {

constexpr int kLeft = 21;
constexpr int kTop = 1;
constexpr int kWidth = 402;
constexpr int kHeight = 165;

constexpr int kViewLeft = 20;
constexpr int kViewTop = 165;
constexpr const char *kViewCaption = "Center Projection of z=f(x,y)";

// The layout is drawn for "MS Sans Serif", which Linux does not have. Liberation Sans (Arial
// metrics) is the closest common sans face; at the labels' 15 pixels its narrow cut keeps each
// label within the width the layout gives it ("Horizont. angle" in 93 pixels). DejaVu Sans
// stands in where Liberation is missing. Character heights: 10 pixels for the form, its edits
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

// The text a parameter's edit starts with.
const char *DefaultText(TParameter field) { return FieldOf(field).defaultText; }

template <class W>
W *Place(QWidget *parent, const char *name, int left, int top, int width, int height,
         const char *text) {
    auto *widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    widget->setText(QString::fromLatin1(text));
    return widget;
}

// Gives every edit and button its tooltip: the meaning, the unit and an example. They show
// whichever window is active.
void SetPanelTooltips(TControl_Panel &panel) {
    for (const TField &row : kFields) {
        panel.EditOf(row.field)->setToolTip(QString::fromStdString(TooltipOf(row)));
    }
    panel.Start_Button->setToolTip(QStringLiteral(
        "Clear the picture and draw the surface from the fields, 50 steps in each direction"));
    panel.Exit_Button->setToolTip(QStringLiteral("End the program"));
    // Qt shows tooltips in the active window only; the panel's are wanted while the user works
    // in the view too.
    tk::App().WindowOf(panel).setAttribute(Qt::WA_AlwaysShowToolTips);
}

} // namespace

TControl_Panel::TControl_Panel() : tk::Form("Control_Panel") {
    SetCaption("Control Panel");
    SetLeft(kLeft);
    SetTop(kTop);
    SetSize(kWidth, kHeight);

    // The panel's face is the program's only one: as the application's font too, Qt's own
    // defaults (size hints, message boxes) load no second face.
    QApplication::setFont(PanelFont(kFormFontHeight, kFormFace));
    QWidget *client = tk::App().WindowOf(*this).Client();
    client->setFont(PanelFont(kFormFontHeight, kFormFace));

    // In tab order.
    Start_Button = Place<tk::Button>(client, "Start_Button", 293, 85, 39, 20, "Start");
    StaticText14 = Place<tk::Label>(client, "StaticText14", 195, 7, 39, 20, "Scale");
    StaticText15 = Place<tk::Label>(client, "StaticText15", 150, 33, 20, 20, "x =");
    StaticText16 = Place<tk::Label>(client, "StaticText16", 150, 59, 21, 20, "y =");
    EditX1 = Place<tk::Edit>(client, "EditX1", 176, 33, 39, 21, DefaultText(TParameter::EditX1));
    EditX2 = Place<tk::Edit>(client, "EditX2", 221, 33, 40, 21, DefaultText(TParameter::EditX2));
    EditY1 = Place<tk::Edit>(client, "EditY1", 176, 59, 39, 21, DefaultText(TParameter::EditY1));
    EditY2 = Place<tk::Edit>(client, "EditY2", 221, 59, 40, 21, DefaultText(TParameter::EditY2));
    Exit_Button = Place<tk::Button>(client, "Exit_Button", 338, 85, 40, 20, "Exit");
    StaticText1 = Place<tk::Label>(client, "StaticText1", 293, 7, 87, 20, "Function limits");
    EditBoundX1 = Place<tk::Edit>(client, "EditBoundX1", 293, 33, 39, 21,
                                  DefaultText(TParameter::EditBoundX1));
    EditBoundX2 = Place<tk::Edit>(client, "EditBoundX2", 338, 33, 40, 21,
                                  DefaultText(TParameter::EditBoundX2));
    EditBoundY1 = Place<tk::Edit>(client, "EditBoundY1", 293, 59, 39, 21,
                                  DefaultText(TParameter::EditBoundY1));
    EditBoundY2 = Place<tk::Edit>(client, "EditBoundY2", 338, 59, 40, 21,
                                  DefaultText(TParameter::EditBoundY2));
    StaticText2 = Place<tk::Label>(client, "StaticText2", 267, 33, 20, 20, "x =");
    StaticText3 = Place<tk::Label>(client, "StaticText3", 267, 59, 21, 20, "y =");
    StaticText10 = Place<tk::Label>(client, "StaticText10", 20, 7, 76, 20, "Perspective");
    StaticText5 = Place<tk::Label>(client, "StaticText5", 13, 33, 93, 20, "Horizont. angle");
    StaticText6 = Place<tk::Label>(client, "StaticText6", 13, 59, 86, 20, "Vertical angle");
    EditAlfa =
        Place<tk::Edit>(client, "EditAlfa", 104, 33, 40, 21, DefaultText(TParameter::EditAlfa));
    EditBeta =
        Place<tk::Edit>(client, "EditBeta", 104, 59, 40, 21, DefaultText(TParameter::EditBeta));
    StaticText7 = Place<tk::Label>(client, "StaticText7", 13, 85, 72, 20, "Center Dist.");
    EditD = Place<tk::Edit>(client, "EditD", 104, 85, 40, 21, DefaultText(TParameter::EditD));

    for (tk::Label *label : {StaticText14, StaticText15, StaticText16, StaticText1, StaticText2,
                             StaticText3, StaticText10, StaticText5, StaticText6, StaticText7}) {
        label->setFont(PanelFont(kLabelFontHeight, kLabelFace));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    EditY2->setEnabled(false); // written by SetY2 only
    SetPanelTooltips(*this);
    NameFieldsForScreenReaders(*this);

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

    Start_Button->OnClick = [this] { Plocha(Start_Button); };
    Exit_Button->OnClick = [this] { Exit(Exit_Button); };
    EditX1->OnExit = [this] { SetY2(EditX1); };
    EditX2->OnExit = [this] { SetY2(EditX2); };
    EditY1->OnExit = [this] { SetY2(EditY1); };
    // Return (or Enter) in a field presses Start, after the upper y limit is derived as leaving
    // the field derives it; a fault there is shown instead.
    for (const TField &row : kFields) {
        tk::Edit *edit = EditOf(row.field);
        QObject::connect(edit, &QLineEdit::returnPressed, edit, [this, edit] {
            if (!edit->OnExit || tk::App().Guard(edit->OnExit)) {
                Start_Button->click();
            }
        });
    }
    OnCreate = [this] { SetDraw3D(this); };
    SetVisible(true);
}

tk::Edit *TControl_Panel::EditOf(TParameter field) const {
    switch (field) {
    case TParameter::EditX1:
        return EditX1;
    case TParameter::EditX2:
        return EditX2;
    case TParameter::EditY1:
        return EditY1;
    case TParameter::EditY2:
        return EditY2;
    case TParameter::EditBoundX1:
        return EditBoundX1;
    case TParameter::EditBoundX2:
        return EditBoundX2;
    case TParameter::EditBoundY1:
        return EditBoundY1;
    case TParameter::EditBoundY2:
        return EditBoundY2;
    case TParameter::EditD:
        return EditD;
    case TParameter::EditAlfa:
        return EditAlfa;
    case TParameter::EditBeta:
        return EditBeta;
    }
    return nullptr;
}

TParameterTexts TControl_Panel::FieldTexts() const {
    TParameterTexts texts;
    for (const TField &row : kFields) {
        texts[row.field] = EditOf(row.field)->text().toStdString();
    }
    return texts;
}

void TControl_Panel::SetDraw3D(tk::Form *) {
    tk::App().CreateForm(Draw3D);
    Draw3D->SetCaption(kViewCaption);
    PrepareView(*Draw3D);
    tk::App().WindowOf(*Draw3D).ShowControls(*Draw3D->Panel,
                                             {Draw3D->Image.get(), Draw3D->MemoryImage.get()});
    DescribeBlankPicture(*Draw3D);
    Draw3D->SetTop(kViewTop);
    Draw3D->SetLeft(kViewLeft);
    Draw3D->Show();
}

void TControl_Panel::Exit(QObject *) {
    Draw3D->Hide();
    tk::App().Halt();
}

void TControl_Panel::SetY2(QObject *) {
    const auto text = UpdateWindowLimits(*Draw3D, EditX1->text().toStdString(),
                                         EditX2->text().toStdString(), EditY1->text().toStdString(),
                                         Draw3D->ClientWidth(), Draw3D->ClientHeight());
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
    // Kept for this run, also when a Start inside it draws another formula.
    const std::shared_ptr<TFormula> formula = Formula;
    const std::string_view typed = formula ? std::string_view(formula->Text()) : "";
    try {
        RunDrawing(
            texts, *Draw3D, [](int) { tk::App().ProcessMessages(); }, formula.get());
        DescribeFinishedPicture(*Draw3D, texts, typed);
    } catch (const FloatFault &fault) {
        DescribeStoppedPicture(*Draw3D, texts, fault.what(), typed);
        // The segments drawn before the fault stay, and are shown beside its message: the run
        // repaints after whole curves only. Start has the focus once the message is closed.
        Draw3D->Image->Repaint();
        Start_Button->setFocus(Qt::OtherFocusReason);
        throw;
    }
}
