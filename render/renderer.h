#pragma once
// surface3d-render: one Start of the control panel without a window (drawing.h), the picture
// written to a file or standard output in the format its name asks for; or, with --turn, an
// animated turn (turn.h).

// The whole program: exit code 0 written, 1 fault or file not written, 2 bad command line or
// a text that is not a number.
int RunRenderer(int argc, const char *const *argv);
