// Home, log and temporary paths, folder checks and the small value codecs of
// the configuration file.
#include "vlm_configuration.h"
#include "vlm_env.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

void copy_path(char *out, const char *value)
{
  std::snprintf(out, VL_INSTANCE_PATH_SIZE, "%s", value);
}

int32_t check_folder(char *path, int32_t quiet, int access_mode)
{
  const size_t length = std::strlen(path);
  if (length > 0 && path[length - 1] == '/')
    path[length - 1] = '\0';
  struct stat info;
  if (stat(path, &info) != 0) {
    const int error = errno;
    if (!quiet)
      perror(path);
    return error;
  }
  if (!S_ISDIR(info.st_mode)) {
    if (!quiet)
      std::fprintf(stderr, "%s, NOT A DIRECTORY!\n", path);
    return -2;
  }
  if (access(path, access_mode) != 0) {
    if (!quiet)
      std::fprintf(stderr, "Insufficient access to %s\n", path);
    return -2;
  }
  return 0;
}

} // namespace

VL_ERROR_CODE get_home_path(VL_INSTANCE_CONFIG *config)
{
  const char *home = VLS_getenv("VLMHOME");
  copy_path(config->home_path, home != nullptr ? home : "");
  return home != nullptr ? 0 : -1;
}

VL_ERROR_CODE get_log_path(VL_INSTANCE_CONFIG *config)
{
  copy_path(config->log_path, "UNUSED");
  return 0;
}

VL_ERROR_CODE get_tmp_path(VL_INSTANCE_CONFIG *config)
{
  const char *tmp = VLS_getenv("VLMTMP");
  if (tmp == nullptr) {
    tmp = "/tmp";
    std::fprintf(stderr, "WARNING: %s: Setting temp directory to  %s\n", "VLMTMP", tmp);
  }
  copy_path(config->tmp_path, tmp);
  return 0;
}

int32_t validate_path(char *path, int32_t quiet)
{
  return check_folder(path, quiet, R_OK | W_OK | X_OK);
}

int32_t validate_read_only_path(char *path, int32_t quiet)
{
  return check_folder(path, quiet, R_OK | X_OK);
}

int32_t decode_errlogmask(const char *text)
{
  if (*text == '\0' || strcasecmp(text, "NONE") == 0 || strcasecmp(text, "NULL") == 0)
    return 0;
  int32_t bits = 0;
  for (const char *c = text; *c != '\0'; ++c) {
    switch (*c) {
    case 'T': bits |= VLS_ERRLOG_TIME; break;
    case 'I': bits |= VLS_ERRLOG_ID; break;
    case 'C': bits |= VLS_ERRLOG_CLIENT; break;
    default:
      report_invalid_value("ERRLOGMODE", text, "TIC");
      return VLS_ERRLOG_TIME | VLS_ERRLOG_ID | VLS_ERRLOG_CLIENT;
    }
  }
  return bits;
}

void encode_errlogmask(int32_t bits, char *text)
{
  char *out = text;
  if (bits & VLS_ERRLOG_TIME)
    *out++ = 'T';
  if (bits & VLS_ERRLOG_ID)
    *out++ = 'I';
  if (bits & VLS_ERRLOG_CLIENT)
    *out++ = 'C';
  if (out == text)
    std::strcpy(text, "NONE");
  else
    *out = '\0';
}

VL_ERROR_CODE decode_boolean(const char *word, int32_t *value)
{
  const auto begins = [word](const char *prefix) {
    return strncasecmp(word, prefix, std::strlen(prefix)) == 0;
  };
  if (begins("on") || begins("yes") || begins("true"))
    *value = 1;
  else if (begins("off") || begins("no") || begins("false"))
    *value = 0;
  else
    return -66;
  return 0;
}

void report_invalid_value(const char *keyword, const char *value, const char *default_text)
{
  std::fprintf(stderr, "\nError  : Parameter \"%s\" with invalid value \"%s\"\n", keyword, value);
  std::fprintf(stderr, "Warning: Setting %s to default value %s.\n", keyword, default_text);
}
