/*
 * Builds the control panel's tooltips from a table that pairs a field with its meaning and an
 * example value, and hangs each one on the edit that EditOf returns for that field. The two
 * buttons get their texts directly, and one attribute on the panel's window lets the tips appear
 * while another window is active.
 */
#include "Tooltips.h"

#include "ControlPanel.h"
#include "application.h"
#include "form_window.h"

namespace {

// A field's tooltip: its meaning with the unit, then ", e.g. " and an example.
struct Tip {
    TParameter field;
    const char *meaning;
    const char *example;
};

// The field in a row selects the edit, so the rows may stand in any order; a field without a row
// would get no tooltip from here.
constexpr Tip kFieldTips[] = {
    {TParameter::EditAlfa,    "Horizontal angle of the eye, in degrees",                   "30"  },
    {TParameter::EditBeta,    "Vertical angle of the eye, in degrees",                     "30"  },
    {TParameter::EditD,       "Distance of the eye from the origin, in units of x and y",  "7"   },
    {TParameter::EditX1,      "Left edge of the picture plane shown, in its units",        "-3.8"},
    {TParameter::EditX2,      "Right edge of the picture plane shown, in its units",       "3.2" },
    {TParameter::EditY1,      "Lower edge of the picture plane shown, in its units",       "-3"  },
    {TParameter::EditY2,      "Upper edge, set from the other three in the view's shape",  "1.67"},
    {TParameter::EditBoundX1, "Lowest x of the surface drawn, in units of the x-y plane",  "-2.5"},
    {TParameter::EditBoundX2, "Highest x of the surface drawn, in units of the x-y plane", "2.5" },
    {TParameter::EditBoundY1, "Lowest y of the surface drawn, in units of the x-y plane",  "-2.5"},
    {TParameter::EditBoundY2, "Highest y of the surface drawn, in units of the x-y plane", "2.5" },
};

} // namespace

void SetPanelTooltips(TControl_Panel &panel) {
    for (const Tip &tip : kFieldTips) {
        // For EditBeta this gives "Vertical angle of the eye, in degrees, e.g. 30". fromLatin1
        // turns each byte into one character, so the texts in the table must stay within Latin-1.
        panel.EditOf(tip.field)->setToolTip(QString::fromLatin1(tip.meaning) +
                                            QStringLiteral(", e.g. ") +
                                            QString::fromLatin1(tip.example));
    }
    panel.Start_Button->setToolTip(QStringLiteral(
        "Clear the picture and draw the surface from the fields, 50 steps in each direction"));
    panel.Exit_Button->setToolTip(QStringLiteral("End the program"));
    // Qt shows tooltips in the active window only; the panel's are wanted while the user works
    // in the view too.
    tk::App().WindowOf(panel).setAttribute(Qt::WA_AlwaysShowToolTips);
}
