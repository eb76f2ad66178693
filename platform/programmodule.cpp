#include "platform/programmodule.h"

#include <dlfcn.h>
#include <filesystem>

namespace lexarion {

namespace {

// The lib folder beside the executable's real file (links to it resolved).
std::filesystem::path ModuleFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable.parent_path() / "lib";
}

} // namespace

ProgramModule::ProgramModule(const char* fileName, const char* entry)
    : fileName_(fileName), entryName_(entry) {}

void ProgramModule::Load() {
    const std::filesystem::path beside = ModuleFolder() / fileName_;
    std::error_code error;
    // Beside the executable first; else by name, through the run path of the build's programs.
    const std::string path =
        std::filesystem::exists(beside, error) ? beside.string() : std::string(fileName_);
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        problem_ = QString::fromLocal8Bit(dlerror());
        return;
    }
    entry_ = dlsym(handle, entryName_);
    if (!entry_) {
        problem_ = QString::fromLocal8Bit(dlerror());
        dlclose(handle);
    }
}

void* ProgramModule::Entry() {
    std::call_once(loaded_, &ProgramModule::Load, this);
    return entry_;
}

QString ProgramModule::Problem() {
    std::call_once(loaded_, &ProgramModule::Load, this);
    return problem_;
}

} // namespace lexarion
