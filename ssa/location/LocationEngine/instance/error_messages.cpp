// The engine's statuses and the message texts of recorded errors.
#include "instance/instance_record.h"
#include "instance/status_table.h"

#include "le_instance.h"
#include "vlm_connection_api.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#define LE_DEFINE_STATUS(code, name, message) extern "C" const int32_t name = code;
LE_STATUS_TABLE(LE_DEFINE_STATUS)
#undef LE_DEFINE_STATUS

namespace
{

struct StatusText {
  int32_t code;
  const char *text;
};

#define LE_STATUS_ENTRY(code, name, message) {code, message},
constexpr StatusText STATUS_TEXTS[] = {LE_STATUS_TABLE(LE_STATUS_ENTRY)};
#undef LE_STATUS_ENTRY

// Codes from here up are the client library's.
constexpr int32_t CLIENT_STATUS_FLOOR = -500;

} // namespace

namespace le
{

const char *status_message(int32_t code)
{
  const auto *found = std::find_if(std::begin(STATUS_TEXTS), std::end(STATUS_TEXTS),
                                   [code](const StatusText &entry) { return entry.code == code; });
  return found != std::end(STATUS_TEXTS) ? found->text : nullptr;
}

std::string fill_message(const char *format, const char *info)
{
  std::string text(format);
  if (const std::string::size_type at = text.find("%s"); at != std::string::npos)
    text.replace(at, 2, info);
  return text;
}

} // namespace le

extern "C" int32_t LE_instance_get_error_message(LE_INSTANCE *instance, int32_t code,
                                                 const char *info, char *buffer, int32_t length)
{
  if (info == nullptr || buffer == nullptr || length < 1)
    return -65;
  buffer[0] = '\0';
  std::string format = "%s";
  int32_t status = -1;
  if (code >= CLIENT_STATUS_FLOOR && instance != nullptr) {
    void *connection = nullptr;
    status = LE_get_instance_attr(instance, &LE_ENV_CONNECTION, &connection);
    if (status != 0)
      return status;
    char client_text[VL_ERROR_MSG1_SIZE] = "";
    status =
        VL_connection_get_error_string(static_cast<VL_CONNECTION *>(connection), code, client_text);
    format = client_text;
  } else if (const char *text = le::status_message(code); text != nullptr) {
    format = text;
  } else if (info[0] == '\0') {
    _Error("Unknown error code: %d\n", code);
  }
  const std::string message = le::fill_message(format.c_str(), info);
  const size_t kept = std::min(message.size(), static_cast<size_t>(length - 1));
  memcpy(buffer, message.data(), kept);
  buffer[kept] = '\0';
  return status;
}
