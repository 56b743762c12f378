// Checking a client's list condition before it becomes part of a query.
#include "streams/versions/list_conditions.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace
{

constexpr VL_ERROR_CODE kInvalid = -66;
constexpr VL_ERROR_CODE kNoMemory = -12;

const char *const kOperatorWords[] = {"AND", "OR",      "NOT",    "IN", "IS",
                                      "NULL", "LIKE", "BETWEEN", "ESCAPE", nullptr};

bool listed(std::string_view word, const char *const *names)
{
  for (; *names; ++names) {
    const std::string_view name(*names);
    if (name.size() == word.size() &&
        std::equal(name.begin(), name.end(), word.begin(), [](char a, char b) {
          return std::toupper(static_cast<unsigned char>(a)) ==
                 std::toupper(static_cast<unsigned char>(b));
        }))
      return true;
  }
  return false;
}

bool word_char(char c)
{
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Walks the clause: quoted texts are skipped whole, words are checked,
// parentheses counted; 0 when it is one plain condition.
VL_ERROR_CODE check(std::string_view text, const char *const *columns)
{
  int32_t depth = 0;
  for (size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (c == '\'') {
      size_t end = at + 1;
      for (;; ++end) {
        if (end >= text.size())
          return kInvalid;
        if (text[end] == '\'') {
          if (end + 1 < text.size() && text[end + 1] == '\'') {
            ++end;
            continue;
          }
          break;
        }
      }
      at = end + 1;
    } else if (std::isdigit(static_cast<unsigned char>(c)) ||
               (c == '.' && at + 1 < text.size() &&
                std::isdigit(static_cast<unsigned char>(text[at + 1])))) {
      while (at < text.size() && (word_char(text[at]) || text[at] == '.'))
        ++at;
    } else if (word_char(c)) {
      size_t end = at;
      while (end < text.size() && word_char(text[end]))
        ++end;
      const std::string_view word = text.substr(at, end - at);
      if (!listed(word, columns) && !listed(word, kOperatorWords))
        return kInvalid;
      at = end;
    } else if (c == '(' || c == ')') {
      depth += c == '(' ? 1 : -1;
      if (depth < 0)
        return kInvalid;
      ++at;
    } else if ((c == '-' && at + 1 < text.size() && text[at + 1] == '-') ||
               (c == '/' && at + 1 < text.size() && text[at + 1] == '*')) {
      return kInvalid;
    } else if (std::strchr(" \t\r\n=<>!+-*/,|", c) && c != '\0') {
      ++at;
    } else {
      return kInvalid;
    }
  }
  return depth == 0 ? 0 : kInvalid;
}

} // namespace

extern "C" {

const char *const SV_STATES_COLUMNS[] = {"state_id",     "owner",          "creation_time",
                                         "closing_time", "parent_state_id", "lineage_name",
                                         nullptr};
const char *const SV_VERSIONS_COLUMNS[] = {
    "name",        "owner",        "version_id",        "status",        "state_id",
    "description", "parent_name",  "parent_owner",      "parent_version_id", "creation_time",
    nullptr};

VL_ERROR_CODE sv_list_condition(const char *clause, const char *const *columns, char **condition)
{
  *condition = nullptr;
  std::string_view text = clause ? std::string_view(clause) : std::string_view();
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  if (text.empty())
    return 0;
  if (const VL_ERROR_CODE status = check(text, columns); status != 0)
    return status;
  const std::string wrapped = "(" + std::string(text) + ")";
  *condition = strdup(wrapped.c_str());
  return *condition ? 0 : kNoMemory;
}

} // extern "C"
