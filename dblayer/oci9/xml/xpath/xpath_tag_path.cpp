#include "xml/xpath/xpath_tag_path.h"

#include <cstring>

#include "core/instance.h"
#include "xml/xpath/xpath_errors.h"
#include "xml/xpath/xpath_tree.h"

namespace
{

bool is_step_punctuation(char c)
{
  return c != '\0' && std::strchr("_.:-@*#!$", c) != nullptr;
}

} // namespace

int32_t db_xpath_validate_tag(const XpathCharset &charset, std::string_view path,
                              int32_t *position)
{
  size_t at = 0;
  bool double_slash = false;
  if (path.substr(0, 2) == "//") {
    at = 2;
    double_slash = true;
  } else if (path.substr(0, 1) == "/") {
    at = 1;
  }
  bool after_double = double_slash;
  for (;;) {
    const size_t start = at;
    while (at < path.size() && path[at] != '/') {
      bool multi_byte = false;
      const int32_t length = charset.char_length(path.substr(at), &multi_byte);
      if (!multi_byte && !charset.is_alnum(static_cast<unsigned char>(path[at])) &&
          !is_step_punctuation(path[at])) {
        *position = static_cast<int32_t>(at);
        return DB_XPATH_TOKEN;
      }
      at += static_cast<size_t>(length);
    }
    const std::string_view step = path.substr(start, at - start);
    *position = static_cast<int32_t>(start);
    if (step.empty())
      return DB_XPATH_EMPTY_ELEMENT;
    const bool final_step = at == path.size();
    if ((step == "*" && !(final_step && after_double)) || step == ".")
      return DB_XPATH_UNSUPPORTED;
    if (final_step)
      return 0;
    ++at; // the "/"
    after_double = false;
    if (at < path.size() && path[at] == '/') {
      if (path.substr(at, 2) == "//") {
        *position = static_cast<int32_t>(at);
        return DB_XPATH_EMPTY_ELEMENT;
      }
      ++at;
      if (double_slash) {
        *position = static_cast<int32_t>(at);
        return DB_XPATH_TOKEN;
      }
      double_slash = true;
      after_double = true;
    }
  }
}

int32_t DB_xpath_validate_tag(DB_INSTANCE *instance, const char *path)
{
  if (!instance || !path)
    return -65;
  XpathCharset charset(instance->init.codepage ? &instance->init.codepage->client : nullptr);
  int32_t position = 0;
  const int32_t detail = db_xpath_validate_tag(charset, path, &position);
  if (detail == 0)
    return 0;
  db_instance_set_xerr(instance,
                       db_xpath_error(DB_XPATH_SYNTAX, detail,
                                      db_xpath_last_chars(std::string_view(path).substr(
                                          0, static_cast<size_t>(position))),
                                      ""));
  return DB_XPATH_SYNTAX;
}
