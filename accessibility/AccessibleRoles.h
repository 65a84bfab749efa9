#pragma once
// What a screen reader (Qt's accessibility bridge, AT-SPI on Linux) is told each of the windows'
// widgets is. Qt would expose a window by the class it is built on, a scroll area (role Client,
// AT-SPI "filler"), the picture as a plain widget ("filler") and the bevelled panel round it as a
// border (AT-SPI "frame", the role of a window). Their own kinds say better:
//   a Window                      -> Window   a window named by its caption
//   an ImageWidget                -> Graphic  AT-SPI "image", with the widget's accessible name
//                                             and description
//   an ImageWindow's panel        -> Pane     AT-SPI "panel", a container
//   a field disabled when first   -> EditableText, read-only and not editable (Qt calls every
//   asked for                                  line edit editable), its text its value
// A window lists only its children that are not hidden (no scroll bars where none are shown).
//   any other widget              -> as Qt has it (edits, labels, buttons)

// Installs Qt's accessibility factory for the windows and their controls. Runs before the first
// window is made: Qt keeps the interface it first made for a widget, and a screen reader that
// listens may ask for one while the window is being built.
void InstallAccessibleRoles();
