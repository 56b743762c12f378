// Tokenizer and field readers of the legacy keyword projection file.
#include "prjfile/prj_record.h"

#include "core/c_locale.h"

#include "kp_prjfile.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kp
{
namespace
{

// Far above any projection file: a few keyword lines and their comments.
constexpr off_t kMaxPrjFileBytes = off_t{1} << 20;

bool is_space(char c)
{
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Removes the comment, the surrounding white space, and upper-cases.
std::string clean_line(std::string line)
{
  const size_t comment = line.find("/*");
  if (comment != std::string::npos)
    line.erase(comment);
  size_t end = line.size();
  while (end > 0 && is_space(line[end - 1]))
    --end;
  size_t begin = 0;
  while (begin < end && is_space(line[begin]))
    ++begin;
  line = line.substr(begin, end - begin);
  for (char &c : line)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return line;
}

std::string after_keyword(const std::string &line, size_t length)
{
  size_t begin = length;
  while (begin < line.size() && is_space(line[begin]))
    ++begin;
  return line.substr(begin);
}

enum class Keyword { Value, Ignored, Parameters };

struct KeywordRow {
  const char *word;
  Keyword kind;
  std::string PrjRecord::*field;
};

// Tried in this order; the first keyword the line starts with takes it.
const KeywordRow kKeywords[] = {
    {"DATUM", Keyword::Value, &PrjRecord::datum},
    {"DENSIFY", Keyword::Ignored, nullptr},
    {"FIPSZONE", Keyword::Value, &PrjRecord::fipszone},
    {"FLIP", Keyword::Ignored, nullptr},
    {"FORMAT", Keyword::Ignored, nullptr},
    {"GENERALIZE", Keyword::Ignored, nullptr},
    {"PARAMETERS", Keyword::Parameters, nullptr},
    {"PROJECTION", Keyword::Value, &PrjRecord::projection},
    {"QUADRANT", Keyword::Ignored, nullptr},
    {"SPHEROID", Keyword::Value, &PrjRecord::spheroid},
    {"SWITCH", Keyword::Ignored, nullptr},
    {"UNITS", Keyword::Value, &PrjRecord::units},
    {"XSHIFT", Keyword::Value, &PrjRecord::xshift},
    {"YSHIFT", Keyword::Value, &PrjRecord::yshift},
    {"ZONE", Keyword::Value, &PrjRecord::zone},
    {"ZUNITS", Keyword::Value, &PrjRecord::zunits},
};

// Reads a decimal integer as "%d" does; false when there is none.
bool read_integer(const char *&cursor, int32_t &value)
{
  char *end = nullptr;
  errno = 0;
  const long parsed = std::strtol(cursor, &end, 10);
  if (end == cursor)
    return false;
  cursor = end;
  if (errno == ERANGE || parsed > INT32_MAX || parsed < INT32_MIN)
    value = parsed < 0 ? INT32_MIN : INT32_MAX;
  else
    value = static_cast<int32_t>(parsed);
  return true;
}

// Reads a number as "%lf" does in the "C" locale; false when there is none.
bool read_number(const char *&cursor, double &value)
{
  char *end = nullptr;
  const double parsed = strtod_c(cursor, &end);
  if (end == cursor)
    return false;
  cursor = end;
  value = parsed;
  return true;
}

} // namespace

int32_t tokenize_prj(const std::string &text, PrjRecord &record)
{
  record = PrjRecord();
  bool header = true;
  int count = 0;
  size_t position = 0;
  // A last line without its line feed is still a line.
  while (position < text.size()) {
    size_t feed = text.find('\n', position);
    if (feed == std::string::npos)
      feed = text.size();
    std::string line = text.substr(position, feed - position);
    position = feed + 1;
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.empty())
      continue;
    line = clean_line(line);

    if (!header) {
      if (count == PrjRecord::kParameterLines)
        return KP_PRJ_TOO_MANY_LINES;
      record.parameters[count++] = line;
      continue;
    }
    if (line.empty())
      continue;
    const KeywordRow *match = nullptr;
    for (const KeywordRow &row : kKeywords) {
      if (line.compare(0, std::strlen(row.word), row.word) == 0) {
        match = &row;
        break;
      }
    }
    if (match == nullptr)
      return KP_PRJ_BAD_KEYWORD;
    std::string value = after_keyword(line, std::strlen(match->word));
    switch (match->kind) {
    case Keyword::Ignored:
      break;
    case Keyword::Parameters:
      header = false;
      record.parameters[0] = value;
      count = 1;
      break;
    case Keyword::Value:
      if (match->field == &PrjRecord::datum) {
        const size_t space = value.find_first_of(" \t\n\v\f\r");
        if (space != std::string::npos)
          value.erase(space);
      }
      record.*(match->field) = value;
      break;
    }
  }
  return KP_PRJ_OK;
}

int32_t read_prj_file(const char *path, std::string &text)
{
  // Opened without waiting for a pipe's writer; only a regular file of at
  // most kMaxPrjFileBytes is read, never a device or pipe that has no end.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return KP_PRJ_CANNOT_OPEN;
  std::unique_ptr<FILE, int (*)(FILE *)> file(fdopen(fd, "r"), std::fclose);
  if (file == nullptr) {
    close(fd);
    return KP_PRJ_CANNOT_OPEN;
  }
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxPrjFileBytes)
    return KP_PRJ_CANNOT_OPEN;
  text.clear();
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    text.append(chunk, got);
    if (text.size() > static_cast<size_t>(kMaxPrjFileBytes)) // grew while it was read
      return KP_PRJ_CANNOT_OPEN;
  }
  // The text ends at its first NUL, as a text given in memory does.
  const size_t nul = text.find('\0');
  if (nul != std::string::npos)
    text.erase(nul);
  return KP_PRJ_OK;
}

int32_t prj_integer(const std::string &field)
{
  const char *cursor = field.c_str();
  int32_t value = 0;
  return read_integer(cursor, value) ? value : 0;
}

double prj_number(const std::string &field)
{
  const char *cursor = field.c_str();
  double value = 0.0;
  return read_number(cursor, value) ? value : 0.0;
}

int prj_numbers(const std::string &field, double *values, int count)
{
  const char *cursor = field.c_str();
  int read = 0;
  while (read < count && read_number(cursor, values[read]))
    ++read;
  return read;
}

double prj_angle(const std::string &field)
{
  // Degrees, minutes and seconds; each may carry a fraction. A minus sign
  // before any of the three makes the angle negative; one inside a number
  // (an exponent) does not.
  const char *cursor = field.c_str();
  double parts[3] = {0.0, 0.0, 0.0};
  bool negative = false;
  for (double &part : parts) {
    while (is_space(*cursor))
      ++cursor;
    const bool minus = *cursor == '-';
    if (!read_number(cursor, part))
      break;
    negative = negative || minus;
  }
  const double value =
      std::fabs(parts[0]) + std::fabs(parts[1]) / 60.0 + std::fabs(parts[2]) / 3600.0;
  return negative ? -value : value;
}

bool prj_shift(const std::string &field, double *value)
{
  *value = prj_number(field);
  return std::isfinite(*value);
}

} // namespace kp
