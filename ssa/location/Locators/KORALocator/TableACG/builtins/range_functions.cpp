// The built-ins of house-number ranges: pieces of hyphenated ranges
// (NYRange) and of grid numbers (GridRange).
#include "TableACG/builtins/builtin_procs.h"

#include <string>
#include <utility>

namespace korageo::builtins
{
namespace
{

constexpr size_t kPieceLength = 12;

using Parts = std::pair<std::string, std::string>;

std::string trimmed(std::string_view text)
{
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos)
    return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Before and after the first "-"; without one the whole text is the second
// part.
Parts hyphen_parts(const char *text)
{
  const std::string_view whole = text != nullptr ? text : "";
  const size_t hyphen = whole.find('-');
  if (hyphen == std::string_view::npos)
    return {std::string(), trimmed(whole)};
  return {trimmed(whole.substr(0, hyphen)), trimmed(whole.substr(hyphen + 1))};
}

std::string without_space_folded(std::string_view text)
{
  std::string out;
  for (const char c : text)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f')
      out += c;
  return folded(out.c_str(), std::string::npos);
}

// A grid number splits where a scan from its end stops: after the first
// E, N or W, or after an S once a digit was seen; else at the leftmost
// digit seen, or the start.
Parts grid_parts(const char *text)
{
  const std::string capitals = folded(text, std::string::npos);
  size_t point = 0;
  bool digit_seen = false;
  for (size_t i = capitals.size(); i-- > 0;) {
    const char c = capitals[i];
    if (c >= '0' && c <= '9') {
      point = i;
      digit_seen = true;
    } else if (c == 'E' || c == 'N' || c == 'W' || (c == 'S' && digit_seen)) {
      point = i + 1;
      break;
    }
  }
  const std::string_view whole = capitals;
  const std::string_view prefix = whole.substr(0, point < 255 ? point : 255);
  return {without_space_folded(prefix), without_space_folded(whole.substr(point))};
}

// Mode 0: the first part of from, else of to; 1: the first part of to,
// else of from; 2 and 3: the second part of from and of to; any other:
// empty.
std::string piece(const Parts &from, const Parts &to, const char *mode_text)
{
  int32_t mode = -1;
  if (!whole_number(mode_text, &mode))
    return {};
  switch (mode) {
  case 0:
    return from.first.empty() ? to.first : from.first;
  case 1:
    return to.first.empty() ? from.first : to.first;
  case 2:
    return from.second;
  case 3:
    return to.second;
  default:
    return {};
  }
}

int32_t write_piece(void *buffer, int32_t size, const std::string &text)
{
  if (buffer == nullptr || size < 1)
    return -1;
  write_text(buffer, size, std::string_view(text).substr(0, kPieceLength));
  return 0;
}

} // namespace

int32_t NYRange(int32_t count, char **parameters, void *buffer, int32_t size, void *)
{
  if (count == 0)
    return write_output_column(buffer, size, "NYRange", kStringType, 12);
  if (count != 3 || parameters == nullptr)
    return -1;
  return write_piece(
      buffer, size, piece(hyphen_parts(parameters[0]), hyphen_parts(parameters[1]), parameters[2]));
}

int32_t GridRange(int32_t count, char **parameters, void *buffer, int32_t size, void *)
{
  if (count == 0)
    return write_output_column(buffer, size, "GridRange", kStringType, 12);
  if (count != 3 || parameters == nullptr)
    return -1;
  return write_piece(buffer, size,
                     piece(grid_parts(parameters[0]), grid_parts(parameters[1]), parameters[2]));
}

} // namespace korageo::builtins
