// Tokenizer of bracketed text.
#include "text/objstring_tokens.h"

#include "kpproj.h"

#include <cstring>

namespace kp
{
namespace
{

bool is_blank(char c)
{
  return c == '\t' || c == '\r' || c == '\n' || c == '\b' || c == ' ';
}

// The start of the first occurrence of keyword that a bracket follows, and
// that bracket's delimiter set; null when there is none.
const char *find_element(const char *text, const char *keyword, const char **delimiters,
                         size_t *bracket)
{
  const size_t length = std::strlen(keyword);
  if (length == 0)
    return nullptr;
  for (const char *found = kp_strstr_ci(text, keyword); found != nullptr;) {
    const char *next = found + length;
    while (is_blank(*next))
      ++next;
    if (*next == '[' || *next == '(') {
      *delimiters = *next == '[' ? "[],\"" : "(),\"";
      *bracket = static_cast<size_t>(next - found);
      return found;
    }
    found = kp_strstr_ci(next, keyword);
  }
  return nullptr;
}

// Turns commas inside quoted names into kProtectedComma and marks empty or
// blank names with "_".
void protect_quoted_names(std::string &text, size_t bracket)
{
  size_t open = text.find('"', bracket);
  while (open != std::string::npos) {
    const size_t close = text.find('"', open + 1);
    if (close == std::string::npos)
      return;
    bool blank = true;
    for (size_t i = open + 1; i < close; ++i) {
      if (text[i] == ',')
        text[i] = kProtectedComma;
      if (!is_blank(text[i]))
        blank = false;
    }
    if (blank)
      text[open + 1] = '_';
    open = text.find('"', close + 1);
  }
}

} // namespace

bool TokenTable::split(const char *text, const char *keyword)
{
  buffer_.clear();
  tokens_.assign(1, nullptr);
  if (text == nullptr || keyword == nullptr)
    return false;
  const char *delimiters = nullptr;
  size_t bracket = 0;
  const char *element = find_element(text, keyword, &delimiters, &bracket);
  if (element == nullptr)
    return false;

  buffer_ = element;
  protect_quoted_names(buffer_, bracket);

  std::vector<size_t> starts;
  size_t i = 0;
  while (i < buffer_.size()) {
    while (i < buffer_.size() && std::strchr(delimiters, buffer_[i]) != nullptr)
      buffer_[i++] = '\0';
    if (i == buffer_.size())
      break;
    const size_t start = i;
    while (i < buffer_.size() && std::strchr(delimiters, buffer_[i]) == nullptr)
      ++i;
    if (i < buffer_.size())
      buffer_[i++] = '\0';
    starts.push_back(start);
  }

  tokens_.clear();
  for (size_t start : starts) {
    char *token = kp_trimstring(&buffer_[start]);
    if (*token != '\0')
      tokens_.push_back(token);
  }
  tokens_.push_back(nullptr);
  return true;
}

} // namespace kp

extern "C" int kp_objstring_tokens(const char *text, const char *keyword, char *buffer,
                                   int32_t buffer_size, char **tokens, int32_t table_size,
                                   int32_t *count)
{
  if (count != nullptr)
    *count = 0;
  if (buffer == nullptr || tokens == nullptr || count == nullptr || buffer_size < 1 ||
      table_size < 1)
    return 0;
  buffer[0] = '\0';
  tokens[0] = nullptr;
  kp::TokenTable table;
  if (!table.split(text, keyword))
    return 0;
  const std::string &split = table.buffer();
  if (split.size() + 1 > static_cast<size_t>(buffer_size) || table.count() + 1 > table_size)
    return 0;
  std::memcpy(buffer, split.c_str(), split.size() + 1);
  char **source = table.tokens();
  for (int32_t i = 0; i < table.count(); ++i)
    tokens[i] = buffer + (source[i] - split.data());
  tokens[table.count()] = nullptr;
  *count = table.count();
  return 1;
}
