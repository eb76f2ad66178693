#pragma once

// A module of the program's own: a shared library holding what only some sessions need (speech,
// the containers of other programs' word lists) with the system libraries behind it, opened the
// first time it is needed so that starting the program never maps them. Modules lie in the lib
// folder beside the executable's real file, so a user's folder of links over the installation
// finds them; the build's own programs and tests find them in the build's program folder through
// their run path.

#include <QString>
#include <mutex>

namespace lexarion {

class ProgramModule {
public:
    // `fileName` is the library's file name (liblexarion-NAME.so); `entry` the name of the
    // function it offers itself through.
    ProgramModule(const char* fileName, const char* entry);
    ProgramModule(const ProgramModule&) = delete;
    ProgramModule& operator=(const ProgramModule&) = delete;

    // The entry function, loading the module at the first call (from any thread, once); null
    // when the module could not be loaded. A loaded module stays to the end of the program.
    void* Entry();
    // Why the module could not be loaded (the system's words); empty while it could.
    QString Problem();
    const char* FileName() const { return fileName_; }

private:
    void Load();

    const char* fileName_;
    const char* entryName_;
    std::once_flag loaded_;
    void* entry_ = nullptr;
    QString problem_;
};

} // namespace lexarion
