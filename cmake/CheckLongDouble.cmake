# The drawing arithmetic needs long double to be the x87 80-bit extended format (64-bit
# significand). Stop at configure time with a clear message anywhere else.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([=[
#include <cfloat>
static_assert(LDBL_MANT_DIG == 64, "long double must have a 64-bit significand");
static_assert(LDBL_MAX_EXP == 16384, "long double must have the x87 exponent range");
int main() { return 0; }
]=] SURFACE3D_HAVE_X87_LONG_DOUBLE)
if(NOT SURFACE3D_HAVE_X87_LONG_DOUBLE)
    message(FATAL_ERROR
        "surface3d needs long double to be the x87 80-bit extended format (64-bit significand), "
        "as on x86 and x86-64 Linux with GCC or Clang. This compiler/target does not provide it; "
        "the pictures would not be exact, so the build stops here.")
endif()
