#pragma once
// The running program's panel and view engine, as a test that did not build them reaches them:
// the one TControl_Panel among the top-level windows, and the view it owns.

#include <QApplication>
#include <QWidget>

#include "ControlPanel.h"
#include "Draw3D.h"

// The panel, or null when none exists.
inline TControl_Panel *ThePanel() {
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *panel = dynamic_cast<TControl_Panel *>(window)) {
            return panel;
        }
    }
    return nullptr;
}

// The panel's view engine (the one the view window shows).
inline TDraw3D *TheView() { return ThePanel()->Draw3D(); }
