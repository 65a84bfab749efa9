// surface3d-render: draws the surface as one press of Start would and writes the picture to a
// PNG or PPM file. See `surface3d-render --help`.

#include "renderer.h"

int main(int argc, char **argv) { return RunRenderer(argc, argv); }
