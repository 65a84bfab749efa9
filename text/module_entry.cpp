// The one symbol the loader looks up in libsurface3d-text.so.
#include "text_module.h"

extern "C" {
extern const TTextEntry surface3d_text_entry;
const TTextEntry surface3d_text_entry{&OpenCairoFace, &CutDownFace};
}
