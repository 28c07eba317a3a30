#include "platform/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vt {
namespace {

constexpr mode_t kPrivateMode = S_IRUSR | S_IWUSR;  // 0600

}  // namespace

bool makePrivateFile(int fd) {
    return ::fchmod(fd, kPrivateMode) == 0;
}

int openPrivateFile(const std::string& path, int flags) {
    flags |= O_CLOEXEC;
    if ((flags & O_CREAT) == 0) return ::open(path.c_str(), flags);
    // Twice at most: a file removed between the two opens is created after all; a link to no file (which
    // an exclusive create never follows) is refused.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Created exclusively, so that the mode is set on a file this call made and on no other.
        int fd = ::open(path.c_str(), flags | O_EXCL, kPrivateMode);
        if (fd >= 0) {
            if (makePrivateFile(fd)) return fd;
            const int why = errno;
            ::close(fd);
            ::unlink(path.c_str());
            errno = why;
            return -1;
        }
        if (errno != EEXIST || (flags & O_EXCL) != 0) return -1;
        fd = ::open(path.c_str(), flags & ~O_CREAT);
        if (fd >= 0 || errno != ENOENT) return fd;
    }
    return -1;
}

bool preparePrivateFile(const std::string& path) {
    const int fd = openPrivateFile(path, O_WRONLY | O_CREAT);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

}  // namespace vt
