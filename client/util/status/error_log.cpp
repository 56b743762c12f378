// The error-log writer and the opening and closing of error-log records.
#include "vlm_env.h"
#include "vlm_errlog.h"
#include "vlm_files.h"
#include "vlm_system.h"

#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

namespace
{

std::string format_message(const char *format, va_list args)
{
  va_list measure;
  va_copy(measure, args);
  const int length = vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length < 0)
    return {};
  std::string text(static_cast<size_t>(length), '\0');
  vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

std::string line_prefix(const VLS_ERROR_LOG &log)
{
  const uint32_t mode =
      log.prefix_mode & (VLS_ERRLOG_PREFIX_TIME | VLS_ERRLOG_PREFIX_ID | VLS_ERRLOG_PREFIX_CLIENT);
  if (log.prefix_enabled == 0 || mode == 0)
    return {};
  std::string prefix = "[";
  char field[96];
  if (mode & VLS_ERRLOG_PREFIX_TIME) {
    struct tm now {
    };
    VLS_localtime(time(nullptr), &now);
    snprintf(field, sizeof field, "%2.2d/%2.2d/%2.2d %2.2d:%2.2d:%2.2d", now.tm_mon + 1,
             now.tm_mday, now.tm_year + 1900, now.tm_hour, now.tm_min, now.tm_sec);
    prefix += field;
  }
  if (mode & VLS_ERRLOG_PREFIX_ID) {
    snprintf(field, sizeof field, ";VlmId=%d", log.connection_id);
    prefix += field;
  }
  if ((mode & VLS_ERRLOG_PREFIX_CLIENT) && log.client_name[0] != '\0') {
    prefix += ";Client=";
    prefix.append(log.client_name, strnlen(log.client_name, sizeof log.client_name));
  }
  return prefix + "] ";
}

bool debug_lines_wanted(const VLS_ERROR_LOG *log)
{
  return log != nullptr ? log->verbose != 0 : VLS_getenv("VLMVERBOSE") != nullptr;
}

// One write per line, so that lines of different writers never mix.
void write_to_stderr(const std::string &line)
{
  fseek(stderr, 0, SEEK_END);
  fwrite(line.data(), 1, line.size(), stderr);
  fflush(stderr);
}

void write_to_log(VLS_ERROR_LOG &log, const std::string &message)
{
  if (VL_ERROR_CODE status = VLS_Mutex_Lock(log.mutex); status != 0)
    fprintf(log.log_file, "Unable to lock error log data mutex, error = %d\n", status);
  fseek(log.log_file, 0, SEEK_END);
  const std::string line = line_prefix(log) + message;
  if (fwrite(line.data(), 1, line.size(), log.log_file) == line.size())
    fflush(log.log_file);
  if (VL_ERROR_CODE status = VLS_Mutex_UnLock(log.mutex); status != 0)
    fprintf(log.log_file, "Unable to unlock error log data mutex, error = %d\n", status);
  fflush(log.log_file);
}

// Replaces `path` by the fall-back folder joined with `file_name`; a $TEMP
// too long for the path buffer gives way to /tmp.
void use_fallback_folder(char *path, const char *file_name)
{
  const char *temp = VLS_getenv("TEMP");
  if (temp == nullptr || strlen(temp) + strlen(file_name) + 2 > VLS_ERRLOG_PATH_SIZE)
    temp = "/tmp";
  strcpy(path, temp);
  VLS_pathcat(path, file_name);
}

} // namespace

extern "C" int VLS_print_vlmerr(VLS_ERROR_LOG *log, int debug_only, const char *format, ...)
{
  if (debug_only != 0 && !debug_lines_wanted(log))
    return 0;
  fflush(stderr);
  if (format == nullptr) {
    fputs("Invalid error log parameters.\n", stderr);
    fflush(stderr);
    return 0;
  }
  va_list args;
  va_start(args, format);
  std::string message = format_message(format, args);
  va_end(args);

  if (log == nullptr || log->log_file == nullptr)
    write_to_stderr(message + "\n");
  else
    write_to_log(*log, message);
  return 0;
}

extern "C" int VLS_print_peer_fault(VLS_ERROR_LOG *log, const char *format, ...)
{
  if (format == nullptr)
    return 0;
  static std::mutex mutex;
  static std::chrono::steady_clock::time_point window_start;
  static int lines_in_window = 0;
  static long dropped = 0;
  long dropped_before = 0;
  {
    const std::lock_guard lock(mutex);
    const auto now = std::chrono::steady_clock::now();
    if (lines_in_window == 0 || now - window_start >= std::chrono::minutes(1)) {
      window_start = now;
      lines_in_window = 0;
    }
    if (lines_in_window >= VLS_PEER_FAULT_LINES) {
      ++dropped;
      return 0;
    }
    ++lines_in_window;
    dropped_before = dropped;
    dropped = 0;
  }
  va_list args;
  va_start(args, format);
  std::string message = format_message(format, args);
  va_end(args);
  if (message.size() > VLS_PEER_FAULT_TEXT)
    message.resize(VLS_PEER_FAULT_TEXT);
  while (!message.empty() && message.back() == '\n')
    message.pop_back();
  if (dropped_before > 0)
    message += " (" + std::to_string(dropped_before) + " more such reports were dropped)";
  if (log == nullptr || log->log_file == nullptr)
    write_to_stderr(message + "\n");
  else
    write_to_log(*log, message + "\n");
  return 0;
}

extern "C" int VLS_errlog_open_io(VLS_ERROR_LOG *log, char *path, const char *file_name,
                                  const char *mode)
{
  log->log_file = nullptr;
  VLS_pathcat(path, "etc");
  VLS_pathcat(path, file_name);
  if (VL_ERROR_CODE status = VLS_Mutex_Create(0, 0, &log->mutex); status != 0)
    fprintf(stderr, "Unable to create error log data mutex, error = %d\n", status);
  if (VL_ERROR_CODE status = VLS_Mutex_Lock(log->mutex); status != 0)
    fprintf(stderr, "Unable to lock error log data mutex, error = %d\n", status);

  log->log_file = fopen(path, mode);
  if (log->log_file == nullptr) {
    // Other users may write the fall-back folder: the file must be ours.
    use_fallback_folder(path, file_name);
    log->log_file = VLS_fopen_owner_file(path, mode);
    if (log->log_file == nullptr)
      fprintf(stderr, "Unable to open error log file %s \n", path);
  }
  log->verbose = VLS_getenv("VLMVERBOSE") != nullptr ? 1 : 0;
  log->prefix_enabled = 1;

  if (VL_ERROR_CODE status = VLS_Mutex_UnLock(log->mutex); status != 0)
    fprintf(stderr, "Unable to unlock error log data mutex, error = %d\n", status);
  return 0;
}

extern "C" VL_ERROR_CODE VLS_errlog_close(VLS_ERROR_LOG *log)
{
  log->connection_id = 0;
  memset(log->client_name, 0, sizeof log->client_name);
  if (log->log_file != nullptr) {
    fclose(log->log_file);
    log->log_file = nullptr;
  }
  VL_ERROR_CODE status = VLS_Mutex_Destroy(log->mutex);
  log->mutex = nullptr;
  return status;
}

extern "C" void VLS_disable_vlmerr_timestamp(VLS_ERROR_LOG *log)
{
  log->prefix_enabled = 0;
}

extern "C" void VLS_enable_vlmerr_timestamp(VLS_ERROR_LOG *log)
{
  log->prefix_enabled = 1;
}

extern "C" int VLS_print_debug(FILE *stream, const char *format, ...)
{
  if (VLS_getenv("VLMVERBOSE") == nullptr)
    return 0;
  va_list args;
  va_start(args, format);
  const int written = vfprintf(stream, format, args);
  va_end(args);
  const int flushed = fflush(stream);
  return written < 0 || flushed != 0 ? -1 : 0;
}

extern "C" void _VL_Assert(const char *text, unsigned int line)
{
  fflush(nullptr);
  fprintf(stderr, "\n\nAssertion failed: %s line: %u\n\n", text, line);
  fflush(stderr);
  abort();
}
