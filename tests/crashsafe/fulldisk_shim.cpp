// Preloaded into a test program where it cannot mount a small file system of its own (a
// container without the rights for a mount namespace): while the file "filler" exists in the
// folder named by LEXARION_FULL_DISK, every write to another file below that folder fails with
// ENOSPC, as it does on a full disk. Removing the filler makes room again.

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// True when `fd` is a file below the full folder other than the filler, while the filler exists.
bool FullFor(int fd) {
    const char* folder = std::getenv("LEXARION_FULL_DISK");
    if (folder == nullptr || *folder == '\0')
        return false;
    const std::string filler = std::string(folder) + "/filler";
    struct stat info {};
    if (::stat(filler.c_str(), &info) != 0)
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    if (length <= 0)
        return false;
    target[length] = '\0';
    const std::string path(target);
    const std::string prefix = std::string(folder) + "/";
    return path.compare(0, prefix.size(), prefix) == 0 && path != filler;
}

template <typename Function> Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    if (FullFor(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return next(fd, bytes, count);
}

extern "C" ssize_t pwrite64(int fd, const void* bytes, size_t count, off_t offset) {
    static const auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
    if (FullFor(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return next(fd, bytes, count, offset);
}

extern "C" ssize_t writev(int fd, const struct iovec* pieces, int count) {
    static const auto next = Next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    if (FullFor(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return next(fd, pieces, count);
}
