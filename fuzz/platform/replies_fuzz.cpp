// Feeds arbitrary bytes to the stand-in's readers of what the server and
// the installation give it: array text, decimal text and NUMBER bytes,
// the record and array text of spatial objects, and the connect-target
// file. Byte 0 picks the reader (and, for objects, the type); the rest is
// the input. For the connect-target file it is an alias, a zero byte and
// the file, written into a private home folder of the process.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "client/connect_target.h"
#include "client/object_text.h"
#include "client/object_types.h"
#include "client/objects.h"
#include "client/oracle_number.h"
#include "client/pg_array.h"

namespace
{

constexpr const char *kObjectTypes[] = {"SDO_GEOMETRY",       "SDO_POINT_TYPE",
                                        "SDO_ELEM_INFO_ARRAY", "SDO_ORDINATE_ARRAY",
                                        "SDO_DIM_ELEMENT",    "SDO_DIM_ARRAY"};

char g_home[] = "/tmp/vlm-fuzz-standin-XXXXXX";
char g_etc[sizeof g_home + 4];
char g_file[sizeof g_etc + 16];

void remove_home()
{
  unlink(g_file);
  rmdir(g_etc);
  rmdir(g_home);
}

bool write_connect_file(const std::string &text)
{
  if (g_file[0] == '\0') {
    if (mkdtemp(g_home) == nullptr)
      std::abort();
    std::snprintf(g_etc, sizeof g_etc, "%s/etc", g_home);
    std::snprintf(g_file, sizeof g_file, "%s/pgconnect.conf", g_etc);
    if (mkdir(g_etc, 0700) != 0)
      std::abort();
    setenv("VLMHOME", g_home, 1);
    std::atexit(remove_home);
  }
  const int fd = open(g_file, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0)
    std::abort();
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return written;
}

void number_text(const std::string &text)
{
  vlmoci::Decimal number;
  if (!vlmoci::parse_decimal(text, number))
    return;
  vlmoci::oracle_number_text(number);
  vlmoci::plain_number_text(number);
  std::string bytes;
  vlmoci::Decimal back;
  if (vlmoci::encode_oracle_number(number, bytes))
    vlmoci::decode_oracle_number(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(),
                                 back);
}

void number_bytes(const uint8_t *data, size_t size)
{
  const std::vector<uint8_t> bytes(data, data + size); // exactly the bytes given
  vlmoci::Decimal number;
  if (vlmoci::decode_oracle_number(bytes.data(), bytes.size(), number))
    vlmoci::oracle_number_text(number);
}

void object(const char *type_name, const std::string &text)
{
  const vlmoci::ObjectType *type = vlmoci::find_object_type(type_name);
  if (type == nullptr)
    std::abort();
  vlmoci::ObjectCache cache;
  void *value = cache.create(*type);
  void *indicator = cache.find(value)->indicator;
  if (vlmoci::read_object_text(cache, *type, text, value, indicator).ok()) {
    std::optional<std::string> again;
    vlmoci::object_text(cache, *type, value, indicator, again);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1 || size > 65536)
    return 0;
  const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
  switch (data[0] % 5) {
  case 0: {
    std::vector<std::optional<std::string>> elements;
    vlmoci::parse_array(text, elements);
    break;
  }
  case 1:
    number_text(text);
    break;
  case 2:
    number_bytes(data + 1, size - 1);
    break;
  case 3:
    object(kObjectTypes[data[0] / 5 % std::size(kObjectTypes)], text);
    break;
  default: {
    const size_t zero = text.find('\0');
    if (zero == std::string::npos || !write_connect_file(text.substr(zero + 1)))
      break;
    vlmoci::ConnectTarget target;
    vlmoci::resolve_connect_string(std::string_view(text).substr(0, zero), target);
    break;
  }
  }
  return 0;
}
