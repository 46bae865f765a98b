// An owned file descriptor.
#pragma once

#include <unistd.h>

#include <utility>

namespace Kestrune {

/// Closes its descriptor when it goes; -1 holds none.
class KDescriptor {
 public:
  KDescriptor() = default;
  explicit KDescriptor(int fd) : m_fd(fd) {}
  ~KDescriptor() { Reset(); }
  KDescriptor(KDescriptor&& other) noexcept : m_fd(other.Release()) {}
  KDescriptor& operator=(KDescriptor&& other) noexcept {
    // Release() empties `other` before Reset() closes the old descriptor, so the number has one
    // owner throughout.
    if (this != &other) Reset(other.Release());
    return *this;
  }
  // A copy would close the same number twice, the second time perhaps hitting a file opened since.
  KDescriptor(const KDescriptor&) = delete;
  KDescriptor& operator=(const KDescriptor&) = delete;

  int Get() const { return m_fd; }
  bool Valid() const { return m_fd >= 0; }
  // Nothing is closed here; closing passes to the caller.
  int Release() { return std::exchange(m_fd, -1); }
  // `fd` must not be the number already held, which would be closed and then kept.
  void Reset(int fd = -1) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
  }

 private:
  int m_fd = -1;
};

}  // namespace Kestrune
