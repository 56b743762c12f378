// Named temporary files: a new name in the configured folder, created
// exclusively so that a name someone else took (or a symbolic link placed
// there) is never opened.
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "vlm_dbtempfiles.h"

namespace
{

constexpr int32_t kTempFileError = -59;
constexpr int kNameAttempts = 100;
constexpr mode_t kFileMode = 0660;

struct Settings {
  std::mutex mutex;
  std::string folder = "/tmp";
  int32_t *error_number = nullptr;
};

Settings &settings()
{
  static Settings kept;
  return kept;
}

void record_error(int error)
{
  Settings &kept = settings();
  std::lock_guard<std::mutex> lock(kept.mutex);
  if (kept.error_number)
    *kept.error_number = error;
}

// "vlm" and six characters from the random source.
bool random_suffix(char (&suffix)[7])
{
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char bytes[6];
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
    return false;
  for (size_t i = 0; i < sizeof bytes; ++i)
    suffix[i] = kLetters[bytes[i] % (sizeof kLetters - 1)];
  suffix[6] = '\0';
  return true;
}

} // namespace

void initialize_temporary_files(const char *folder, int32_t *error_number)
{
  Settings &kept = settings();
  std::lock_guard<std::mutex> lock(kept.mutex);
  kept.folder = folder && *folder ? folder : "/tmp";
  kept.error_number = error_number;
}

VL_ERROR_CODE open_temporary_file(char **path, int32_t *descriptor)
{
  if (!path || !descriptor)
    return -65;
  *path = nullptr;
  *descriptor = -1;
  std::string folder;
  {
    Settings &kept = settings();
    std::lock_guard<std::mutex> lock(kept.mutex);
    folder = kept.folder;
  }
  int error = EEXIST;
  for (int attempt = 0; attempt < kNameAttempts && error == EEXIST; ++attempt) {
    char suffix[7];
    if (!random_suffix(suffix)) {
      error = errno;
      break;
    }
    const std::string name = folder + "/vlm" + suffix;
    const int fd =
        open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    if (fd >= 0) {
      *path = strdup(name.c_str());
      if (!*path) {
        close(fd);
        unlink(name.c_str());
        record_error(ENOMEM);
        return kTempFileError;
      }
      *descriptor = fd;
      return 0;
    }
    error = errno;
  }
  record_error(error);
  std::fprintf(stderr, "OPEN: %s\n", std::strerror(error));
  return kTempFileError;
}

void cleanup_temporary_file(char *path, int32_t descriptor)
{
  if (descriptor >= 0)
    close(descriptor);
  if (path) {
    unlink(path);
    std::free(path);
  }
}
