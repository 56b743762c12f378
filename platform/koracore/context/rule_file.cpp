// Rule files read line by line, through the caller's file callbacks when it
// set them, and the token and number helpers of their readers.
#include "context/kora_context.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace kora
{
namespace
{

// The opened file and the operations that read and close it.
class RuleFile
{
public:
  RuleFile(KORA_LIB *lib, const char *name) : lib_(lib)
  {
    if (lib->callbacks[KORA_CB_OPEN] != nullptr)
      file_ = reinterpret_cast<KORA_OPEN_FUNC>(lib->callbacks[KORA_CB_OPEN])(lib, name, "rt");
    else
      file_ = std::fopen(name, "r");
  }
  ~RuleFile()
  {
    if (file_ == nullptr)
      return;
    if (lib_->callbacks[KORA_CB_CLOSE] != nullptr)
      reinterpret_cast<KORA_CLOSE_FUNC>(lib_->callbacks[KORA_CB_CLOSE])(lib_, file_);
    else
      std::fclose(static_cast<FILE *>(file_));
  }
  RuleFile(const RuleFile &) = delete;
  RuleFile &operator=(const RuleFile &) = delete;

  bool is_open() const
  {
    return file_ != nullptr;
  }

  char *gets(char *buffer, int32_t size)
  {
    if (lib_->callbacks[KORA_CB_GETS] != nullptr)
      return reinterpret_cast<KORA_GETS_FUNC>(lib_->callbacks[KORA_CB_GETS])(lib_, buffer, size,
                                                                             file_);
    return std::fgets(buffer, size, static_cast<FILE *>(file_));
  }

private:
  KORA_LIB *lib_;
  void *file_ = nullptr;
};

locale_t c_locale()
{
  static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

} // namespace

int32_t read_rule_lines(KORA_LIB *lib, const char *file, std::vector<std::string> &lines)
{
  lines.clear();
  if (lib == nullptr || file == nullptr)
    return KORA_ERR_ARGUMENT;
  RuleFile rules(lib, file);
  if (!rules.is_open())
    return KORA_ERR_OPEN;
  // Room for the longest line, its line end and a NUL.
  char buffer[KORA_MAX_LINE + 3];
  while (rules.gets(buffer, static_cast<int32_t>(sizeof buffer)) != nullptr) {
    buffer[sizeof buffer - 1] = '\0';
    std::string line(buffer);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
      line.pop_back();
    if (line.size() > KORA_MAX_LINE)
      return KORA_ERR_SYNTAX;
    const std::size_t comment = line.find(';');
    if (comment != std::string::npos)
      line.erase(comment);
    lines.push_back(std::move(line));
  }
  return KORA_OK;
}

std::vector<std::string> split_tokens(const std::string &line)
{
  std::vector<std::string> tokens;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
      ++at;
    const std::size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t')
      ++at;
    if (at > start)
      tokens.push_back(line.substr(start, at - start));
  }
  return tokens;
}

bool parse_number(const std::string &token, double *out)
{
  if (token.empty() || c_locale() == static_cast<locale_t>(nullptr))
    return false;
  char *end = nullptr;
  const double value = strtod_l(token.c_str(), &end, c_locale());
  if (end != token.c_str() + token.size())
    return false;
  *out = value;
  return true;
}

bool parse_count(const std::string &token, int32_t *out)
{
  if (token.empty() || token.size() > 9)
    return false;
  int32_t value = 0;
  for (char c : token) {
    if (c < '0' || c > '9')
      return false;
    value = value * 10 + (c - '0');
  }
  *out = value;
  return true;
}

std::string upper(std::string text)
{
  for (char &c : text)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string trim(const std::string &text)
{
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return std::string();
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

bool equal_ignoring_case(const std::string &a, const std::string &b)
{
  return upper(a) == upper(b);
}

} // namespace kora
