#include "stage_module.h"

#include <dlfcn.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tk {

namespace {

// Where the module is: beside an installed program, at the same place relative to its bin/ as
// the install put it; else where the build tree made it.
std::string ModulePath(const char *fileName) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path installed =
            program.parent_path() / SURFACE3D_MODULE_FROM_BIN / fileName;
        if (std::filesystem::exists(installed, error)) {
            return installed.lexically_normal();
        }
    }
    return std::string(SURFACE3D_MODULE_BUILT) + "/" + fileName;
}

} // namespace

TStageModule::TStageModule(const char *fileName, const char *entryName, const char *stage) {
    const std::string path = ModulePath(fileName);
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle_ == nullptr) {
        throw std::runtime_error("cannot load " + std::string(stage) + ": " + dlerror());
    }
    entry_ = dlsym(handle_, entryName);
    if (entry_ == nullptr) {
        dlclose(handle_);
        throw std::runtime_error(std::string(stage) + " " + path + " has no entry " + entryName);
    }
}

TStageModule::~TStageModule() { dlclose(handle_); }

} // namespace tk
