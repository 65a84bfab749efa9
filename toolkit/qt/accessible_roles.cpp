#include "accessible_roles.h"

#include <QAccessibleWidget>

#include "form_window.h"

namespace tk {

namespace {

// The role a control of a form shows as, or NoRole for Qt's own.
QAccessible::Role RoleOf(const Control &control) {
    if (dynamic_cast<const Image *>(&control) != nullptr) {
        return QAccessible::Graphic;
    }
    if (dynamic_cast<const Panel *>(&control) != nullptr) {
        return QAccessible::Pane;
    }
    return QAccessible::NoRole;
}

} // namespace

QAccessibleInterface *FormAccessible(const QString &, QObject *object) {
    // Qt asks once for each class of the object, most derived first: the first answer decides.
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    if (auto *window = qobject_cast<FormWindow *>(widget)) {
        return new QAccessibleWidget(window, QAccessible::Window);
    }
    const auto *window = qobject_cast<const FormWindow *>(widget->window());
    const Control *control = window != nullptr ? window->ControlOf(*widget) : nullptr;
    if (control == nullptr) {
        return nullptr;
    }
    const QAccessible::Role role = RoleOf(*control);
    return role == QAccessible::NoRole ? nullptr : new QAccessibleWidget(widget, role);
}

} // namespace tk
