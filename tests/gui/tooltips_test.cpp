// Every field and button of the control panel says what it is for when the pointer rests on it.

#include <QLineEdit>
#include <QPushButton>

#include "gui_fixture.h"

namespace {

using Tooltips = ProgramTest;

TEST_F(Tooltips, EveryFieldAndButtonHasOneWithItsUnitOrExample) {
    QWidget *client = PanelWindow().Client();
    const auto edits = client->findChildren<QLineEdit *>();
    const auto buttons = client->findChildren<QPushButton *>();
    EXPECT_EQ(edits.size(), kParameterCount);
    EXPECT_EQ(buttons.size(), 2);
    for (QLineEdit *edit : edits) {
        SCOPED_TRACE(edit->objectName().toStdString());
        EXPECT_TRUE(edit->toolTip().contains(QStringLiteral(", e.g. ")));
    }
    for (QPushButton *button : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_FALSE(button->toolTip().isEmpty());
    }
    EXPECT_EQ(Control_Panel->EditAlfa->toolTip().toStdString(),
              "Horizontal angle of the eye, in degrees, e.g. 30");
}

} // namespace
