// The view's Function dialog in the program's own windows (offscreen platform): a formula that
// does not parse keeps the dialog open with its message and text; OK draws the formula at once
// as Start would and puts it in the caption and the picture's description; Built-in goes back.

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "Formula.h"
#include "FunctionDialog.h"
#include "Sweep.h"
#include "ViewGestures.h"
#include "borrowed_surface.h"
#include "gui_fixture.h"

namespace {

// Checks the dialog from two sides: the texts it leaves in the window, and the picture compared
// byte for byte with one drawn separately by StartPicture. Choose opens the dialog through the
// program's own ChooseFunction and lets a test act inside it; Press and PressOk click its buttons,
// and Shown then reads the result. The expected picture is computed from the panel's fields as
// they stand at that moment, so a test calls StartPicture after the step it checks.
class FunctionDialog : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // The base SetUp has to come first, because the panel and the view are dereferenced here.
        // The tests that press an arrow key depend on this call.
        InstallViewGestures(*ThePanel(), *TheView());
        Pump();
    }

    static QLineEdit *FormulaEdit(QWidget *dialog) {
        return dialog->findChild<QLineEdit *>(QStringLiteral("FormulaEdit"));
    }

    static void Press(QWidget *dialog, const char *objectName) {
        QTest::mouseClick(dialog->findChild<QPushButton *>(QString::fromLatin1(objectName)),
                          Qt::LeftButton);
    }

    static void PressOk(QWidget *dialog) {
        auto *box = dialog->findChild<QDialogButtonBox *>();
        QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }

    // Runs `act` on the dialog once it is open, while ChooseFunction waits for it.
    static void Choose(std::function<void(TFunctionDialog *)> act) {
        // The timer is queued before ChooseFunction blocks, so it fires inside the dialog's own
        // event loop. `act` has to close the dialog, or ChooseFunction does not return. The null
        // check ends only this lambda, not the test that called Choose.
        QTimer::singleShot(0, [act] {
            auto *dialog = dynamic_cast<TFunctionDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(dialog);
        });
        ChooseFunction(*ThePanel());
        Pump();
    }

    // Every byte of a bitmap, row padding included (both views are prepared alike).
    static std::vector<std::uint8_t> Pixels(const tk::Bitmap &bitmap) {
        // The braces pick the vector's iterator-range constructor, since pointers do not convert
        // to bytes. The end is the row stride, not the pixel width, times the height.
        return {bitmap.Bits(),
                bitmap.Bits() + bitmap.BytesPerLine() * static_cast<std::size_t>(bitmap.Height())};
    }

    static std::vector<std::uint8_t> Shown() { return Pixels(TheView()->Image); }

    // What Start draws for the panel's texts and a formula, on a view of its own.
    static std::vector<std::uint8_t> StartPicture(TSurfaceFunction *function,
                                                  const TGrid &grid = {}) {
        TDraw3D view;
        TFunctionLimits limits;
        PrepareView(view);
        // The field texts are read at the call, so after a gesture the expected picture already
        // uses the new angle. A null function stands for the built-in one. Nothing is caught here:
        // a fault while drawing would end the calling test.
        RunDrawing(ThePanel()->FieldTexts(), view, limits, {},
                   BorrowedSurface(function).WithGrid(grid));
        return Pixels(view.Image);
    }

    static std::string Caption() { return ViewWindow().windowTitle().toStdString(); }

    static std::string Description() {
        return (&ViewWindow().Picture())->accessibleDescription().toStdString();
    }
};

TEST_F(FunctionDialog, ABadFormulaKeepsTheDialogOpenWithItsMessage) {
    // Built directly and shown without blocking, so that one dialog can be inspected between two
    // presses of OK.
    TFunctionDialog dialog(&ViewWindow(), TSurface());
    dialog.show();
    EXPECT_EQ(FormulaEdit(&dialog)->text().toStdString(), kBuiltInFormula) << "the built-in text";
    FormulaEdit(&dialog)->setText(QStringLiteral("x^2+foo(y)"));
    PressOk(&dialog);
    EXPECT_TRUE(dialog.isVisible());
    // Rejected is also the result of a dialog not yet closed, so this shows that OK did not
    // accept.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.Message().startsWith(QStringLiteral("Unknown name \"foo\" at character 5")))
        << dialog.Message().toStdString();
    EXPECT_EQ(FormulaEdit(&dialog)->text(), QStringLiteral("x^2+foo(y)")) << "the text is kept";
    // The message counts characters from 1 and the cursor from 0: in "x^2+foo(y)" the f is
    // character 5, at cursor position 4.
    EXPECT_EQ(FormulaEdit(&dialog)->cursorPosition(), 4) << "at the name";

    FormulaEdit(&dialog)->setText(QStringLiteral("x^2-y^2"));
    PressOk(&dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_NE(dialog.Chosen(), nullptr);
    EXPECT_EQ(dialog.Chosen()->Text(), "x^2-y^2");
}

TEST_F(FunctionDialog, OkDrawsTheFormulaAndShowsItInTheCaption) {
    const std::string builtInCaption = Caption();
    Choose([](TFunctionDialog *dialog) {
        FormulaEdit(dialog)->setText(QStringLiteral("x^2-y^2"));
        PressOk(dialog);
    });
    ASSERT_FALSE(ThePanel()->Surface().IsBuiltIn());
    EXPECT_EQ(Caption(), "Center Projection of z=x^2-y^2");
    TFormula saddle("x^2-y^2");
    const std::vector<std::uint8_t> drawn = StartPicture(&saddle);
    EXPECT_EQ(Shown(), drawn) << "drawn at once, as Start draws it";
    // Without this difference the comparison above would pass even if the formula were ignored.
    EXPECT_NE(drawn, StartPicture(nullptr));
    EXPECT_EQ(Description(), "Wire-frame of z = x^2-y^2, horizontal angle 30°, vertical angle "
                             "30°, distance 7");

    // One press takes the horizontal angle from 30 to 29, and the picture below is expected for
    // 29.
    QTest::keyClick(&ViewWindow(), Qt::Key_Right); // a gesture draws the formula too
    Pump();
    EXPECT_EQ(ThePanel()->EditOf(TParameter::EditAlfa)->text(), QStringLiteral("29"));
    EXPECT_EQ(Shown(), StartPicture(&saddle));

    Choose([](TFunctionDialog *dialog) {
        EXPECT_EQ(FormulaEdit(dialog)->text(), QStringLiteral("x^2-y^2")) << "the current one";
        Press(dialog, "BuiltInButton");
    });
    EXPECT_TRUE(ThePanel()->Surface().IsBuiltIn());
    EXPECT_EQ(Caption(), builtInCaption);
    EXPECT_EQ(Shown(), StartPicture(nullptr));
    EXPECT_TRUE(messages.empty());
}

TEST_F(FunctionDialog, CancelChangesNothing) {
    Choose([](TFunctionDialog *dialog) {
        // A valid formula, so that only the cancelling can be what keeps it from being used.
        FormulaEdit(dialog)->setText(QStringLiteral("x^2-y^2"));
        dialog->reject();
    });
    EXPECT_TRUE(ThePanel()->Surface().IsBuiltIn());
    EXPECT_EQ(Caption(), "Center Projection of z=f(x,y)");
}

TEST_F(FunctionDialog, AFaultWhileDrawingIsReportedAsStartReportsIt) {
    // Set before the dialog opens, because the drawing on OK reads the field. The fault comes from
    // this angle: the same formula at 30 degrees gives no message in the next test.
    ThePanel()->EditOf(TParameter::EditAlfa)->setText(QStringLiteral("90")); // no projection
    Choose([](TFunctionDialog *dialog) {
        FormulaEdit(dialog)->setText(QStringLiteral("sqrt(-x)"));
        PressOk(dialog);
    });
    EXPECT_EQ(messages, std::vector<std::string>{"Invalid floating point operation"});
    // The formula becomes the current one although its drawing faulted.
    EXPECT_EQ(Caption(), "Center Projection of z=sqrt(-x)");
    EXPECT_TRUE(Description().starts_with("Not finished: the wire-frame of z = sqrt(-x),"))
        << Description();
}

TEST_F(FunctionDialog, UndefinedSamplesAreLeftOutAndCounted) {
    // sqrt(-x) is undefined from the 26th x on (1.08e-15, not 0): 25 of the 50 columns.
    Choose([](TFunctionDialog *dialog) {
        FormulaEdit(dialog)->setText(QStringLiteral("sqrt(-x)"));
        PressOk(dialog);
    });
    EXPECT_TRUE(messages.empty());
    TFormula formula("sqrt(-x)");
    EXPECT_EQ(Shown(), StartPicture(&formula));
    // 25 undefined columns of 50 samples each make 1 250, out of 50 x 50 = 2 500.
    EXPECT_EQ(Description(), "Wire-frame of z = sqrt(-x), horizontal angle 30°, vertical angle "
                             "30°, distance 7; 1 250 of 2 500 samples undefined, left out");

    Choose([](TFunctionDialog *dialog) {
        // x-x is 0 at every sample, so each one divides by zero and none is left to draw.
        FormulaEdit(dialog)->setText(QStringLiteral("1/(x-x)"));
        PressOk(dialog);
    });
    EXPECT_EQ(messages, std::vector<std::string>{"All 2 500 samples of z = 1/(x-x) are "
                                                 "undefined: nothing to draw"});
    EXPECT_EQ(Description(), "Nothing drawn: the wire-frame of z = 1/(x-x), horizontal angle "
                             "30°, vertical angle 30°, distance 7 has all 2 500 samples undefined");
    const tk::Bitmap &shown = TheView()->Image; // nothing drawn: every pixel white
    for (int row = 0; row < shown.Height(); ++row) {
        const std::uint8_t *line = shown.ConstScanLine(row);
        // Three bytes a pixel; the padding at the end of a row is not looked at.
        ASSERT_TRUE(std::all_of(line, line + 3 * static_cast<std::ptrdiff_t>(shown.Width()),
                                [](std::uint8_t b) { return b == kWhite; }))
            << "row " << row;
    }
}

TEST_F(FunctionDialog, TheGridIsTheSurfacesForStartAndTheGestures) {
    Choose([](TFunctionDialog *dialog) {
        dialog->findChild<QSpinBox *>(QStringLiteral("GridStepsX"))->setValue(20);
        dialog->findChild<QSpinBox *>(QStringLiteral("GridStepsY"))->setValue(7);
        FormulaEdit(dialog)->setText(QStringLiteral("x^2-y^2"));
        PressOk(dialog);
    });
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ThePanel()->Surface().Grid(), (TGrid{20, 7}));
    EXPECT_EQ(Caption(), "Center Projection of z=x^2-y^2, grid 20 x 7");
    EXPECT_EQ(Description(), "Wire-frame of z = x^2-y^2, grid 20 x 7, horizontal angle 30°, "
                             "vertical angle 30°, distance 7");
    TFormula saddle("x^2-y^2");
    EXPECT_EQ(Shown(), StartPicture(&saddle, {20, 7}));
    // Shows that the grid makes a visible difference, so the match above cannot come from the
    // default grid.
    EXPECT_NE(Shown(), StartPicture(&saddle));

    QTest::keyClick(&ViewWindow(), Qt::Key_Right); // a gesture's frame keeps the grid
    Pump();
    EXPECT_EQ(Shown(), StartPicture(&saddle, {20, 7}));
    ThePanel()->DrawAsStart(); // and Start
    EXPECT_EQ(Shown(), StartPicture(&saddle, {20, 7}));

    Choose([](TFunctionDialog *dialog) {
        EXPECT_EQ(dialog->findChild<QSpinBox *>(QStringLiteral("GridStepsX"))->value(), 20);
        EXPECT_EQ(dialog->findChild<QSpinBox *>(QStringLiteral("GridStepsY"))->value(), 7);
        QSpinBox *stepsX = dialog->findChild<QSpinBox *>(QStringLiteral("GridStepsX"));
        EXPECT_EQ(stepsX->minimum(), 1);
        EXPECT_EQ(stepsX->maximum(), 800);
        // Both steps return to 50, the default grid that StartPicture(nullptr) draws with below
        // and that the caption leaves out.
        dialog->findChild<QSpinBox *>(QStringLiteral("GridStepsY"))->setValue(50);
        stepsX->setValue(50);
        Press(dialog, "BuiltInButton");
    });
    EXPECT_EQ(Caption(), "Center Projection of z=f(x,y)") << "50 x 50 is not named";
    EXPECT_EQ(Shown(), StartPicture(nullptr));
}

} // namespace
