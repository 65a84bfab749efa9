#pragma once
// What a screen reader (Qt's accessibility bridge, AT-SPI on Linux) is told each of a form's
// widgets is. Qt would expose a form's window by the class it is built on, a scroll area (role
// Client, AT-SPI "filler"), the image control as a plain widget ("filler") and the bevelled panel
// as a border (AT-SPI "frame", the role of a window). The form's own kinds say better:
//   the window of a form          -> Window   a window named by the form's caption
//   an Image control's widget     -> Graphic  AT-SPI "image", with the widget's accessible name
//                                             and description
//   a Panel control's widget      -> Pane     AT-SPI "panel", a container
//   a field disabled when first   -> EditableText, read-only and not editable (Qt calls every
//   asked for                                  line edit editable), its text its value
// A window and a panel list only their children that are not hidden (no scroll bars where none
// are shown, no hidden image).
//   any other widget              -> as Qt has it (edits, labels, buttons)

#include <QAccessible>

namespace tk {

// Qt's accessibility factory for the form windows and their controls; FormWindow installs it.
QAccessibleInterface *FormAccessible(const QString &className, QObject *object);

} // namespace tk
