#include "Surface.h"

namespace {

constexpr const char *kCaptionStart = "Center Projection of z=";
constexpr const char *kBuiltInCaption = "f(x,y)";

} // namespace

std::string TSurface::Caption() const {
    return std::string(kCaptionStart) + (IsBuiltIn() ? std::string(kBuiltInCaption) : text_);
}
