// Reading an API trace file back: one call per "~~Function: " line, its
// first and last "~~Time in Sec:" lines as start and end, and the remark of
// the last "~~REMARK: " line before it.
#include "vlm_trace.h"
#include "vlm_trace_reader.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <limits>
#include <strings.h>

namespace
{

constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE invalid_argument = -66;
constexpr VL_ERROR_CODE file_error = -79;

constexpr char function_marker[] = "~~Function: ";
constexpr char time_marker[] = "~~Time in Sec:";
constexpr char remark_marker[] = "~~REMARK: ";
constexpr size_t function_length = sizeof function_marker - 1;
constexpr size_t time_length = sizeof time_marker - 1;
constexpr size_t remark_length = sizeof remark_marker - 1;

// A call as read: texts as they stand in the file, times as seconds texts.
struct RawCall {
  char name[64];
  char start[16];
  char end[16];
  bool has_start;
};

class LineReader
{
public:
  explicit LineReader(FILE *file) : file_(file) {}
  // The next line (at most 511 characters), or null at the end.
  const char *next()
  {
    return fgets(line_, sizeof line_, file_);
  }
  const char *current() const
  {
    return line_;
  }

private:
  FILE *file_;
  char line_[512];
};

bool is_newline_only(const char *line)
{
  return std::strcmp(line, "\n") == 0;
}

// The text after a marker, blanks and tabs skipped when asked, at most
// size - 1 characters.
void take_rest(const char *rest, bool skip_blanks, char *into, size_t size)
{
  if (skip_blanks)
    rest += std::strspn(rest, " \t");
  std::snprintf(into, size, "%s", rest);
}

// Ends a text at the first white-space or control character after its first
// character.
void cut(char *text)
{
  if (text[0] == '\0')
    return;
  for (char *c = text + 1; *c != '\0'; ++c)
    if (std::isspace(static_cast<unsigned char>(*c)) ||
        std::iscntrl(static_cast<unsigned char>(*c))) {
      *c = '\0';
      return;
    }
}

template <size_t N> void widen(const char *text, wchar_t (&into)[N])
{
  size_t i = 0;
  for (; i + 1 < N && text[i] != '\0'; ++i)
    into[i] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
  into[i] = L'\0';
}

// "h:m:s" (or "m:s" in the minutes mode) of a seconds text, with its
// decimals.
void clock_text(const char *seconds_text, bool minutes, wchar_t (&into)[16])
{
  wchar_t wide[16];
  widen(seconds_text, wide);
  const double seconds = std::wcstod(wide, nullptr);
  struct tm local {
  };
  // Seconds that no time_t holds (NaN and infinities among them) show as
  // zeros.
  constexpr double time_t_end = -static_cast<double>(std::numeric_limits<time_t>::min());
  if (seconds > -time_t_end && seconds < time_t_end) {
    const time_t whole = static_cast<time_t>(seconds);
    localtime_r(&whole, &local);
  }
  char text[48];
  if (minutes)
    std::snprintf(text, sizeof text, "%d:%d", local.tm_min, local.tm_sec);
  else
    std::snprintf(text, sizeof text, "%d:%d:%d", local.tm_hour, local.tm_min, local.tm_sec);
  if (const char *point = std::strchr(seconds_text, '.'); point != nullptr)
    std::strncat(text, point, 4);
  widen(text, into);
}

void fill(const RawCall &call, const char *remark, VLS_TRACE_CALL *element)
{
  const bool minutes = (VLS_trace_mode() & VLS_TRACE_MINUTES) != 0;
  if (call.start[0] != '\0')
    clock_text(call.start, minutes, element->start_time);
  if (call.end[0] != '\0')
    clock_text(call.end, minutes, element->end_time);
  widen(call.name, element->function_name);
  if (remark[0] != '\0')
    widen(remark, element->remark);
  if (call.start[0] != '\0' && call.end[0] != '\0') {
    wchar_t start[16], end[16];
    widen(call.start, start);
    widen(call.end, end);
    element->elapsed = static_cast<float>(std::wcstod(end, nullptr) - std::wcstod(start, nullptr));
  }
}

class Reader
{
public:
  Reader(FILE *file, VLS_TRACE_CALL *calls, int32_t capacity, int32_t *count)
      : lines_(file), calls_(calls), capacity_(capacity), count_(count)
  {
  }

  void run()
  {
    const char *line = lines_.next();
    while (line != nullptr) {
      if (std::strncmp(line, function_marker, function_length) != 0) {
        if (!is_newline_only(line) && is_remark(line))
          take_remark(line);
        line = lines_.next();
        continue;
      }
      RawCall call{};
      take_rest(line + function_length, true, call.name, sizeof call.name);
      if (lines_.next() == nullptr)
        return; // a call with nothing after its Function line is dropped
      if (call.name[0] == '\0' || is_newline_only(call.name)) {
        line = lines_.next();
        continue;
      }
      line = collect(call);
    }
  }

private:
  static bool is_remark(const char *line)
  {
    return strncasecmp(line, remark_marker, remark_length) == 0;
  }

  void take_remark(const char *line)
  {
    take_rest(line + remark_length, true, remark_, sizeof remark_);
  }

  // Reads the call's lines; answers the line that ends it (null at the end).
  const char *collect(RawCall &call)
  {
    const char *line = nullptr;
    while ((line = lines_.next()) != nullptr) {
      if (is_newline_only(line))
        continue;
      if (is_remark(line)) {
        take_remark(line);
        lines_.next();
        continue;
      }
      if (std::strncmp(line, function_marker, function_length) == 0)
        break;
      if (std::strncmp(line, time_marker, time_length) == 0) {
        char *into = call.has_start ? call.end : call.start;
        take_rest(line + time_length, false, into, sizeof call.start);
        call.has_start = true;
      }
    }
    finish(call);
    return line;
  }

  void finish(RawCall &call)
  {
    cut(call.name);
    cut(call.start);
    cut(call.end);
    char remark[sizeof remark_];
    std::memcpy(remark, remark_, sizeof remark);
    cut(remark);
    if (calls_ != nullptr && *count_ < capacity_)
      fill(call, remark, &calls_[*count_]);
    ++*count_;
  }

  LineReader lines_;
  VLS_TRACE_CALL *calls_;
  int32_t capacity_;
  int32_t *count_;
  char remark_[32] = "";
};

} // namespace

extern "C" VL_ERROR_CODE VLS_tracefile_read(const char *file_name, VLS_TRACE_LIST **list,
                                            int32_t *count)
{
  if (count == nullptr)
    return invalid_pointer;
  *count = 0;
  if (file_name == nullptr || *file_name == '\0')
    return invalid_argument;
  FILE *file = std::fopen(file_name, "r+");
  if (file == nullptr)
    return file_error;
  VLS_TRACE_CALL *calls = nullptr;
  int32_t capacity = 0;
  if (list != nullptr && *list != nullptr && (*list)->fill != 0) {
    calls = (*list)->calls;
    capacity = (*list)->capacity;
  }
  Reader(file, calls, capacity, count).run();
  std::fclose(file);
  return 0;
}
