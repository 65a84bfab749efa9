#include "text_module.h"

#include <dlfcn.h>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {

// Where the module is: beside an installed program, at the same place relative to its bin/ as
// the install put it; else where the build tree made it.
std::string ModulePath() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path installed =
            program.parent_path() / SURFACE3D_TEXT_MODULE_FROM_BIN / SURFACE3D_TEXT_MODULE;
        if (std::filesystem::exists(installed, error)) {
            return installed.lexically_normal();
        }
    }
    return std::string(SURFACE3D_TEXT_MODULE_BUILT) + "/" + SURFACE3D_TEXT_MODULE;
}

} // namespace

TTextModule::TTextModule() {
    const std::string path = ModulePath();
    // Loaded now in full, so a missing library is reported here rather than at a later call.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle_ == nullptr) {
        throw std::runtime_error("cannot load the text stage: " + std::string(dlerror()));
    }
    entry_ = static_cast<const TTextEntry *>(dlsym(handle_, kTextEntryName));
    if (entry_ == nullptr) {
        dlclose(handle_);
        throw std::runtime_error("the text stage " + path + " has no entry " + kTextEntryName);
    }
}

TTextModule::~TTextModule() { dlclose(handle_); }
