// Seeds of fuzz_vlmoci_replies: array text and numbers as the stand-in
// writes them, object text as the server writes it (written back by the
// stand-in), and connect-target files as an installation holds them.
#include "common/seed_corpus.h"

#include "client/object_text.h"
#include "client/object_types.h"
#include "client/objects.h"
#include "client/oracle_number.h"
#include "client/pg_array.h"

#include <optional>
#include <string>
#include <vector>

namespace
{

vlm_fuzz::Bytes with_reader(uint8_t reader, const std::string &text)
{
  vlm_fuzz::Bytes bytes{reader};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmoci_replies)
{
  std::vector<vlmoci::ParameterValue> values(4);
  values[0].data = "plain";
  values[1].data = "with \"quotes\", a comma and a \\ backslash";
  values[2].null = true;
  values[3].binary = true;
  values[3].data = std::string("\x00\x01\xff", 3);
  seeds.add("array-values", with_reader(0, vlmoci::array_literal(values)));
  seeds.add("array-empty", with_reader(0, vlmoci::array_literal({})));
  seeds.add("array-bounds", with_reader(0, "[0:1]={7,8}"));

  int i = 0;
  for (const char *text : {"-12.50", "1e+20", "0", "0.000123", "123456789012345678901234567890",
                           "-1.5E-130", "9.99e125"}) {
    vlmoci::Decimal number;
    if (!vlmoci::parse_decimal(text, number))
      continue;
    seeds.add("number-text-" + std::to_string(i), with_reader(1, vlmoci::oracle_number_text(number)));
    std::string bytes;
    if (vlmoci::encode_oracle_number(number, bytes))
      seeds.add("number-bytes-" + std::to_string(i), with_reader(2, bytes));
    ++i;
  }

  // Integer and double texts as the server writes them; byte 0: 1 + 5 *
  // (size index 0-3, + 4 for an unsigned define).
  const struct {
    uint8_t define;
    const char *text;
  } defines[] = {{3, "42"},     {2, "-2147483648"}, {2, "2147483648"}, {4, "255"},
                 {0, "-0.125"}, {1, "1e-5"},        {7, "-1"},         {3, "999999999999999999"},
                 {0, "-00.0100"},   {3, "12345678901234567890123456789012345678"},
                 {1, "0.00000000000000000000000000000000000001"}};
  i = 0;
  for (const auto &d : defines)
    seeds.add("number-define-" + std::to_string(i++),
              with_reader(static_cast<uint8_t>(1 + 5 * d.define), d.text));

  // Binary values as the server sends them; byte 0: 2 + 5 * (1 + the index
  // of the type in the target's list).
  const struct {
    uint8_t type;
    std::string bytes;
  } binary[] = {
      {0, std::string("\0\3\0\1\0\0\0\3\0\x0c\x0d\x48\x13\x88", 14)}, // 123400.500
      {0, std::string("\0\1\xff\xfe\x40\0\0\x08\0\5", 10)},           // -0.00000005
      {0, std::string("\0\0\0\0\xd0\0\0\0", 8)},                      // Infinity
      {1, std::string("\x3f\xf8\0\0\0\0\0\0", 8)},
      {2, std::string("\x3f\xc0\0\0", 4)},
      {3, std::string("\x80\0\0\0\0\0\0\0", 8)},
      {4, std::string("\xff\xff\xff\xfe", 4)},
      {5, std::string("\x80\0", 2)},
      {6, std::string("\xff\xff\xff\xff", 4)},
      {7, "text"},
  };
  i = 0;
  for (const auto &b : binary)
    seeds.add("binary-" + std::to_string(i++),
              with_reader(static_cast<uint8_t>(2 + 5 * (1 + b.type)), b.bytes));

  // Byte 0: 3 + 5 * the index of the type in the target's list.
  const struct {
    uint8_t type;
    const char *name;
    const char *server;
  } objects[] = {
      {0, "SDO_GEOMETRY", "(2003,8307,,\"{1,1003,1}\",\"{0,-1.5,NULL,2.25}\")"},
      {0, "SDO_GEOMETRY", "(2001,,\"(1,2,)\",,)"},
      {1, "SDO_POINT_TYPE", "(1.5,-2,)"},
      {2, "SDO_ELEM_INFO_ARRAY", "{1,2,1,7,1003,1}"},
      {3, "SDO_ORDINATE_ARRAY", "[0:1]={7,8}"},
      {4, "SDO_DIM_ELEMENT", "(\"a\"\"b\\\\c,d (e)\",-180,180,0.005)"},
      {5, "SDO_DIM_ARRAY", "{\"(\\\"x \\\"\\\"y\\\"\\\"\\\",1,2,0.5)\",NULL,\"(,,,)\"}"},
  };
  i = 0;
  for (const auto &o : objects) {
    const uint8_t reader = static_cast<uint8_t>(3 + 5 * o.type);
    seeds.add("object-server-" + std::to_string(i), with_reader(reader, o.server));
    const vlmoci::ObjectType *type = vlmoci::find_object_type(o.name);
    vlmoci::ObjectCache cache;
    void *value = type != nullptr ? cache.create(*type) : nullptr;
    std::optional<std::string> written;
    if (value != nullptr &&
        vlmoci::read_object_text(cache, *type, o.server, value, cache.find(value)->indicator).ok() &&
        vlmoci::object_text(cache, *type, value, cache.find(value)->indicator, written).ok() &&
        written)
      seeds.add("object-written-" + std::to_string(i), with_reader(reader, *written));
    ++i;
  }

  const std::string file = "# aliases of this installation\n"
                           "velmor = host=/var/run/postgresql port=5432 dbname=velmor\n"
                           "Remote_DB=host=10.0.0.7 port=5433 dbname=gis sslmode=require\n"
                           "quoted = host='/tmp/a b' dbname='x y'\n";
  for (const char *alias : {"velmor", "REMOTE_DB", "quoted", "missing"})
    seeds.add(std::string("connect-") + alias, with_reader(4, std::string(alias) + '\0' + file));
}
