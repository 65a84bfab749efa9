// The renderer and the window program draw the same picture: the fields typed into the control
// panel and Start clicked, against surface3d-render given the same texts; and saved, the picture
// is the same bytes from the window every time and from the renderer.

#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "PictureCommands.h"

#include "gui_fixture.h"
#include "render_fixture.h"

namespace {

using namespace render_test;

struct Field {
    TParameter field;
    const char *option;
    const char *text;
};

struct MatchRow {
    const char *why;
    std::vector<Field> typed; // typed into the panel and given to the renderer
    const char *message;      // the window's message box, if any
};

const MatchRow kMatchRows[] = {
    {"defaults",                                     {},                        nullptr},
    {"typed window limits, upper y derived by both",
     {{TParameter::EditX1, "--x1", "-4"}, {TParameter::EditX2, "--x2", "4.5"}},
     nullptr                                                                           },
    {"other eye and function limits",
     {{TParameter::EditAlfa, "--alfa", "60"},
      {TParameter::EditBeta, "--beta", "20"},
      {TParameter::EditD, "--dist", "5"},
      {TParameter::EditBoundY1, "--bound-y1", "-1"}},
     nullptr                                                                           },
    {"fault in the middle of the mesh",
     {{TParameter::EditD, "--dist", "0.5"}},
     "Invalid floating point operation"                                                },
};

using WindowMatch = ProgramTest;

TEST_F(WindowMatch, StartDrawsWhatTheRendererWrites) {
    PanelWindow().activateWindow();
    Pump();
    for (const MatchRow &row : kMatchRows) {
        SCOPED_TRACE(row.why);
        messages.clear();
        std::vector<std::string> args;
        for (const TField &entry : kFields) {
            ThePanel()->EditOf(entry.field)->setText(QString::fromLatin1(entry.defaultText));
        }
        for (const Field &field : row.typed) {
            ThePanel()->EditOf(field.field)->setText(QString::fromLatin1(field.text));
            args.push_back(std::string(field.option) + "=" + field.text);
        }
        // Leaving a window limit derives EditY2, as the renderer does when --y2 is not given.
        ThePanel()->EditX1->setFocus(Qt::TabFocusReason);
        ThePanel()->EditAlfa->setFocus(Qt::TabFocusReason);
        Pump();
        QTest::mouseClick(ThePanel()->Start_Button, Qt::LeftButton);
        Pump();
        const Picture window = PictureOf(TheView()->Image);

        ScratchFolder folder;
        args.push_back(folder / "p.ppm");
        const Outcome outcome = RunProgram(args);
        if (row.message == nullptr) {
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        } else {
            EXPECT_EQ(messages, std::vector<std::string>{row.message});
            EXPECT_EQ(outcome.exitCode, 1);
            EXPECT_EQ(outcome.err, std::string("surface3d-render: ") + row.message + "\n");
        }
        EXPECT_NE(window, WhitePicture());
        EXPECT_TRUE(DecodePpm(folder / "p.ppm") == window);
    }
}

// The view resized offscreen: the picture takes the client area's size and Start draws what the
// renderer writes for that --size, the upper y derived by both from it; the view made larger
// again, the same.
TEST_F(WindowMatch, AResizedViewDrawsWhatTheRendererWritesAtThatSize) {
    struct Row {
        const char *why;
        QSize client;
        TPixelSize picture;
    };

    const Row rows[] = {
        {"smaller and square",                   {400, 400},  {400, 400} },
        {"taller than wide",                     {750, 800},  {750, 800} },
        {"wider than the screen is not refused", {1900, 300}, {1900, 300}},
        {"one row of curves",                    {1200, 40},  {1200, 40} },
    };
    PanelWindow().activateWindow();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        ViewWindow().resize(row.client);
        Pump();
        ASSERT_EQ(ViewWindow().viewport()->size(), row.client);
        EXPECT_EQ(TheView()->Image.Width(), row.picture.width);
        EXPECT_EQ(TheView()->Image.Height(), row.picture.height);
        QTest::mouseClick(ThePanel()->Start_Button, Qt::LeftButton);
        Pump();
        const Picture window = PictureOf(TheView()->Image);
        ScratchFolder folder;
        const std::string size =
            std::to_string(row.picture.width) + "x" + std::to_string(row.picture.height);
        const Outcome outcome = RunProgram({"--size", size, folder / "p.ppm"});
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        EXPECT_NE(window, WhitePicture());
        EXPECT_TRUE(DecodePpm(folder / "p.ppm") == window);
        EXPECT_TRUE(messages.empty());
    }
}

// Saves the view's picture with the window's command, the dialog answered `path`. Should the
// writing fail (a message is recorded), the dialog that comes back is cancelled.
void SaveFromTheWindow(QWidget &view, const std::string &path,
                       const std::vector<std::string> &messages) {
    const std::size_t messagesBefore = messages.size();
    QTimer::singleShot(0, [path, &messages, messagesBefore] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no file dialog";
        dialog->selectFile(QString::fromStdString(path));
        QTimer::singleShot(0, [&messages, messagesBefore] {
            auto *again = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (again != nullptr && messages.size() > messagesBefore) {
                again->reject();
            }
        });
        static_cast<QDialog *>(dialog)->done(QDialog::Accepted);
    });
    SavePictureAs(&view, TheView()->Image, TheView()->Segments.get());
}

TEST_F(WindowMatch, TheWindowSavesTheSameBytesEveryTimeAndAsTheRendererWrites) {
    ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1); // the PDF's date, for the renderer too
    TheView()->Segments = std::make_unique<TSegmentRecord>();
    QTest::mouseClick(ThePanel()->Start_Button, Qt::LeftButton);
    Pump();
    for (const char *extension : {".png", ".ppm", ".svg", ".pdf"}) {
        SCOPED_TRACE(extension);
        ScratchFolder folder;
        SaveFromTheWindow(ViewWindow(), folder / (std::string("first") + extension), messages);
        SaveFromTheWindow(ViewWindow(), folder / (std::string("second") + extension), messages);
        const Outcome outcome = RunProgram({folder / (std::string("renderer") + extension)});
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        const std::string first = ReadFile(folder / (std::string("first") + extension));
        EXPECT_GT(first.size(), 1000u);
        EXPECT_TRUE(ReadFile(folder / (std::string("second") + extension)) == first)
            << "saved again in the same process";
        EXPECT_TRUE(ReadFile(folder / (std::string("renderer") + extension)) == first)
            << "written by the renderer";
    }
    EXPECT_TRUE(messages.empty());
    ::unsetenv("SOURCE_DATE_EPOCH");
}

} // namespace
