// The view's commands in the program's own windows (offscreen platform): the context menu shows
// each command's key, and the key reaches that very command in the view (Save in the panel too),
// no key bound twice; Undo and Redo are greyed out while there is nothing to undo or redo.

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <map>
#include <string>
#include <vector>

#include "ViewGestures.h"
#include "gui_fixture.h"

namespace {

class ViewCommands : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        InstallViewGestures(*ThePanel(), *TheView());
        ViewWindow().activateWindow();
        Pump();
    }

    // The view's command with the menu text `text`, or null.
    static QAction *Command(const QString &text) {
        for (QAction *action : ViewWindow().actions()) {
            if (action->text() == text) {
                return action;
            }
        }
        return nullptr;
    }

    // The commands in the context menu, as it opens on the picture (its separators go with it).
    static std::vector<QAction *> MenuEntries() {
        std::vector<QAction *> entries;
        QTimer::singleShot(0, [&entries] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction *action : menu->actions()) {
                if (!action->isSeparator()) {
                    entries.push_back(action);
                }
            }
            menu->close();
        });
        QWidget *picture = &ViewWindow().Picture();
        QContextMenuEvent event(QContextMenuEvent::Mouse, {300, 200},
                                picture->mapToGlobal(QPoint(300, 200)));
        QApplication::sendEvent(picture, &event);
        Pump();
        return entries;
    }

    static void Keys(const QKeySequence &keys) { QTest::keySequence(&ViewWindow(), keys); }

    static std::string Text(TParameter field) {
        return ThePanel()->EditOf(field)->text().toStdString();
    }
};

struct MenuRow {
    const char *why;
    const char *text;
    const char *shown;              // beside the text
    std::vector<const char *> keys; // that run it, the shown one first
    bool inPanel;                   // its keys work in the panel too
};

const MenuRow kMenuRows[] = {
    {"either window",     "Save Picture As\u2026", "Ctrl+S",       {"Ctrl+S"},                 true },
    {"the view only",     "Copy Picture",          "Ctrl+C",       {"Ctrl+C"},                 false},
    {"eye and window",    "Reset View",            "Home",         {"Home"},                   false},
    {"the whole surface", "Fit to View",           "F",            {"F"},                      false},
    {"= too",             "Zoom In",               "+",            {"+", "="},                 false},
    {"zooming out",       "Zoom Out",              "-",            {"-"},                      false},
    {"the view only",     "Undo",                  "Ctrl+Z",       {"Ctrl+Z"},                 false},
    {"Ctrl+Y too",        "Redo",                  "Ctrl+Shift+Z", {"Ctrl+Shift+Z", "Ctrl+Y"}, false},
    {"a dialog",          "&Function\u2026",       "Ctrl+F",       {"Ctrl+F"},                 false},
    {"ticked when on",    "Hidden Lines",          "H",            {"H"},                      false},
    {"ticked when on",    "Axes",                  "A",            {"A"},                      false},
    {"menu only",         "&Colour by Height",     "",             {},                         false},
    {"menu only",         "Lines Across the Edge", "",             {},                         false},
    {"no key",            "Show Control Panel",    "",             {},                         false},
};

TEST_F(ViewCommands, TheMenuShowsTheKeysThatRunEachCommand) {
    const std::vector<QAction *> entries = MenuEntries();
    for (const MenuRow &row : kMenuRows) {
        SCOPED_TRACE(row.why);
        const QString text = QString::fromUtf8(row.text);
        const auto entry = std::find_if(entries.begin(), entries.end(),
                                        [&text](QAction *a) { return a->text() == text; });
        ASSERT_NE(entry, entries.end()) << "not in the menu";
        QAction *action = *entry;
        EXPECT_EQ(action->shortcut().toString().toStdString(), row.shown);
        for (const char *key : row.keys) {
            EXPECT_TRUE(action->shortcuts().contains(QKeySequence(QString::fromLatin1(key))))
                << key;
        }
        EXPECT_TRUE(ViewWindow().actions().contains(action)) << "its keys do not reach the view";
        EXPECT_EQ(PanelWindow().actions().contains(action), row.inPanel);
    }
    // A key bound twice in one window would be ambiguous: neither binding would run.
    for (QWidget *window :
         {static_cast<QWidget *>(&ViewWindow()), static_cast<QWidget *>(&PanelWindow())}) {
        std::map<QString, QString> boundTo;
        for (QAction *action : window->actions()) {
            for (const QKeySequence &key : action->shortcuts()) {
                const auto [bound, fresh] = boundTo.emplace(key.toString(), action->text());
                EXPECT_TRUE(fresh)
                    << key.toString().toStdString() << " runs " << bound->second.toStdString()
                    << " and " << action->text().toStdString();
            }
        }
    }
}

// Each row: the keys pressed in the view or the text typed into the horizontal angle, then what
// that field shows and which of Undo and Redo can act.
struct GreyRow {
    const char *why;
    const char *keys;
    const char *typed;
    const char *alfa;
    bool undo;
    bool redo;
};

TEST_F(ViewCommands, UndoAndRedoAreGreyedOutWhenThereIsNothingToUndoOrRedo) {
    const GreyRow rows[] = {
        {"at the start",                     "",       nullptr, "30", false, false},
        {"after a step",                     "Right",  nullptr, "29", true,  false},
        {"after an undo, back at the start", "Ctrl+Z", nullptr, "30", false, true },
        {"redone with Ctrl+Y",               "Ctrl+Y", nullptr, "29", true,  false},
        {"undone again",                     "Ctrl+Z", nullptr, "30", false, true },
        {"a new step drops what was undone", "Left",   nullptr, "31", true,  false},
        {"undone to the start",              "Ctrl+Z", nullptr, "30", false, true },
        {"typed texts are a step to undo",   "",       "45",    "45", true,  false},
        {"the typed texts undone",           "Ctrl+Z", nullptr, "30", false, true },
    };
    QAction *undo = Command(QStringLiteral("Undo"));
    QAction *redo = Command(QStringLiteral("Redo"));
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    for (const GreyRow &row : rows) {
        SCOPED_TRACE(row.why);
        if (row.typed != nullptr) {
            ThePanel()->EditAlfa->setText(QString::fromLatin1(row.typed));
        }
        Keys(QKeySequence(QString::fromLatin1(row.keys)));
        Pump();
        EXPECT_EQ(Text(TParameter::EditAlfa), row.alfa);
        EXPECT_EQ(undo->isEnabled(), row.undo);
        EXPECT_EQ(redo->isEnabled(), row.redo);
    }
    EXPECT_TRUE(messages.empty());
}

} // namespace
