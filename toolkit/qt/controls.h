#pragma once
// The control panel's controls: Qt widgets whose events run guarded handlers, so that an error
// in a handler is shown by the application and never escapes into the event loop.

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "application.h"

namespace tk {

// A push button that Space, Return and Enter press when it has the focus.
class Button : public QPushButton {
  public:
    explicit Button(QWidget *parent) : QPushButton(parent) {
        connect(this, &QPushButton::clicked, this, [this] {
            if (OnClick) {
                App().Guard(OnClick);
            }
        });
    }

    std::function<void()> OnClick;

  protected:
    void keyPressEvent(QKeyEvent *event) override {
        const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

class Edit : public QLineEdit {
  public:
    explicit Edit(QWidget *parent) : QLineEdit(parent) {}

    // Runs when the focus moves from this edit to another control of the same window (not when
    // another window is activated or a popup opens).
    std::function<void()> OnExit;

  protected:
    void focusOutEvent(QFocusEvent *event) override {
        QLineEdit::focusOutEvent(event);
        const Qt::FocusReason reason = event->reason();
        if (OnExit && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            App().Guard(OnExit);
        }
    }
};

using Label = QLabel;

} // namespace tk
