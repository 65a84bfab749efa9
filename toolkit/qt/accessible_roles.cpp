#include "accessible_roles.h"

#include <QAccessibleWidget>

#include "form_window.h"

namespace tk {

namespace {

// A window or panel whose hidden children a screen reader does not meet: the scroll bars of a
// window that needs none, a hidden image. They appear once they are shown.
class ShownChildrenAccessible : public QAccessibleWidget {
  public:
    using QAccessibleWidget::QAccessibleWidget;

    int childCount() const override { return static_cast<int>(Shown().size()); }

    QAccessibleInterface *child(int index) const override {
        const QWidgetList shown = Shown();
        return index >= 0 && index < shown.size()
                   ? QAccessible::queryAccessibleInterface(shown[index])
                   : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override {
        return child == nullptr
                   ? -1
                   : static_cast<int>(Shown().indexOf(qobject_cast<QWidget *>(child->object())));
    }

  private:
    QWidgetList Shown() const {
        QWidgetList shown;
        for (QObject *object : widget()->children()) {
            auto *child = qobject_cast<QWidget *>(object);
            if (child != nullptr && !child->isWindow() && !child->isHidden()) {
                shown.push_back(child);
            }
        }
        return shown;
    }
};

} // namespace

QAccessibleInterface *FormAccessible(const QString &, QObject *object) {
    // Qt asks once for each class of the object, most derived first, this factory before its
    // own: the first answer decides.
    auto *widget = qobject_cast<QWidget *>(object);
    if (dynamic_cast<FormWindow *>(widget) != nullptr) {
        return new ShownChildrenAccessible(widget, QAccessible::Window);
    }
    if (dynamic_cast<PanelWidget *>(widget) != nullptr) {
        return new ShownChildrenAccessible(widget, QAccessible::Pane);
    }
    if (dynamic_cast<ImageWidget *>(widget) != nullptr) {
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    }
    return nullptr;
}

} // namespace tk
