// Preloaded into a child process, this stands for a file system that gives no file locks (an NFS mount
// without its lock service, some FUSE file systems): every flock fails with ENOLCK.
#include <cerrno>

extern "C" int flock(int, int) {
  errno = ENOLCK;
  return -1;
}
