#include "xml/xpath/xpath_errors.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr size_t kContextChars = 255;

void copy_text(char *field, size_t size, std::string_view text)
{
  const size_t length = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

} // namespace

std::string db_xpath_last_chars(std::string_view text)
{
  return std::string(text.size() > kContextChars ? text.substr(text.size() - kContextChars) : text);
}

VL_ERROR db_xpath_error(int32_t code, int32_t detail, std::string_view context,
                        std::string_view token)
{
  VL_ERROR error{};
  error.vlm_error = code;
  error.ext_error = detail;
  copy_text(error.err_msg1, sizeof error.err_msg1, db_xpath_last_chars(context));
  if (!token.empty()) {
    copy_text(error.err_msg2, sizeof error.err_msg2, token);
  } else {
    const char *message = VLS_error_text(detail);
    copy_text(error.err_msg2, sizeof error.err_msg2,
              "[" + std::string(message ? message : "") + "]");
  }
  return error;
}
