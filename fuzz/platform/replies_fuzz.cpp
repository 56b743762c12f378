// Feeds arbitrary bytes to the stand-in's readers of what the server and
// the installation give it: array text, decimal text and NUMBER bytes,
// values in the server's binary form, the record and array text of spatial
// objects, and the connect-target file. Byte 0 picks the reader (and, for
// objects and binary values, the type: 2 is NUMBER bytes, 7, 12, ... a
// binary value of each type in turn; for decimal text, the size and sign
// of the integer define it is also stored into, and the short reading
// checked against the general one); the rest is the input. For the
// connect-target file it is an alias, a zero byte and the file, written
// into a private home folder of the process.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "client/binary_values.h"
#include "client/connect_target.h"
#include "client/object_text.h"
#include "client/object_types.h"
#include "client/objects.h"
#include "client/oracle_number.h"
#include "client/pg_array.h"
#include "client/pg_types.h"
#include "client/value_out.h"
#include "common/scratch_folder.h"

namespace
{

constexpr const char *kObjectTypes[] = {"SDO_GEOMETRY",        "SDO_POINT_TYPE",
                                        "SDO_ELEM_INFO_ARRAY", "SDO_ORDINATE_ARRAY",
                                        "SDO_DIM_ELEMENT",     "SDO_DIM_ARRAY"};

// The connect-target file in <home>/etc of the scratch folder.
bool write_connect_file(const std::string &text)
{
  static const bool home_set = setenv("VLMHOME", vlm_fuzz::scratch_folder().c_str(), 1) == 0;
  return home_set &&
         !vlm_fuzz::write_scratch_file("etc/pgconnect.conf", text.data(), text.size()).empty();
}

// The text into an integer define (size and sign from `selector`) and a
// double define; a double stored must be the one the decimal text names.
void number_defines(uint8_t selector, const std::string &text, bool decimal)
{
  constexpr sb4 kSizes[] = {1, 2, 4, 8};
  unsigned char integer[8] = {};
  vlmoci::HostBuffer buffer;
  buffer.value = integer;
  buffer.value_size = kSizes[selector / 5 % 4];
  buffer.value_skip = static_cast<ub4>(buffer.value_size);
  buffer.type = selector / 20 % 2 == 0 ? SQLT_INT : SQLT_UIN;
  const vlmoci::FieldValue value{false, text, vlmoci::ValueKind::Number};
  vlmoci::OraError error;
  vlmoci::store_value(buffer, 0, value, error);

  double stored = 0;
  buffer.value = &stored;
  buffer.value_size = 8;
  buffer.value_skip = 8;
  buffer.type = SQLT_FLT;
  const bool ok = vlmoci::store_value(buffer, 0, value, error) == vlmoci::StoreOutcome::Stored;
  if (ok != decimal)
    std::abort();
  const double expected = ok ? std::strtod(text.c_str(), nullptr) : 0;
  if (ok && std::memcmp(&stored, &expected, sizeof stored) != 0)
    std::abort();
}

// A text the short reading takes must give the general reading's
// characters and NUMBER bytes.
void short_decimal(const std::string &text, bool decimal, const vlmoci::Decimal &number)
{
  vlmoci::ShortDecimal quick;
  if (!vlmoci::parse_short_decimal(text, quick))
    return;
  if (!decimal)
    std::abort();
  char characters[vlmoci::kShortNumberTextMax];
  const size_t length = vlmoci::short_number_text(quick, characters);
  if (length != 0 && std::string(characters, length) != vlmoci::oracle_number_text(number))
    std::abort();
  uint8_t bytes[21];
  const size_t count = vlmoci::encode_short_number(quick, bytes);
  std::string expected;
  const bool in_range = vlmoci::encode_oracle_number(number, expected);
  if ((count != 0) != in_range ||
      (in_range && std::string(reinterpret_cast<char *>(bytes), count) != expected))
    std::abort();
}

void number_text(uint8_t selector, const std::string &text)
{
  vlmoci::Decimal number;
  const bool decimal = vlmoci::parse_decimal(text, number);
  if (text.find('\0') == std::string::npos)
    number_defines(selector, text, decimal);
  short_decimal(text, decimal, number);
  if (!decimal)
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

constexpr Oid kBinaryTypes[] = {vlmoci::pg_type::kNumeric, vlmoci::pg_type::kFloat8,
                                vlmoci::pg_type::kFloat4,  vlmoci::pg_type::kInt8,
                                vlmoci::pg_type::kInt4,    vlmoci::pg_type::kInt2,
                                vlmoci::pg_type::kOid,     vlmoci::pg_type::kText};

void binary_value(uint8_t selector, const std::string &bytes)
{
  std::string text;
  vlmoci::binary_to_text(kBinaryTypes[(selector / 5 - 1) % std::size(kBinaryTypes)], bytes, text);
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
    number_text(data[0], text);
    break;
  case 2:
    if (data[0] < 5)
      number_bytes(data + 1, size - 1);
    else
      binary_value(data[0], text);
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
