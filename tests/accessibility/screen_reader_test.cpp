// What a screen reader is told the picture shows, after each Start: the function and the eye of
// a finished picture, whether hidden lines are removed, the fault that stopped one, and nothing
// new when a text is not a number.
// (The names, roles and labels are read through AT-SPI by the end-to-end tests.)

#include <QTest>

#include "gui_fixture.h"

namespace {

// Adds to the program fixture a short way to the picture's accessible texts, which are read from
// the live widget at each call.
class ScreenReaderPicture : public ProgramTest {
  protected:
    // Returned as a plain QWidget, which already carries the accessible name and description the
    // tests read.
    static QWidget &Picture() { return *(&ViewWindow().Picture()); }

    // toStdString gives UTF-8, so the degree signs, superscripts and typographic minus signs of
    // the expected texts must match byte for byte.
    static std::string Description() { return Picture().accessibleDescription().toStdString(); }
};

// Starts in this order, each from the fields the row before left.
struct StartRow {
    const char *why;
    // Put into the fields just as they stand, blanks and non-numbers included.
    const char *alfa, *beta, *d;
    bool hidden; // drawn with hidden lines
    // The whole description after this Start. For a text that is not a number it is the one the
    // row before left.
    const char *description;
    // Last and with a default, so that only the rows with the box need to name it.
    bool axes = false; // drawn with the box
};

// The order matters. The "abc" row expects the words of the fault at 90° before it, so moving
// either row breaks it, and the last row shows that a fault's words give way to the next finished
// picture. Angles come out with the plain hyphen, as in -12.5°, while the formula and the heights
// use the longer minus sign, as in −0.44; keep the two apart when adding rows.
constexpr StartRow kStarts[] = {
    {"the default picture",                           "30",      "30",                           "7",                      false,
     "Wire-frame of z = exp(−x²−y²)·cos(4x²+2y²), horizontal angle 30°, vertical angle 30°, "
     "distance 7"                                                                                                                                                                                             },
    {"blanks around a text are left out",             " -12.5 ", "89",                           " 0.05",                  false,
     "Wire-frame of z = exp(−x²−y²)·cos(4x²+2y²), horizontal angle -12.5°, vertical angle 89°, "
     "distance 0.05"                                                                                                                                                                                          },
    {"a fault is named, the picture is not finished", "90",      "30",                           "7",                      false,
     "Not finished: the wire-frame of z = exp(−x²−y²)·cos(4x²+2y²), horizontal angle 90°, "
     "vertical angle 30°, distance 7, stopped at “Invalid floating point operation”; the picture "
     "shows what was drawn before the fault"                                                                                                                                                                  },
    {"not a number draws nothing: the words stay",    "abc",     "30",                           "7",                      false,
     "Not finished: the wire-frame of z = exp(−x²−y²)·cos(4x²+2y²), horizontal angle 90°, "
     "vertical angle 30°, distance 7, stopped at “Invalid floating point operation”; the picture "
     "shows what was drawn before the fault"                                                                                                                                                                  },
    {"hidden lines are said after the eye",           "30",      "30",                           "7",                      true,
     "Wire-frame of z = exp(−x²−y²)·cos(4x²+2y²), horizontal angle 30°, vertical angle 30°, "
     "distance 7, hidden lines removed"                                                                                                                                                                       },
    {"and before a fault",                            "90",      "30",                           "7",                      true,
     "Not finished: the wire-frame of z = exp(−x²−y²)·cos(4x²+2y²), horizontal angle 90°, "
     "vertical angle 30°, distance 7, hidden lines removed, stopped at “Invalid floating point "
     "operation”; the picture shows what was drawn before the fault"                                                                                                                                        },
    {"the box and the heights drawn are said last",   "30",      "30",                           "7",                      true,
     "Wire-frame of z = exp(−x²−y²)·cos(4x²+2y²), horizontal angle 30°, vertical angle 30°, "
     "distance 7, hidden lines removed, in a box with axes, heights from −0.44 to 1",                                                                                                                         true},
    {"a fault draws no box: none is said",                                               "90",                     "30", "7", false,
     "Not finished: the wire-frame of z = exp(−x²−y²)·cos(4x²+2y²), horizontal angle 90°, "
     "vertical angle 30°, distance 7, stopped at “Invalid floating point operation”; the picture "
     "shows what was drawn before the fault",                                                                          true},
    {"a finished picture again",                                           "-45",                                                    "30",                                                         "7",                                  false,
     "Wire-frame of z = exp(−x²−y²)·cos(4x²+2y²), horizontal angle -45°, vertical angle 30°, "
     "distance 7"},
};

// One running program goes through all the rows, so each Start meets the picture and the
// description left by the one before. That is what lets the table check both replaced and kept
// descriptions.
TEST_F(ScreenReaderPicture, DescribesWhatEachStartLeavesShown) {
    EXPECT_EQ(Picture().accessibleName().toStdString(), "Picture");
    // Has to come before the loop: the first Start replaces this text.
    EXPECT_EQ(Description(), "Blank: Start draws the wire-frame of z = exp(−x²−y²)·cos(4x²+2y²)");
    for (const StartRow &row : kStarts) {
        SCOPED_TRACE(row.why);
        // Only these three fields are set here. The other fields are not touched between the rows,
        // so the pictures differ just by the eye and the two options.
        ThePanel()->EditAlfa->setText(QString::fromLatin1(row.alfa));
        ThePanel()->EditBeta->setText(QString::fromLatin1(row.beta));
        ThePanel()->EditD->setText(QString::fromLatin1(row.d));
        // Both options are given for every row, so a true from one row cannot carry over to the
        // next; the rows after the hidden-line ones rely on this.
        ThePanel()->SetDrawingOptions({.hidden = row.hidden, .axes = row.axes});
        // There is no wait between the click and the check below, so the description must be up to
        // date by the time the click has been handled.
        QTest::mouseClick(ThePanel()->Start_Button, Qt::LeftButton);
        EXPECT_EQ(Description(), row.description);
    }
    // Counted once over all nine Starts: rows three, six and eight fault at 90° and row four has
    // "abc", which makes four. The five finished pictures must therefore add no message.
    EXPECT_EQ(messages.size(), 4u); // the three faults' and the malformed text's
}

} // namespace
