// Linux calls that Emscripten's C library declares but does not have. The engine already copes
// with a system that refuses them (ENOSYS): the bytes go through memory, and a filesystem
// without extended attributes has none to keep.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>

extern "C" {

// Emscripten's own starts as 0777, which would make every new file one that nobody may write.
mode_t umask(mode_t mask) {
    static mode_t current = 022;
    const mode_t old = current;
    current = mask & 0777;
    return old;
}

ssize_t copy_file_range(int, off_t*, int, off_t*, size_t, unsigned) {
    errno = ENOSYS;
    return -1;
}

// Advice to write back early; an in-memory file has nothing to write back.
int sync_file_range(int, off_t, off_t, unsigned) {
    return 0;
}

ssize_t listxattr(const char*, char*, size_t) {
    errno = ENOSYS;
    return -1;
}

ssize_t getxattr(const char*, const char*, void*, size_t) {
    errno = ENOSYS;
    return -1;
}

int fsetxattr(int, const char*, const void*, size_t, int) {
    errno = ENOSYS;
    return -1;
}
}
