// Every field and button of the control panel says what it is for when the pointer rests on it.

#include <QLineEdit>
#include <QPushButton>
#include <QSet>

#include "gui_fixture.h"

namespace {

using Tooltips = ProgramTest;

// Tips are gathered from the line edits and then the buttons into one set, and the set's size is
// compared with the number of widgets at the end. This catches a text copied from one widget to
// another, which the checks inside the loops would let through.
TEST_F(Tooltips, EveryFieldAndButtonHasOneWithItsUnitOrExample) {
    QWidget *client = PanelWindow().Client();
    const auto edits = client->findChildren<QLineEdit *>();
    const auto buttons = client->findChildren<QPushButton *>();
    // findChildren searches the whole tree below the client, so a line edit nested in another
    // widget counts too. A new parameter field must raise kParameterCount with it.
    EXPECT_EQ(edits.size(), kParameterCount);
    EXPECT_EQ(buttons.size(), 2);
    QSet<QString> tips;
    for (QLineEdit *edit : edits) {
        SCOPED_TRACE(edit->objectName().toStdString());
        // Comma, blanks and all are part of the search, so the example has to follow other words
        // and cannot open the tip.
        EXPECT_TRUE(edit->toolTip().contains(QStringLiteral(", e.g. ")));
        tips.insert(edit->toolTip());
    }
    for (QPushButton *button : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_FALSE(button->toolTip().isEmpty());
        tips.insert(button->toolTip());
    }
    // A QSet keeps equal texts once, so two widgets with the same tip leave it one short of the
    // sum.
    EXPECT_EQ(tips.size(), edits.size() + buttons.size()) << "no two say the same";
    EXPECT_EQ(ThePanel()->EditAlfa->toolTip().toStdString(),
              "Horizontal angle of the eye, in degrees, e.g. 30");
}

// Written out in full: the example is the text the field starts with.
struct TipRow {
    const char *why;
    // Object name of the widget, which is how findChild finds it.
    const char *component;
    const char *tip;
};

constexpr TipRow kTipRows[] = {
    {"an angle, with its unit",                             "EditBeta",     "Vertical angle of the eye, in degrees, e.g. 30"},
    {"the distance, and its gesture",                       "EditD",
     "Distance of the eye from the origin, in units of x and y, e.g. 7; Ctrl+wheel over the "
     "picture moves the eye"                                                                                                },
    {"a negative example, and the gestures that change it", "EditX1",
     "Left edge of the picture plane shown, in its units, e.g. -3.8; the wheel over the picture "
     "zooms, a middle-button drag moves it"                                                                                 },
    {"the derived field says so",                           "EditY2",
     "Upper edge, set from the other three in the view's shape, e.g. 1.67"                                                  },
    {"a function limit",                                    "EditBoundY2",
     "Highest y of the surface drawn, in units of the x-y plane, e.g. 2.5"                                                  },
    {"Start",                                               "Start_Button",
     "Clear the picture and draw the surface from the fields, 50 steps in each direction"                                   },
    {"Exit",                                                "Exit_Button",  "End the program"                               },
};

TEST_F(Tooltips, KnownTextsInFull) {
    QWidget *client = PanelWindow().Client();
    for (const TipRow &row : kTipRows) {
        SCOPED_TRACE(row.why);
        const auto *widget = client->findChild<QWidget *>(QString::fromLatin1(row.component));
        // Ends the test at a missing widget, since the next line goes through the pointer; the
        // rows after it are then not reached.
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->toolTip().toStdString(), row.tip);
    }
}

} // namespace
