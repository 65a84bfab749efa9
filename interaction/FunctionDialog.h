#pragma once
// The view's "Function..." command (Ctrl+F, in its context menu): a small dialog to type the
// surface z = f(x, y) as a formula, pick an example, or go back to the built-in function.
//
//   OK with "x^2-y^2"     -> the panel draws it at once from its fields, as Start does; the
//                            view's caption reads "Center Projection of z=x^2-y^2"
//   OK with "x^2-"        -> the dialog stays open with its text and says what is wrong and
//                            where: "Unexpected end of formula at character 5"
//   Built-in              -> the built-in function, drawn at once; the caption "Center
//                            Projection of z=f(x,y)" as at start-up
//   Cancel, Escape        -> nothing changes
//
// Start, the gestures, saving, copying and the picture's description then all use the chosen
// function (the panel holds it: TControl_Panel::Surface).

#include <QDialog>
#include <memory>

#include "ControlPanel.h"
#include "Formula.h"
#include "Surface.h"

class QComboBox;
class QLabel;
class QLineEdit;

// The dialog itself: the formula's field (the current surface's formula, or the built-in
// function's text), the examples, a line for the message, and OK / Cancel / Built-in.
class TFunctionDialog : public QDialog {
    Q_OBJECT

  public:
    TFunctionDialog(QWidget *parent, const TSurface &current);

    // After exec() returned Accepted: the formula chosen, or null for the built-in function.
    std::shared_ptr<TFormula> Chosen() const { return chosen_; }

    // What the message line says now ("" when there is nothing to say).
    QString Message() const;

    void done(int result) override;

  private:
    QLineEdit *formula_;
    QComboBox *examples_;
    QLabel *message_;
    std::shared_ptr<TFormula> chosen_;
    bool builtIn_ = false;
};

// Opens the dialog over the view; on OK or Built-in makes the choice the panel's surface (which
// names it in the view's caption) and draws it as Start does.
void ChooseFunction(TControl_Panel &panel);
