#include "accessible_roles.h"

#include <QAccessibleWidget>

#include "form_window.h"

namespace tk {

QAccessibleInterface *FormAccessible(const QString &, QObject *object) {
    // Qt asks once for each class of the object, most derived first, this factory before its
    // own: the first answer decides.
    auto *widget = qobject_cast<QWidget *>(object);
    QAccessible::Role role = QAccessible::NoRole;
    if (dynamic_cast<FormWindow *>(widget) != nullptr) {
        role = QAccessible::Window;
    } else if (dynamic_cast<ImageWidget *>(widget) != nullptr) {
        role = QAccessible::Graphic;
    } else if (dynamic_cast<PanelWidget *>(widget) != nullptr) {
        role = QAccessible::Pane;
    }
    return role == QAccessible::NoRole ? nullptr : new QAccessibleWidget(widget, role);
}

} // namespace tk
