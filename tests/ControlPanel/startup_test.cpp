// Start-up: both windows with their captions, places, controls and default texts, the raster
// surface, and what the user's window actions do.

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "fault.h"
#include "gui_fixture.h"

namespace {

// Searches the whole tree below the window and gives nullptr when no widget has that name. Callers
// that use the result unchecked rely on the name being in kControls.
QWidget *Child(QWidget &window, const char *name) {
    return window.findChild<QWidget *>(QString::fromLatin1(name));
}

// Position and size are compared with QWidget::geometry(), so they are relative to the parent
// widget and in pixels.
struct ControlRow {
    const char *name;
    int left, top, width, height;
    const char *text; // caption or default text
    bool enabled;
};

// EditY2 is the one disabled row, as its text is derived: the x limits span 3.2 - -3.8 = 7, and in
// a 750 by 500 view -3 + 500 * 7 / 750 = 1.67 to two decimals.
constexpr ControlRow kControls[] = {
    {"Start_Button", 293, 85, 39, 20, "Start",           true },
    {"StaticText14", 195, 7,  39, 20, "Scale",           true },
    {"StaticText15", 150, 33, 20, 20, "x =",             true },
    {"StaticText16", 150, 59, 21, 20, "y =",             true },
    {"EditX1",       176, 33, 39, 21, "-3.8",            true },
    {"EditX2",       221, 33, 40, 21, "3.2",             true },
    {"EditY1",       176, 59, 39, 21, "-3",              true },
    {"EditY2",       221, 59, 40, 21, "1.67",            false},
    {"Exit_Button",  338, 85, 40, 20, "Exit",            true },
    {"StaticText1",  293, 7,  87, 20, "Function limits", true },
    {"EditBoundX1",  293, 33, 39, 21, "-2.5",            true },
    {"EditBoundX2",  338, 33, 40, 21, "2.5",             true },
    {"EditBoundY1",  293, 59, 39, 21, "-2.5",            true },
    {"EditBoundY2",  338, 59, 40, 21, "2.5",             true },
    {"StaticText2",  267, 33, 20, 20, "x =",             true },
    {"StaticText3",  267, 59, 21, 20, "y =",             true },
    {"StaticText10", 20,  7,  76, 20, "Perspective",     true },
    {"StaticText5",  13,  33, 93, 20, "Horizont. angle", true },
    {"StaticText6",  13,  59, 86, 20, "Vertical angle",  true },
    {"EditAlfa",     104, 33, 40, 21, "30",              true },
    {"EditBeta",     104, 59, 40, 21, "30",              true },
    {"StaticText7",  13,  85, 72, 20, "Center Dist.",    true },
    {"EditD",        104, 85, 40, 21, "7",               true },
};

// Widgets that are neither edits nor buttons are read through their "text" property, which a
// QLabel has. A widget without one gives an empty string, so its row fails on the text instead of
// crashing.
QString TextOf(QWidget *w) {
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        return edit->text();
    }
    if (auto *button = qobject_cast<QPushButton *>(w)) {
        return button->text();
    }
    return w->property("text").toString();
}

} // namespace

TEST_F(ProgramTest, ControlPanelHasEveryControlAtItsPlace) {
    TControl_Panel &panel = PanelWindow();
    EXPECT_EQ(panel.windowTitle().toStdString(), "Control Panel");
    EXPECT_EQ(panel.objectName().toStdString(), "Control_Panel");
    EXPECT_TRUE(panel.isVisible());
    // frameGeometry() includes the window frame, unlike the geometry() used for the controls
    // below.
    EXPECT_EQ(panel.frameGeometry().topLeft(), QPoint(21, 1));
    EXPECT_EQ(panel.frameGeometry().size(), QSize(402, 165));
    for (const ControlRow &row : kControls) {
        SCOPED_TRACE(row.name);
        QWidget *w = Child(panel, row.name);
        // Stops the test at the first missing control, since the checks after it dereference the
        // pointer.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), QRect(row.left, row.top, row.width, row.height));
        EXPECT_EQ(TextOf(w).toStdString(), row.text);
        EXPECT_EQ(w->isEnabled(), row.enabled);
    }
}

// A size below the layout's must be held at the size the panel opened with. The visible region is
// checked as well, because a button can keep its geometry and still be clipped by its window; 40
// by 20 is Exit_Button's full size in kControls.
TEST_F(ProgramTest, ControlPanelCannotBeMadeSmallerThanItsLayout) {
    TControl_Panel &panel = PanelWindow();
    const QSize placed = panel.size();
    panel.resize(200, 60); // would hide Start and Exit
    Pump();
    EXPECT_EQ(panel.size(), placed);
    EXPECT_EQ(Child(panel, "Exit_Button")->visibleRegion().boundingRect().size(), QSize(40, 20));
}

// pixelSize() gives -1 for a font set in points, so these checks also require the sizes to be set
// in pixels.
TEST_F(ProgramTest, LabelsUseTheLargerFont) {
    EXPECT_EQ(Child(PanelWindow(), "StaticText5")->font().pixelSize(), 15);
    EXPECT_EQ(Child(PanelWindow(), "EditAlfa")->font().pixelSize(), 10);
    EXPECT_EQ(Child(PanelWindow(), "Start_Button")->font().pixelSize(), 10);
}

// Walks the Tab chain once round from Start_Button. The order is not that of kControls:
// Exit_Button comes between EditY1 and EditBoundX1. EditY2 is missing because Tab passes over
// disabled widgets.
TEST_F(ProgramTest, FocusOrderSkipsLabelsAndTheDisabledEdit) {
    const std::vector<std::string> expected = {
        "Start_Button", "EditX1",      "EditX2",      "EditY1",   "Exit_Button", "EditBoundX1",
        "EditBoundX2",  "EditBoundY1", "EditBoundY2", "EditAlfa", "EditBeta",    "EditD"};
    // QApplication::focusWidget() is null while no window of the program is active, so the panel
    // is activated and the events handled before the first look.
    PanelWindow().activateWindow();
    Pump();
    std::vector<std::string> visited;
    QWidget *w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName().toStdString(), "Start_Button");
    // The name is noted before Tab is sent, so after as many Tabs as there are entries the focus
    // must be back on Start_Button, which the last check confirms.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        visited.push_back(QApplication::focusWidget()->objectName().toStdString());
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &tab);
        Pump();
    }
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "Start_Button");
}

// The size is that of the viewport, the area left for the picture, while the position is that of
// the outer frame.
TEST_F(ProgramTest, ViewWindowIsTheMainWindowAtItsPlace) {
    tk::ImageWindow &view = ViewWindow();
    EXPECT_EQ(tk::App().MainWindow(), &view);
    EXPECT_EQ(view.windowTitle().toStdString(), "Center Projection of z=f(x,y)");
    EXPECT_EQ(view.viewport()->size(), QSize(750, 500));
    EXPECT_EQ(view.frameGeometry().topLeft(), QPoint(20, 165));
    EXPECT_TRUE(view.isVisible());
}

TEST_F(ProgramTest, SurfaceIsWhite750x500WithTheImageInsideThePanelBevel) {
    const tk::Bitmap &bitmap = TheView()->Image;
    // These are assertions because the loops below read 3 * 750 bytes from each of 500 rows; a
    // smaller bitmap or fewer bytes per pixel would take them past its end.
    ASSERT_EQ(bitmap.GetPixelFormat(), tk::PixelFormat::Bits24);
    ASSERT_EQ(bitmap.Width(), 750);
    ASSERT_EQ(bitmap.Height(), 500);
    for (int row = 0; row < 500; ++row) {
        const std::uint8_t *line = bitmap.ConstScanLine(row);
        for (int i = 0; i < 3 * 750; ++i) {
            ASSERT_EQ(line[i], 255) << "row " << row << " byte " << i;
        }
    }
    QWidget *panel = ViewWindow().widget();
    QWidget *image = &ViewWindow().Picture();
    EXPECT_EQ(panel->geometry(), QRect(0, 0, 750, 500));
    EXPECT_EQ(image->parentWidget(), panel);
    EXPECT_EQ(image->geometry(), QRect(1, 1, 750, 500)); // last row and column lie outside
    // findChildren() searches all levels, so one result means that the picture is the only widget
    // below the panel.
    EXPECT_EQ(panel->findChildren<QWidget *>().size(), 1) << "a hidden image beside the picture";
}

TEST_F(ProgramTest, ClearImageStoresBlueGreenRed) {
    // Three different values, so that any swap of the colours shows: red 1, green 2 and blue 3
    // must lie in memory as 3, 2, 1.
    TheView()->ClearImage(1, 2, 3);
    const tk::Bitmap &bitmap = TheView()->Image;
    for (int row = 0; row < 500; ++row) {
        const std::uint8_t *line = bitmap.ConstScanLine(row);
        for (int col = 0; col < 750; ++col) {
            ASSERT_EQ(line[3 * col], 3);
            ASSERT_EQ(line[3 * col + 1], 2);
            ASSERT_EQ(line[3 * col + 2], 1);
        }
    }
}

// The picture follows the client area: the same size, inside the panel's bevel at the top-left
// corner, no scroll bars, white until Start has drawn, and EditY2 derived again from the new
// proportions: -3 + H * 7 / W.
TEST_F(ProgramTest, ResizingTheViewResizesThePictureAndDerivesTheUpperY) {
    tk::ImageWindow &view = ViewWindow();
    QWidget *image = &view.Picture();
    view.resize(400, 300);
    Pump();
    EXPECT_EQ(TheView()->Image.Width(), 400);
    EXPECT_EQ(TheView()->Image.Height(), 300);
    EXPECT_EQ(view.widget()->geometry(), QRect(0, 0, 400, 300));
    EXPECT_EQ(image->geometry(), QRect(1, 1, 400, 300));
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(view.verticalScrollBar()->isVisible());
    // By the formula above, -3 + 300 * 7 / 400 = 2.25.
    EXPECT_EQ(ThePanel()->EditY2->text().toStdString(), "2.25");
    EXPECT_EQ(ThePanel()->RunsEnded(), 0) << "nothing drawn before Start";
    for (int row = 0; row < 300; ++row) {
        const std::uint8_t *line = TheView()->Image.ConstScanLine(row);
        ASSERT_TRUE(std::all_of(line, line + 3 * 400, [](std::uint8_t b) { return b == 255; }));
    }
    view.resize(1000, 700);
    Pump();
    EXPECT_EQ(image->geometry(), QRect(1, 1, 1000, 700));
    EXPECT_EQ(view.viewport()->size(), QSize(1000, 700));
    // -3 + 700 * 7 / 1000 = 1.9, written with two decimals.
    EXPECT_EQ(ThePanel()->EditY2->text().toStdString(), "1.90");
}

// Once Start has drawn, a resize draws the picture again at the new size; one during a run is
// taken when the run ends, and draws then.
TEST_F(ProgramTest, AResizeDrawsAgainAndOneDuringARunWaitsForItsEnd) {
    tk::ImageWindow &view = ViewWindow();
    // A finished run is needed first: before one, a resize only leaves a white picture, as the
    // previous test shows.
    QTest::mouseClick(ThePanel()->Start_Button, Qt::LeftButton);
    Pump();
    ASSERT_EQ(ThePanel()->RunsEnded(), 1);
    view.resize(500, 500);
    Pump();
    EXPECT_EQ(TheView()->Image.Width(), 500);
    EXPECT_EQ(ThePanel()->RunsEnded(), 2) << "drawn again";
    // -3 + 500 * 7 / 500 = 4.
    EXPECT_EQ(ThePanel()->EditY2->text().toStdString(), "4.00");

    bool resized = false;
    int widthDuringTheRun = 0;
    int curves = 0;
    // Takes the place of the view's repaint hook, so it must still repaint the changed rows
    // itself. The count is not reset, so the resize happens once, although the drawing at the new
    // size can call the hook too.
    TheView()->OnRepaint = [&] {
        ViewWindow().RepaintChangedRows();
        if (++curves == 3 && !resized) {
            resized = true;
            ViewWindow().resize(600, 300);
            // Handles the waiting events while the run is still going on. The width read next then
            // shows that the resize was put off, not merely that its event had not arrived yet.
            QApplication::processEvents();
            widthDuringTheRun = TheView()->Image.Width();
        }
    };
    QTest::mouseClick(ThePanel()->Start_Button, Qt::LeftButton);
    Pump();
    EXPECT_TRUE(resized);
    EXPECT_EQ(widthDuringTheRun, 500) << "the run keeps its picture's size";
    EXPECT_EQ(TheView()->Image.Width(), 600);
    EXPECT_EQ(TheView()->Image.Height(), 300);
    // Two runs had ended before this click; the interrupted run makes three and the redraw four.
    EXPECT_EQ(ThePanel()->RunsEnded(), 4) << "the run, then the drawing at the new size";
    // -3 + 300 * 7 / 600 = 0.5.
    EXPECT_EQ(ThePanel()->EditY2->text().toStdString(), "0.50");
}

// Only the main window ends the program: the panel goes away, while the view stays and the
// application is not terminated.
TEST_F(ProgramTest, ClosingTheControlPanelOnlyHidesIt) {
    PanelWindow().close();
    Pump();
    EXPECT_FALSE(PanelWindow().isVisible());
    EXPECT_TRUE(ViewWindow().isVisible());
    EXPECT_FALSE(tk::App().Terminated());
}

// The counterpart of the panel's test. Qt hides a window whose close event is accepted, so the
// view can stay shown only if its handler refuses the close and ends the loop by itself.
TEST_F(ProgramTest, ClosingTheViewWindowEndsTheLoopButKeepsItShown) {
    ViewWindow().close();
    Pump();
    EXPECT_TRUE(tk::App().Terminated());
    EXPECT_TRUE(ViewWindow().isVisible());
}

// Only the view's state is set here; the panel must follow it both ways.
TEST_F(ProgramTest, MinimisingTheViewMinimisesBothAndRestoringBringsBothBack) {
    ViewWindow().setWindowState(Qt::WindowMinimized);
    Pump();
    EXPECT_FALSE(PanelWindow().isVisible());
    ViewWindow().setWindowState(Qt::WindowNoState);
    Pump();
    EXPECT_TRUE(PanelWindow().isVisible());
}

TEST_F(ProgramTest, ErrorsEscapingAHandlerReachTheErrorHandler) {
    // Guard must catch the exception itself and hand its text to the error handler, since Qt does
    // not support exceptions passing through its event loop.
    tk::App().Guard([] { throw FloatFault(FaultKind::Overflow); });
    EXPECT_EQ(messages, std::vector<std::string>{"Floating point overflow"});
}

// A message quotes what was typed; a text that looks like markup is shown as it stands.
TEST_F(ProgramTest, TheErrorBoxShowsATypedTextAsItStands) {
    // Takes out the installed handler so that ShowError opens the real message box.
    tk::App().SetErrorHandler({});
    const std::string message = "\"<b>2</b>\" is not a valid number";
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    // Queued before the box opens, because ShowError does not return while the modal box is up.
    // The box's own event loop runs this, which reads the label and then closes the box.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The object name that QMessageBox gives to the label holding its text.
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        shown = label->text();
        format = label->textFormat();
        box->accept();
    });
    tk::App().ShowError(message);
    EXPECT_EQ(shown.toStdString(), message);
    // Comparing the text is not enough: text() returns the markup unchanged even when the label
    // renders it as bold, so the format has to be checked too.
    EXPECT_EQ(format, Qt::PlainText);
}

// The program's own end: run in a child process, which must exit with code 0.
TEST(ProgramExit, ExitButtonEndsTheProgramWithCodeZero) {
    // The "threadsafe" style starts the test program afresh for the child instead of only forking,
    // so the child does not inherit a Qt state set up by earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The click itself must end the process. If it returns, the child exits with 3 and the test
    // fails.
    EXPECT_EXIT(
        {
            tk::Application app;
            TControl_Panel panel;
            panel.Exit_Button->click();
            std::exit(3); // not reached
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ProgramExit, ClosingTheViewWindowEndsTheProgramWithCodeZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The close is queued, so it is delivered only once Run() has started the loop. Run() must
    // then return 0; any other value becomes exit code 4 and fails the test.
    EXPECT_EXIT(
        {
            tk::Application app;
            TControl_Panel panel;
            QMetaObject::invokeMethod(
                &ThePanel()->ViewWindow(), [] { ThePanel()->ViewWindow().close(); },
                Qt::QueuedConnection);
            std::exit(app.Run() == 0 ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
}
