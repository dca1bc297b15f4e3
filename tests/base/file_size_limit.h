// A full disk without privileges, for the host build: while a TFileSizeLimit lives, no file of
// the process grows past the limit, and a write past it fails with EFBIG instead of raising
// SIGXFSZ.
#pragma once

#ifdef _WIN32
#error "tests/base/file_size_limit.h is for the host configuration only"
#endif

#include <sys/resource.h>

#include <csignal>

class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t bytes) : FHandler(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &FSaved);
    const rlimit limited{bytes, FSaved.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &FSaved);
    std::signal(SIGXFSZ, FHandler);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

 private:
  void (*FHandler)(int);
  rlimit FSaved;
};
