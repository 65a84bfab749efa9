#include "AccessibleRoles.h"

#include <QAccessibleWidget>
#include <QLineEdit>

#include "image_window.h"

namespace {

// A window whose hidden children a screen reader does not meet: the scroll bars of a window that
// needs none. They appear once they are shown.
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

// A field the user cannot type in (disabled when it is first asked for): Qt would call it
// editable all the same. It is a read-only text whose value the screen reader reads.
class ReadOnlyFieldAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit ReadOnlyFieldAccessible(QLineEdit *edit)
        : QAccessibleWidget(edit, QAccessible::EditableText), edit_(edit) {}

    void *interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface *>(this)
                                                  : QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    QString text(QAccessible::Text which) const override {
        return which == QAccessible::Value ? edit_->text() : QAccessibleWidget::text(which);
    }

    // The text interface: the whole text, no selection, no caret.
    void selection(int, int *start, int *end) const override { *start = *end = 0; }

    int selectionCount() const override { return 0; }

    void addSelection(int, int) override {}

    void removeSelection(int) override {}

    void setSelection(int, int, int) override {}

    int cursorPosition() const override { return 0; }

    void setCursorPosition(int) override {}

    QString text(int start, int end) const override {
        return edit_->text().mid(start, end - start);
    }

    int characterCount() const override { return static_cast<int>(edit_->text().size()); }

    QRect characterRect(int) const override { return {}; }

    int offsetAtPoint(const QPoint &) const override { return -1; }

    void scrollToSubstring(int, int) override {}

    QString attributes(int offset, int *start, int *end) const override {
        *start = *end = offset;
        return {};
    }

  private:
    QLineEdit *edit_;
};

QAccessibleInterface *WindowAccessible(const QString &, QObject *object) {
    // Qt asks once for each class of the object, most derived first, this factory before its
    // own: the first answer decides.
    auto *widget = qobject_cast<QWidget *>(object);
    if (dynamic_cast<tk::Window *>(widget) != nullptr) {
        return new ShownChildrenAccessible(widget, QAccessible::Window);
    }
    if (auto *window =
            dynamic_cast<tk::ImageWindow *>(widget != nullptr ? widget->window() : nullptr);
        window != nullptr && window->widget() == widget) {
        return new QAccessibleWidget(widget, QAccessible::Pane); // the panel round the picture
    }
    if (dynamic_cast<tk::ImageWidget *>(widget) != nullptr) {
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    }
    if (auto *edit = qobject_cast<QLineEdit *>(widget); edit != nullptr && !edit->isEnabled()) {
        return new ReadOnlyFieldAccessible(edit);
    }
    return nullptr;
}

} // namespace

void InstallAccessibleRoles() { QAccessible::installFactory(WindowAccessible); }
