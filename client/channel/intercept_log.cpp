// Opening, numbering and the header of intercept logs, and the settings
// and tags that every printer shares.
#include "channel/intercept_heading.h"
#include "channel/intercept_settings.h"
#include "vlm_env.h"
#include "vlm_files.h"
#include "vlm_intercept.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vlm::intercept
{

namespace
{

std::atomic<TimeFormat> time_setting{TimeFormat::none};
std::atomic<bool> flush_setting{false};

} // namespace

void reset_settings()
{
  time_setting = TimeFormat::none;
  flush_setting = false;
}

void set_time_format(TimeFormat format)
{
  time_setting = format;
}

void set_flush(bool on)
{
  flush_setting = on;
}

bool time_stamps_on()
{
  return time_setting != TimeFormat::none;
}

bool flush_on()
{
  return flush_setting;
}

const char *time_format()
{
  switch (time_setting.load()) {
  case TimeFormat::hours:
    return "%H:%M:%S";
  case TimeFormat::minutes:
    return "%M:%S";
  default:
    return "";
  }
}

void end_item(FILE *stream)
{
  if (flush_on())
    fflush(stream);
}

} // namespace vlm::intercept

namespace
{

using namespace vlm::intercept;

constexpr const char *default_prefix = "vl_intercept";
constexpr size_t name_limit = 127;
constexpr int open_attempts = 16;

const std::string rule(74, '-');

// The flag word of the VLMINTERCEPT letters; sets the process-wide time
// and flush settings.
uint16_t parse_letters(const char *letters)
{
  if (letters == nullptr || letters[0] == '\0')
    return VLS_INTERCEPT_READ | VLS_INTERCEPT_WRITE | VLS_INTERCEPT_COMMAND;
  uint16_t flags = 0;
  for (const char *p = letters; *p != '\0'; ++p) {
    switch (*p) {
    case 'C':
    case 'c':
      flags |= VLS_INTERCEPT_COMMAND;
      break;
    case 'R':
    case 'r':
      flags |= VLS_INTERCEPT_READ;
      break;
    case 'W':
    case 'w':
      flags |= VLS_INTERCEPT_WRITE;
      break;
    case 'T':
      flags |= VLS_INTERCEPT_TIME;
      set_time_format(TimeFormat::hours);
      break;
    case 't':
      flags |= VLS_INTERCEPT_TIME;
      set_time_format(TimeFormat::minutes);
      break;
    case 'F':
    case 'f':
      flags |= VLS_INTERCEPT_FLUSH;
      set_flush(true);
      break;
    default:
      break;
    }
  }
  if ((flags & (VLS_INTERCEPT_READ | VLS_INTERCEPT_WRITE | VLS_INTERCEPT_COMMAND)) == 0)
    flags |= VLS_INTERCEPT_COMMAND;
  return flags;
}

// Splits a location into its folder and file-name prefix.
void split_location(const std::string &location, std::string &folder, std::string &prefix)
{
  std::string buffer(location.size() + 1, '\0');
  folder = VLS_pathdir(location.c_str(), buffer.data());
  if (folder == location) {
    if (!folder.empty() && folder.back() == '/') {
      prefix = default_prefix;
    } else {
      folder = "./";
      prefix = location;
    }
  } else if (folder.size() + 1 == location.size()) {
    prefix = default_prefix;
  } else {
    const size_t skip = folder.back() == '/' ? folder.size() : folder.size() + 1;
    prefix = location.substr(skip);
  }
}

// Creates the next numbered file, never reusing one that exists.
FILE *create_numbered_file(const std::string &folder, const std::string &prefix, char *path,
                           VLS_ERROR_LOG *log)
{
  for (int attempt = 0; attempt < open_attempts; ++attempt) {
    const int32_t number = VLS_get_next_id(folder.c_str(), prefix.c_str());
    if (number < 0) {
      VLS_print_vlmerr(log, 0, "Error in getting next intercept file extension.\n");
      return nullptr;
    }
    char name[name_limit + 2];
    const int name_length = snprintf(name, sizeof name, "%s.%.3d", prefix.c_str(), number);
    if (name_length < 0 || static_cast<size_t>(name_length) > name_limit ||
        folder.size() + 1 + static_cast<size_t>(name_length) >= VLS_INTERCEPT_PATH_SIZE) {
      VLS_print_vlmerr(log, 0, "Intercept file name too long: %s/%s\n", folder.c_str(), name);
      return nullptr;
    }
    snprintf(path, VLS_INTERCEPT_PATH_SIZE, "%s", folder.c_str());
    VLS_pathcat(path, name);
    const int fd = open(path, O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0 && errno == EEXIST)
      continue; // another channel took this number meanwhile
    FILE *stream = fd >= 0 ? fdopen(fd, "a+") : nullptr;
    if (stream == nullptr) {
      perror("FOPEN INTERCEPT");
      if (fd >= 0)
        close(fd);
      VLS_print_vlmerr(log, 0, "INTERCEPT FILE: %s\n", path);
    }
    return stream;
  }
  VLS_print_vlmerr(log, 0, "INTERCEPT FILE: %s\n", path);
  return nullptr;
}

} // namespace

extern "C" int32_t VLS_get_next_id(const char *folder, const char *prefix)
{
  DIR *directory = opendir(folder);
  if (directory == nullptr) {
    fprintf(stderr, "Unable to open %s.\n", folder);
    return -1;
  }
  const size_t prefix_length = strlen(prefix);
  int64_t highest = 0;
  while (const dirent *entry = readdir(directory)) {
    const char *name = entry->d_name;
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
      continue;
    if (strncmp(name, prefix, prefix_length) != 0 || name[prefix_length] != '.')
      continue;
    // Leading digits count: "wire.12abc" is 12; "wire." is no candidate.
    int64_t number = 0;
    const char *digit = name + prefix_length + 1;
    for (; *digit >= '0' && *digit <= '9' && number <= INT32_MAX; ++digit)
      number = number * 10 + (*digit - '0');
    if (digit != name + prefix_length + 1 && number <= INT32_MAX && number > highest)
      highest = number;
  }
  closedir(directory);
  return highest < INT32_MAX ? static_cast<int32_t>(highest + 1) : -1;
}

extern "C" int32_t INTERCEPT_open_io(FILE **stream, uint16_t *flags, char *path, VLS_ERROR_LOG *log)
{
  *stream = nullptr;
  *flags = 0;
  path[0] = '\0';
  reset_settings();

  const char *location = VLS_getenv("VLMINTERCEPTLOC");
  if (location == nullptr)
    return 0;
  if (location[0] == '\0') {
    VLS_print_vlmerr(log, 0, "VLMINTERCEPTLOC not set.\n");
    return 0;
  }
  const std::string where = location;
  const uint16_t wanted = parse_letters(VLS_getenv("VLMINTERCEPT"));

  std::string folder;
  std::string prefix;
  split_location(where, folder, prefix);
  struct stat info;
  if (stat(folder.c_str(), &info) != 0) {
    VLS_print_vlmerr(log, 0, "%s not found.\n", folder.c_str());
    return -1;
  }
  if (!S_ISDIR(info.st_mode)) {
    VLS_print_vlmerr(log, 0, "%s is not a directory.\n", folder.c_str());
    return -1;
  }
  FILE *file = create_numbered_file(folder, prefix, path, log);
  if (file == nullptr)
    return -1;
  *stream = file;
  *flags = wanted;
  INTERCEPT_write_header(file, path, wanted);
  return 0;
}

extern "C" void INTERCEPT_close_io(FILE **stream)
{
  if (*stream != nullptr) {
    fclose(*stream);
    *stream = nullptr;
  }
}

extern "C" void INTERCEPT_write_header(FILE *stream, const char *path, uint16_t flags)
{
  static constexpr struct {
    uint16_t bit;
    const char *part;
  } parts[] = {
      {VLS_INTERCEPT_COMMAND, "Command Name,"}, {VLS_INTERCEPT_READ, " Read,"},
      {VLS_INTERCEPT_WRITE, " Write,"},         {VLS_INTERCEPT_TIME, " Time,"},
      {VLS_INTERCEPT_FLUSH, " Flush,"},
  };
  std::string mode;
  for (const auto &part : parts)
    if (flags & part.bit)
      mode += part.part;
  if (!mode.empty())
    mode.pop_back();
  const time_t now = time(nullptr);
  char when[32] = "\n";
  ctime_r(&now, when);
  fprintf(stream, "File:  %s\n", path != nullptr ? path : "<null>");
  fprintf(stream, "Mode:  %s\n", mode.c_str());
  fprintf(stream, "Time:  %s", when);
  fprintf(stream, "%s\n\n", rule.c_str());
  end_item(stream);
}

extern "C" char *INTERCEPT_make_tag(const char *direction, char *buffer)
{
  if (!time_stamps_on()) {
    snprintf(buffer, VLS_INTERCEPT_TAG_SIZE, "[%s]", direction);
    return buffer;
  }
  const time_t now = time(nullptr);
  struct tm local {
  };
  localtime_r(&now, &local);
  char clock[32];
  if (strftime(clock, sizeof clock, time_format(), &local) == 0)
    clock[0] = '\0';
  snprintf(buffer, VLS_INTERCEPT_TAG_SIZE, "[%s %s]", direction, clock);
  return buffer;
}

extern "C" void INTERCEPT_putstr(FILE *stream, const char *text, const char *tag)
{
  const bool has_text = text != nullptr && text[0] != '\0';
  const bool has_tag = tag != nullptr && tag[0] != '\0';
  if (has_tag)
    fprintf(stream, "%s %s\n", tag, has_text ? text : "");
  else if (has_text)
    fprintf(stream, "%s\n", text);
  end_item(stream);
}

extern "C" void INTERCEPT_command(FILE *stream, CH_COMMAND_CODE code, const char *direction)
{
  const Tag tag(direction);
  INTERCEPT_putstr(stream, std::string(40, '=').c_str(), nullptr);
  if (code < CH_COMMAND_COUNT)
    fprintf(stream, "%s Command:      %s\n", tag.text, CH_command_name(code));
  else
    fprintf(stream, "%s Command:      Invalid_Command_Code %d\n", tag.text,
            static_cast<int32_t>(code));
  end_item(stream);
}
