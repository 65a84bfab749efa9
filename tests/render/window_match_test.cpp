// The renderer and the window program draw the same picture: the fields typed into the control
// panel and Start clicked, against surface3d-render given the same texts.

#include <QTest>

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
            Control_Panel->EditOf(entry.field)->setText(QString::fromLatin1(entry.defaultText));
        }
        for (const Field &field : row.typed) {
            Control_Panel->EditOf(field.field)->setText(QString::fromLatin1(field.text));
            args.push_back(std::string(field.option) + "=" + field.text);
        }
        // Leaving a window limit derives EditY2, as the renderer does when --y2 is not given.
        Control_Panel->EditX1->setFocus(Qt::TabFocusReason);
        Control_Panel->EditAlfa->setFocus(Qt::TabFocusReason);
        Pump();
        QTest::mouseClick(Control_Panel->Start_Button, Qt::LeftButton);
        Pump();
        const Picture window = PictureOf(Draw3D->Image->GetPicture().GetBitmap());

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

} // namespace
