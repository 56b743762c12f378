// Switching the API trace on and off, and the lines every traced call writes.
// The trace lock is made once and kept for the life of the process, so a
// thread that read its address just before a switch-off can still take it;
// switching off closes the stream while holding it.
#include "vlm_env.h"
#include "vlm_files.h"
#include "vlm_intercept.h"
#include "vlm_trace.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

VLS_TRACEINFO VLS_Trace = {};
VLS_MUTEX *VLS_Trc_data_mutex = nullptr;

namespace
{

constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE file_error = -79;
constexpr VL_ERROR_CODE trace_variable_empty = -182;
constexpr VL_ERROR_CODE already_on = -215;
constexpr VL_ERROR_CODE already_off = -216;

std::atomic_ref<uint32_t> mode_word()
{
  return std::atomic_ref<uint32_t>(VLS_Trace.mode);
}
std::atomic_ref<VLS_MUTEX *> lock_cell()
{
  return std::atomic_ref<VLS_MUTEX *>(VLS_Trace.trace_lock);
}

uint32_t mode_of(const char *letters)
{
  if (letters == nullptr || *letters == '\0')
    return VLS_TRACE_DEFAULT_MODE;
  uint32_t mode = 0;
  for (const char *c = letters; *c != '\0'; ++c) {
    switch (*c) {
    case 'C':
    case 'c':
      mode |= VLS_TRACE_CALLS;
      break;
    case 'V':
    case 'v':
      mode |= VLS_TRACE_VALUES;
      break;
    case 'F':
    case 'f':
      mode |= VLS_TRACE_FLUSH;
      break;
    case 'H':
    case 'h':
      mode |= VLS_TRACE_HOURS;
      break;
    case 'M':
    case 'm':
      mode |= VLS_TRACE_MINUTES;
      break;
    case 'A':
    case 'a':
      mode |= VLS_TRACE_CALLS | VLS_TRACE_UNUSED_A;
      break;
    case 'B':
    case 'b':
      mode |= VLS_TRACE_UNUSED_B;
      break;
    default:
      break;
    }
  }
  return mode | VLS_TRACE_CALLS;
}

// Folder and base name of the trace file for a location.
VL_ERROR_CODE trace_file_name(const char *location, std::string *name)
{
  name->clear();
  if (location == nullptr)
    return invalid_pointer;
  if (*location == '\0') {
    std::fprintf(stderr, "Trace file not set/provided.\n");
    return 0;
  }
  const std::string l = location;
  std::string d(l.size() + 1, '\0');
  VLS_pathdir(location, d.data());
  d.resize(std::strlen(d.c_str()));
  std::string folder;
  std::string base;
  if (d.size() == l.size()) {
    const bool ends_in_slash = !d.empty() && d.back() == '/';
    folder = ends_in_slash ? d : "./";
    base = ends_in_slash ? "vl_trace" : l;
  } else if (d.size() + 1 == l.size()) {
    folder = d;
    base = "vl_trace";
  } else {
    folder = d;
    base = l.substr(d.size() + (!d.empty() && d.back() == '/' ? 0 : 1));
  }
  struct stat info;
  if (stat(folder.c_str(), &info) != 0) {
    std::fprintf(stderr, "%s not found.\n", folder.c_str());
    return -1;
  }
  if (!S_ISDIR(info.st_mode)) {
    std::fprintf(stderr, "%s is not a directory.\n", folder.c_str());
    return -1;
  }
  const int32_t n = VLS_get_next_id(folder.c_str(), base.c_str());
  if (n < 0) {
    std::fprintf(stderr, "Error in getting next trace file extension.\n");
    return -1;
  }
  char numbered[64 + VLS_TRACE_FILE_NAME_SIZE];
  std::snprintf(numbered, sizeof numbered, "%s.%.3d", base.c_str(), n);
  std::string path(folder.size() + std::strlen(numbered) + 2, '\0');
  std::memcpy(path.data(), folder.c_str(), folder.size() + 1);
  VLS_pathcat(path.data(), numbered);
  path.resize(std::strlen(path.c_str()));
  if (path.size() >= VLS_TRACE_FILE_NAME_SIZE)
    return -1;
  *name = path;
  return 0;
}

// A new owner-only file; NULL with errno EEXIST when the name is taken.
FILE *create_owner_only(const std::string &path)
{
  if (path.empty())
    return nullptr;
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd == -1)
    return nullptr;
  FILE *file = fdopen(fd, "w+");
  if (file == nullptr)
    close(fd);
  return file;
}

// Creates the trace file with the next free number of the location, never
// one that exists (another process may take a number first).
FILE *create_trace_file(const char *location, std::string *name)
{
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (trace_file_name(location, name) != 0)
      return nullptr;
    errno = 0;
    if (FILE *file = create_owner_only(*name); file != nullptr || errno != EEXIST)
      return file;
  }
  return nullptr;
}

// The trace lock, made at the first switch-on and kept.
VLS_MUTEX *persistent_trace_lock(VL_ERROR_CODE *status)
{
  static VLS_MUTEX *lock = nullptr;
  *status = 0;
  if (lock == nullptr)
    *status = VLS_Mutex_Create(VLS_MUTEX_RECURSIVE, 0, &lock);
  return lock;
}

void write_time_lines(uint32_t mode)
{
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  const time_t seconds = now.tv_sec;
  const long millis = now.tv_nsec / 1000000;
  struct tm local;
  localtime_r(&seconds, &local);
  std::fprintf(VLS_Trace.file, "\n~~Time in Sec:%.3f\n",
               static_cast<double>(seconds) + millis / 1000.0);
  if (mode & VLS_TRACE_HOURS)
    std::fprintf(VLS_Trace.file, "\n[%d:%d:%d%.3f]\n", local.tm_hour, local.tm_min, local.tm_sec,
                 millis / 1000.0);
  else if (mode & VLS_TRACE_MINUTES)
    std::fprintf(VLS_Trace.file, "\n[%d:%d%.3f]\n", local.tm_min, local.tm_sec, millis / 1000.0);
}

} // namespace

VL_ERROR_CODE VLS_trace_init_data_mutex(void)
{
  static std::once_flag once;
  static VL_ERROR_CODE status = 0;
  std::call_once(once, [] { status = VLS_Mutex_Create(0, 0, &VLS_Trc_data_mutex); });
  return status;
}

VL_ERROR_CODE VL_trace_on(const char *location, const char *mode_letters)
{
  std::string name;
  if (const VL_ERROR_CODE rc = trace_file_name(location, &name); rc != 0) {
    std::fprintf(stderr, "Unable to create trace file name, error = %d\n", rc);
    return -1;
  }
  VLS_trace_init_data_mutex();
  if (const VL_ERROR_CODE rc = VLS_Mutex_Lock(VLS_Trc_data_mutex); rc != 0) {
    std::fprintf(stderr, "Unable to lock VLS_Trc_data_mutex, error = %d\n", rc);
    return -1;
  }
  VL_ERROR_CODE result = 0;
  VL_ERROR_CODE lock_status = 0;
  VLS_MUTEX *lock = nullptr;
  if (mode_word().load() != 0) {
    result = already_on;
  } else if (FILE *file = create_trace_file(location, &name); file == nullptr) {
    result = file_error;
  } else if (lock = persistent_trace_lock(&lock_status); lock == nullptr) {
    std::fclose(file);
    result = -1;
  } else {
    VLS_Mutex_Lock(lock);
    VLS_Trace.file = file;
    std::snprintf(VLS_Trace.file_name, sizeof VLS_Trace.file_name, "%s", name.c_str());
    lock_cell().store(lock);
    mode_word().store(mode_of(mode_letters));
    VLS_Mutex_UnLock(lock);
  }
  VLS_Mutex_UnLock(VLS_Trc_data_mutex);
  if (lock_status != 0)
    std::fprintf(stderr, "Unable to create trace_lock mutex, error = %d\n", lock_status);
  return result;
}

VL_ERROR_CODE VL_trace_off(void)
{
  VLS_trace_init_data_mutex();
  if (const VL_ERROR_CODE rc = VLS_Mutex_Lock(VLS_Trc_data_mutex); rc != 0) {
    std::fprintf(stderr, "Unable to lock VLS_Trc_data_mutex, error = %d\n", rc);
    return -1;
  }
  VL_ERROR_CODE result = 0;
  if (mode_word().load() == 0) {
    result = already_off;
  } else {
    VLS_MUTEX *lock = lock_cell().load();
    VLS_Mutex_Lock(lock);
    std::fclose(VLS_Trace.file);
    VLS_Trace.file = nullptr;
    mode_word().store(0);
    lock_cell().store(nullptr);
    VLS_Trace.file_name[0] = '\0';
    VLS_Mutex_UnLock(lock);
  }
  VLS_Mutex_UnLock(VLS_Trc_data_mutex);
  return result;
}

VL_ERROR_CODE VLS_trace_on_by_variable(void)
{
  const char *location = VLS_getenv("VLMTRACELOC");
  if (location == nullptr)
    return 0;
  if (*location == '\0')
    return trace_variable_empty;
  const std::string copy = location;
  const char *mode = VLS_getenv("VLMTRACEMODE");
  const std::string mode_copy = mode != nullptr ? mode : "";
  return VL_trace_on(copy.c_str(), mode != nullptr ? mode_copy.c_str() : nullptr);
}

VL_ERROR_CODE VLS_traceinfo_get_filename(char **buffer)
{
  VLS_Mutex_Lock(VLS_Trc_data_mutex);
  std::memcpy(*buffer, VLS_Trace.file_name, VLS_TRACE_FILE_NAME_SIZE);
  VLS_Mutex_UnLock(VLS_Trc_data_mutex);
  return 0;
}

VL_ERROR_CODE VLS_traceinfo_get_trace_info(VLS_TRACEINFO *info)
{
  VLS_Mutex_Lock(VLS_Trc_data_mutex);
  std::memcpy(info->file_name, VLS_Trace.file_name, VLS_TRACE_FILE_NAME_SIZE);
  info->mode = mode_word().load();
  info->trace_lock = lock_cell().load();
  info->file = VLS_Trace.file;
  VLS_Mutex_UnLock(VLS_Trc_data_mutex);
  return 0;
}

uint32_t VLS_trace_mode(void)
{
  return mode_word().load();
}

VL_ERROR_CODE VLS_trace_lock(void)
{
  return VLS_Mutex_Lock(lock_cell().load());
}

void VLS_trace_unlock(void)
{
  VLS_MUTEX *lock = nullptr;
  VL_ERROR_CODE status = 0;
  lock = persistent_trace_lock(&status);
  VLS_Mutex_UnLock(lock);
}

void VLS_apitrace_call(const char *function)
{
  std::fprintf(VLS_Trace.file, "\n~~Function: %s\n", function != nullptr ? function : "NULL");
  const uint32_t mode = mode_word().load();
  if (mode & (VLS_TRACE_MINUTES | VLS_TRACE_HOURS))
    write_time_lines(mode);
}

void VLS_apitrace_return(VL_ERROR_CODE status)
{
  std::fprintf(VLS_Trace.file, "Return:                 %d \n", status);
}

void VLS_apitrace_time(void)
{
  write_time_lines(mode_word().load());
}
