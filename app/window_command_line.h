#pragma once
// The command line of surface3d, read the GNU way with Qt's parser: --help and --version print
// and end the program without a display; Qt's -platform NAME and -display NAME choose where the
// windows go (as QT_QPA_PLATFORM and DISPLAY do); anything else is a usage error.
//
//   surface3d                        -> nullopt (the windows are shown; no Qt object is made)
//   surface3d --version              -> prints "surface3d 1.0.0", 0
//   surface3d -platform offscreen    -> nullopt, QT_QPA_PLATFORM=offscreen
//   surface3d --help extra           -> a message on standard error, 2

#include <optional>

// Reads the arguments. Returns the exit code when the program is to end at once, nullopt when
// it is to go on and show its windows.
std::optional<int> ReadWindowCommandLine(int argc, char **argv);
