// The view's Function dialog in the program's own windows (offscreen platform): a formula that
// does not parse keeps the dialog open with its message and text; OK draws the formula at once
// as Start would and puts it in the caption and the picture's description; Built-in goes back.

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "Formula.h"
#include "FunctionDialog.h"
#include "Sweep.h"
#include "ViewGestures.h"
#include "borrowed_surface.h"
#include "gui_fixture.h"

namespace {

class FunctionDialog : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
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
        return {bitmap.Bits(),
                bitmap.Bits() + bitmap.BytesPerLine() * static_cast<std::size_t>(bitmap.Height())};
    }

    static std::vector<std::uint8_t> Shown() { return Pixels(TheView()->Image); }

    // What Start draws for the panel's texts and a formula, on a view of its own.
    static std::vector<std::uint8_t> StartPicture(TSurfaceFunction *function) {
        TDraw3D view;
        TFunctionLimits limits;
        PrepareView(view);
        RunDrawing(ThePanel()->FieldTexts(), view, limits, {}, BorrowedSurface(function));
        return Pixels(view.Image);
    }

    static std::string Caption() { return ViewWindow().windowTitle().toStdString(); }

    static std::string Description() {
        return (&ViewWindow().Picture())->accessibleDescription().toStdString();
    }
};

TEST_F(FunctionDialog, ABadFormulaKeepsTheDialogOpenWithItsMessage) {
    TFunctionDialog dialog(&ViewWindow(), TSurface());
    dialog.show();
    EXPECT_EQ(FormulaEdit(&dialog)->text().toStdString(), kBuiltInFormula) << "the built-in text";
    FormulaEdit(&dialog)->setText(QStringLiteral("x^2+foo(y)"));
    PressOk(&dialog);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.Message().startsWith(QStringLiteral("Unknown name \"foo\" at character 5")))
        << dialog.Message().toStdString();
    EXPECT_EQ(FormulaEdit(&dialog)->text(), QStringLiteral("x^2+foo(y)")) << "the text is kept";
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
    EXPECT_NE(drawn, StartPicture(nullptr));
    EXPECT_EQ(Description(), "Wire-frame of z = x^2-y^2, horizontal angle 30°, vertical angle "
                             "30°, distance 7");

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
        FormulaEdit(dialog)->setText(QStringLiteral("x^2-y^2"));
        dialog->reject();
    });
    EXPECT_TRUE(ThePanel()->Surface().IsBuiltIn());
    EXPECT_EQ(Caption(), "Center Projection of z=f(x,y)");
}

TEST_F(FunctionDialog, AFaultWhileDrawingIsReportedAsStartReportsIt) {
    Choose([](TFunctionDialog *dialog) {
        FormulaEdit(dialog)->setText(QStringLiteral("sqrt(-x)"));
        PressOk(dialog);
    });
    EXPECT_EQ(messages, std::vector<std::string>{"Invalid floating point operation"});
    EXPECT_EQ(Caption(), "Center Projection of z=sqrt(-x)");
    EXPECT_TRUE(Description().starts_with("Not finished: the wire-frame of z = sqrt(-x),"))
        << Description();
}

} // namespace
