#pragma once
// The control panel's controls: Qt widgets whose events run guarded handlers, so that an error
// in a handler is shown by the application and never escapes into the event loop.

#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "application.h"

namespace tk {

// A push button whose click runs OnClick guarded. Space, Return and Enter press it when it has
// the focus (Return and Enter as they press an auto-default button).
class Button : public QPushButton {
    Q_OBJECT

  public:
    explicit Button(QWidget *parent) : QPushButton(parent) {
        setAutoDefault(true);
        connect(this, &QPushButton::clicked, this, [this] {
            if (OnClick) {
                App().Guard(OnClick);
            }
        });
    }

    std::function<void()> OnClick;
};

class Edit : public QLineEdit {
    Q_OBJECT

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

} // namespace tk
