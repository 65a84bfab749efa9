/*
 * Runs a modal dialog that turns a typed formula and two step counts into the panel's next
 * surface. Accepting and rejecting both end in done(), which parses the text and either closes the
 * dialog or keeps it open with the parser's message. The result passes through chosen_, where null
 * stands for the built-in function, and builtIn_ makes done() skip the parsing. ChooseFunction
 * reads the result and the grid after exec() returns, while the dialog and its fields still exist.
 */
#include "FunctionDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "application.h"
#include "controls.h"
#include "image_window.h"

namespace {

// Both strings are read up to their terminating null, so a formula given by data() must have one.
struct TExample {
    const char *name;
    const char *formula;
};

// The examples the dialog offers; the first is the built-in function.
constexpr TExample kExamples[] = {
    {"Built-in surface", kBuiltInFormula.data()            },
    {"Saddle",           "x^2-y^2"                         },
    {"Paraboloid",       "(x^2+y^2)/4"                     },
    {"Ripple",           "cos(3*sqrt(x^2+y^2))/(1+x^2+y^2)"},
};

} // namespace

TFunctionDialog::TFunctionDialog(QWidget *parent, const TSurface &current) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Function"));
    setObjectName(QStringLiteral("FunctionDialog"));

    formula_ = new QLineEdit(this);
    formula_->setObjectName(QStringLiteral("FormulaEdit"));
    // The std::string copy supplies the terminating null and lives until the statement ends, when
    // the field already has its own text.
    formula_->setText(QString::fromLatin1(std::string(current.FormulaText()).c_str()));
    formula_->setToolTip(
        QStringLiteral("z as a formula in x and y: + - * / ^ (or **), parentheses, pi, e, sin cos "
                       "tan asin acos atan sinh cosh tanh exp ln (natural) log (base 10) sqrt abs "
                       "floor ceil sgn, atan2(y, x) min(a, b) max(a, b) hypot(a, b) mod(a, b)"));
    formula_->setAccessibleName(QStringLiteral("Formula"));

    examples_ = new QComboBox(this);
    examples_->setObjectName(QStringLiteral("FormulaExamples"));
    examples_->setAccessibleName(QStringLiteral("Examples"));
    examples_->addItem(QStringLiteral("Pick an example\u2026"));
    for (const TExample &example : kExamples) {
        // The bare formula travels as item data, so picking the second example puts "x^2-y^2" in
        // the field, not "Saddle: x^2-y^2".
        examples_->addItem(QStringLiteral("%1: %2").arg(QString::fromLatin1(example.name),
                                                        QString::fromLatin1(example.formula)),
                           QString::fromLatin1(example.formula));
    }
    // activated fires only for the user's picks, and also when the same entry is picked again,
    // which restores an example edited since. Entry 0 is the prompt and has no data; without the
    // test it would empty the field.
    connect(examples_, &QComboBox::activated, this, [this](int index) {
        if (index > 0) {
            formula_->setText(examples_->itemData(index).toString());
            message_->clear();
            formula_->setFocus(Qt::OtherFocusReason);
        }
    });

    // The grid: one field a variable, as the sweep steps them apart.
    const auto stepsField = [this](const char *name, const char *accessible, int steps) {
        auto *field = new QSpinBox(this);
        field->setObjectName(QString::fromLatin1(name));
        field->setAccessibleName(QString::fromLatin1(accessible));
        // The range must come before the value: a new spin box stops at 99, so a grid of 200 steps
        // would be cut to 99.
        field->setRange(kMinSteps, kMaxSteps);
        field->setValue(steps);
        field->setToolTip(QStringLiteral("Into how many steps the function limits' range is "
                                         "divided (%1 to %2; %3 at start-up)")
                              .arg(kMinSteps)
                              .arg(kMaxSteps)
                              .arg(kDefaultSteps));
        return field;
    };
    stepsX_ = stepsField("GridStepsX", "Grid steps in x", current.Grid().stepsX);
    stepsY_ = stepsField("GridStepsY", "Grid steps in y", current.Grid().stepsY);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("FormulaMessage"));
    message_->setWordWrap(true);
    // Otherwise the label would guess the format and could render a message that resembles markup.
    message_->setTextFormat(Qt::PlainText);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // A button with the reset role emits neither accepted nor rejected, so it needs its own
    // connection.
    QPushButton *builtIn =
        buttons->addButton(QStringLiteral("Built-in"), QDialogButtonBox::ResetRole);
    builtIn->setObjectName(QStringLiteral("BuiltInButton"));
    builtIn->setToolTip(
        QStringLiteral("Draw the built-in function exp(-x^2-y^2)*cos(4*x^2+2*y^2)"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(builtIn, &QPushButton::clicked, this, [this] {
        // Set before accept(), which calls done() at once; the field's text is then ignored, even
        // if it would not parse.
        builtIn_ = true;
        accept();
    });

    auto *form = new QFormLayout;
    auto *formulaLabel = new QLabel(QStringLiteral("&z ="), this);
    formulaLabel->setBuddy(formula_);
    form->addRow(formulaLabel, formula_);
    auto *examplesLabel = new QLabel(QStringLiteral("&Examples"), this);
    examplesLabel->setBuddy(examples_);
    form->addRow(examplesLabel, examples_);
    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(stepsX_);
    auto *byLabel = new QLabel(QStringLiteral("&by"), this);
    byLabel->setBuddy(stepsY_);
    gridRow->addWidget(byLabel);
    gridRow->addWidget(stepsY_);
    gridRow->addStretch();
    auto *gridLabel = new QLabel(QStringLiteral("&Grid steps"), this);
    gridLabel->setBuddy(stepsX_);
    form->addRow(gridLabel, gridRow);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(message_);
    layout->addWidget(buttons);
    // The height comes from the finished layout, so this follows the adding of the rows.
    resize(480, sizeHint().height());
    formula_->setFocus(Qt::OtherFocusReason);
}

QString TFunctionDialog::Message() const { return message_->text(); }

TGrid TFunctionDialog::ChosenGrid() const { return {stepsX_->value(), stepsY_->value()}; }

// Returning without calling QDialog::done leaves exec() running, which is how a refused formula
// keeps the dialog open.
void TFunctionDialog::done(int result) {
    if (result != QDialog::Accepted) {
        QDialog::done(result);
        return;
    }
    if (builtIn_) {
        chosen_.reset();
        QDialog::done(result);
        return;
    }
    try {
        // Typed letters beyond ASCII reach the check as UTF-8, which refuses them by position.
        chosen_ = std::make_shared<TFormula>(formula_->text().toUtf8().toStdString());
    } catch (const TFormulaError &error) {
        // Refused: the dialog stays open with the text, the message says what and where.
        message_->setText(QString::fromUtf8(error.what()));
        formula_->setFocus(Qt::OtherFocusReason);
        // Positions count from 1 and the cursor from 0: for "x^2-" an error at character 5 puts
        // the cursor at 4, after the minus. Position 0 leaves the cursor alone.
        if (error.Position() > 0) {
            formula_->setCursorPosition(error.Position() - 1);
        }
        return;
    }
    QDialog::done(result);
}

void ChooseFunction(TControl_Panel &panel) {
    TFunctionDialog dialog(&panel.ViewWindow(), panel.Surface());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The surface is set before drawing, since the drawing uses it. The grid applies to the
    // built-in function too.
    panel.SetSurface(SurfaceOf(dialog.Chosen()).WithGrid(dialog.ChosenGrid()));
    panel.DrawAsStart(); // drawn at once, as Start draws, its faults reported as Start's
}
