#pragma once
// The control panel: the eleven parameter fields, Start and Exit.

#include <QObject>
#include <memory>

#include "Parameters.h"
#include "controls.h"
#include "form.h"

class TFormula;

class TControl_Panel : public tk::Form {
  public:
    TControl_Panel();

    tk::Button *Start_Button;
    tk::Label *StaticText14;
    tk::Label *StaticText15;
    tk::Label *StaticText16;
    tk::Edit *EditX1;
    tk::Edit *EditX2;
    tk::Edit *EditY1;
    tk::Edit *EditY2;
    tk::Button *Exit_Button;
    tk::Label *StaticText1;
    tk::Edit *EditBoundX1;
    tk::Edit *EditBoundX2;
    tk::Edit *EditBoundY1;
    tk::Edit *EditBoundY2;
    tk::Label *StaticText2;
    tk::Label *StaticText3;
    tk::Label *StaticText10;
    tk::Label *StaticText5;
    tk::Label *StaticText6;
    tk::Edit *EditAlfa;
    tk::Edit *EditBeta;
    tk::Label *StaticText7;
    tk::Edit *EditD;

    // The surface Start draws: null for the built-in function, else the formula chosen in the
    // view's Function dialog (the gestures draw it too).
    std::shared_ptr<TFormula> Formula;

    // Start: reads the fields and draws the surface curve by curve. It handles pending messages
    // after every curve, so a Start pressed meanwhile runs inside it.
    void Plocha(QObject *Sender);

    // Whether a Start run is in progress (Plocha, nested ones included).
    bool Running() const { return runsInProgress_ > 0; }

    // Start runs ended so far, by a drawing, a fault or a message: one that saw a different
    // number before has missed a run.
    int RunsEnded() const { return runsEnded_; }

    // Exit: hides the view window and ends the program at once.
    [[noreturn]] void Exit(QObject *Sender);
    // Focus left EditX1, EditX2 or EditY1: derives EditY2 from them and the view's proportions.
    void SetY2(QObject *Sender);
    // Creation: creates and places the view window and prepares its bitmap.
    void SetDraw3D(tk::Form *Sender);

    // The edit that holds a parameter.
    tk::Edit *EditOf(TParameter field) const;
    // The texts the eleven edits hold now.
    TParameterTexts FieldTexts() const;

  private:
    int runsInProgress_ = 0;
    int runsEnded_ = 0;
};

extern TControl_Panel *Control_Panel;
