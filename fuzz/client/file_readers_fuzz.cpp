// Feeds arbitrary bytes as the files the client library reads from its
// home folder and from where a trace was written: the keyword defaults
// file, the start-up environment file, the service file and a trace file.
// Byte 0 picks the reader; the rest is the file, written into a private
// folder of the process. The environment the start-up file changes is put
// back after each input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "vlm_configuration.h"
#include "vlm_etc_files.h"
#include "vlm_trace_reader.h"

extern char **environ;

namespace
{

enum Reader { kConfiguration, kStartupEnvironment, kService, kTrace };
constexpr int kReaders = 4;

// The home folder <folder>/etc, made at the first input; the folder goes
// at exit (plain arrays: they outlive the exit handlers).
char g_home[] = "/tmp/vlm-fuzz-files-XXXXXX";
char g_etc[sizeof g_home + 4];
char g_file[sizeof g_etc + 32];

void remove_home()
{
  for (const char *name : {"vlm.defs", "dbinit.vlm", "services.vlm", "trace.001"}) {
    std::snprintf(g_file, sizeof g_file, "%s/%s", g_etc, name);
    unlink(g_file);
  }
  rmdir(g_etc);
  rmdir(g_home);
}

const char *home()
{
  if (g_etc[0] == '\0') {
    if (mkdtemp(g_home) == nullptr)
      std::abort();
    std::snprintf(g_etc, sizeof g_etc, "%s/etc", g_home);
    if (mkdir(g_etc, 0700) != 0)
      std::abort();
    std::atexit(remove_home);
  }
  return g_home;
}

const char *write_file(const char *name, const uint8_t *data, size_t size)
{
  home();
  std::snprintf(g_file, sizeof g_file, "%s/%s", g_etc, name);
  const int fd = open(g_file, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0)
    std::abort();
  const bool written = write(fd, data, size) == static_cast<ssize_t>(size);
  close(fd);
  return written ? g_file : nullptr;
}

// Runs `change` and puts the environment back as it was.
template <typename Change> void keeping_environment(Change change)
{
  std::vector<std::string> saved;
  for (char **entry = environ; *entry != nullptr; ++entry)
    saved.emplace_back(*entry);
  change();
  clearenv();
  for (const std::string &entry : saved) {
    const size_t eq = entry.find('=');
    setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
  }
}

void read_trace(const char *path)
{
  int32_t count = 0;
  if (VLS_tracefile_read(path, nullptr, &count) != 0 || count <= 0 || count > 4096)
    return;
  std::vector<VLS_TRACE_CALL> calls(static_cast<size_t>(count));
  VLS_TRACE_LIST list{};
  list.capacity = count;
  list.calls = calls.data();
  list.fill = 1;
  VLS_TRACE_LIST *cell = &list;
  VLS_tracefile_read(path, &cell, &count);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1 || size > 65536)
    return 0;
  const auto reader = static_cast<Reader>(data[0] % kReaders);
  const uint8_t *file = data + 1;
  const size_t length = size - 1;
  switch (reader) {
  case kConfiguration:
    if (const char *path = write_file("vlm.defs", file, length)) {
      VL_SERVERINFO info{};
      read_configuration(&info, path, data[0] / kReaders % 16, 1);
    }
    break;
  case kStartupEnvironment:
    if (write_file("dbinit.vlm", file, length) != nullptr)
      keeping_environment([] { Etc_dbinit_set(home(), "fuzz", 0); });
    break;
  case kService:
    if (write_file("services.vlm", file, length) != nullptr) {
      char service[VLS_ETC_LINE_MAX + 1];
      Etc_service_get(home(), service);
    }
    break;
  case kTrace:
    if (const char *path = write_file("trace.001", file, length))
      read_trace(path);
    break;
  }
  return 0;
}
