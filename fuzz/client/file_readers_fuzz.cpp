// Feeds arbitrary bytes as the files the client library reads from its
// home folder and from where a trace was written: the keyword defaults
// file, the start-up environment file, the service file and a trace file.
// Byte 0 picks the reader; the rest is the file, written into a private
// folder of the process. The environment the start-up file changes is put
// back after each input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/scratch_folder.h"
#include "vlm_configuration.h"
#include "vlm_etc_files.h"
#include "vlm_trace_reader.h"

extern char **environ;

namespace
{

enum Reader { kConfiguration, kStartupEnvironment, kService, kTrace };
constexpr int kReaders = 4;

// The home folder, whose etc folder holds the files.
const char *home()
{
  return vlm_fuzz::scratch_folder().c_str();
}

// The file `name` in etc with the bytes; its path, or "".
std::string write_file(const char *name, const uint8_t *data, size_t size)
{
  return vlm_fuzz::write_scratch_file(std::string("etc/") + name, data, size);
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
    if (const std::string path = write_file("vlm.defs", file, length); !path.empty()) {
      VL_SERVERINFO info{};
      read_configuration(&info, path.c_str(), data[0] / kReaders % 16, 1);
    }
    break;
  case kStartupEnvironment:
    if (!write_file("dbinit.vlm", file, length).empty())
      keeping_environment([] { Etc_dbinit_set(home(), "fuzz", 0); });
    break;
  case kService:
    if (!write_file("services.vlm", file, length).empty()) {
      char service[VLS_ETC_LINE_MAX + 1];
      Etc_service_get(home(), service);
    }
    break;
  case kTrace:
    if (const std::string path = write_file("trace.001", file, length); !path.empty())
      read_trace(path.c_str());
    break;
  }
  return 0;
}
