#pragma once
// The view's "Function..." command (Ctrl+F, in its context menu): the surface's dialog, to type
// z = f(x, y) as a formula, pick an example, or go back to the built-in function, and to set the
// grid it is swept on (the steps of the x and the y range, 1 to 800 each, 50 at start-up).
//
//   OK with "x^2-y^2"     -> the panel draws it at once from its fields, as Start does; the
//                            view's caption reads "Center Projection of z=x^2-y^2"
//   OK with "x^2-"        -> the dialog stays open with its text and says what is wrong and
//                            where: "Unexpected end of formula at character 5"
//   Built-in              -> the built-in function, drawn at once; the caption "Center
//                            Projection of z=f(x,y)" as at start-up
//   grid 200, 100 and OK  -> drawn on 200 x 100 steps; the caption reads "Center Projection of
//                            z=x^2-y^2, grid 200 x 100"
//   Cancel, Escape        -> nothing changes
//
// Start, the gestures, saving, copying and the picture's description then all use the chosen
// function and grid (the panel holds them: TControl_Panel::Surface).

#include <QDialog>
#include <memory>

#include "ControlPanel.h"
#include "Formula.h"
#include "Surface.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// The dialog itself: the formula's field (the current surface's formula, or the built-in
// function's text), the examples, the grid's two step fields (the current surface's grid), a
// line for the message, and OK / Cancel / Built-in.
class TFunctionDialog : public QDialog {
    Q_OBJECT

  public:
    TFunctionDialog(QWidget *parent, const TSurface &current);

    // After exec() returned Accepted: the formula chosen, or null for the built-in function.
    std::shared_ptr<TFormula> Chosen() const { return chosen_; }

    // The grid the two step fields hold.
    TGrid ChosenGrid() const;

    // What the message line says now ("" when there is nothing to say).
    QString Message() const;

    void done(int result) override;

  private:
    QLineEdit *formula_;
    QComboBox *examples_;
    QLabel *message_;
    QSpinBox *stepsX_;
    QSpinBox *stepsY_;
    std::shared_ptr<TFormula> chosen_;
    bool builtIn_ = false;
};

// Opens the dialog over the view; on OK or Built-in makes the choice, on the grid chosen, the
// panel's surface (which names it in the view's caption) and draws it as Start does.
void ChooseFunction(TControl_Panel &panel);
