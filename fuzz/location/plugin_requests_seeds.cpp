// Seeds of the plug-in's requests: each sub-function with a property
// string made by the engine's writer, and the locate filter.
#include "common/seed_corpus.h"

#include "le_instance.h"
#include "le_property.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{

using vlm_fuzz::Bytes;

// The property string of name and value pairs, by the engine's writer.
std::string property_string(LE_INSTANCE *instance, const char *const *pairs, int count)
{
  std::string text;
  LE_PROPERTY **list =
      static_cast<LE_PROPERTY **>(calloc(static_cast<size_t>(count), sizeof *list));
  for (int i = 0; i < count; ++i) {
    LE_property_create(instance, &list[i]);
    LE_property_set_property(list[i], pairs[2 * i]);
    LE_property_set_value(list[i], pairs[2 * i + 1]);
  }
  char *made = nullptr;
  if (_LE_property_build_init_string(count, list, &made) == 0 && made != nullptr)
    text = made;
  _LE_property_free_init_string(made);
  LE_free_property(count, list);
  return text;
}

struct Request {
  Bytes bytes{0, 0};
  explicit Request(uint8_t mode)
  {
    bytes[0] = mode;
  }
  Request &code(int32_t value)
  {
    ++bytes[1];
    bytes.push_back(1);
    const auto *p = reinterpret_cast<const uint8_t *>(&value);
    bytes.insert(bytes.end(), p, p + 4);
    return *this;
  }
  Request &small(int16_t value)
  {
    ++bytes[1];
    bytes.push_back(0);
    const auto *p = reinterpret_cast<const uint8_t *>(&value);
    bytes.insert(bytes.end(), p, p + 2);
    return *this;
  }
  Request &text(const std::string &value)
  {
    ++bytes[1];
    bytes.push_back(2);
    const auto length = static_cast<uint16_t>(value.size());
    const auto *p = reinterpret_cast<const uint8_t *>(&length);
    bytes.insert(bytes.end(), p, p + 2);
    bytes.insert(bytes.end(), p, p + 2);
    bytes.insert(bytes.end(), value.begin(), value.end());
    return *this;
  }
};

} // namespace

VLM_FUZZ_SEEDS(fuzz_geocodeext_plugin_requests)
{
  LE_INSTANCE *instance = nullptr;
  if (LE_init() != 0 || LE_instance_init(&instance) != 0)
    return;
  const char *const locator[] = {
      "Locator.Library", "fakegeocoder", "Locator.CLSID", "{6B1D2C3E-4F50-4A61-9B72-8C93A4B5C001}",
      "Fields",          "Street",       "GeocodePath",   "$VLMHOME/geocode",
      "FileMAT",         "rules.mat"};
  const std::string props = property_string(instance, locator, 5);
  const char *const escaping[] = {
      "GeocodePath", "$VLMHOME/geocode;/etc", "FileSTN", "../../x.stn", "Ref.File",
      "s.qrn",       "DefaultPath",           "/tmp"};
  const std::string outside = property_string(instance, escaping, 4);
  const char *const table[] = {"InColumns",    "ADDR",   "OutColumns",    "SCORE",
                               "InKeyColumns", "ID",     "OutKeyColumns", "ID",
                               "OutTable",     "RESULTS"};
  const std::string table_props = props + property_string(instance, table, 5);
  const char *const filter[] = {"InColumns", "STREET", "OutColumns", "SCORE"};
  const std::string filter_props = props + property_string(instance, filter, 2);
  LE_instance_done(instance);
  LE_done();

  seeds.add("single", Request(0).code(1).text(props).text("Elm St").text("Z1").bytes);
  seeds.add("table", Request(0).code(2).text(table_props).text("PLACES").text("ID > 0").bytes);
  seeds.add("inputs", Request(0).code(3).text(props).bytes);
  seeds.add("shape", Request(0).code(4).text(props).bytes);
  seeds.add("manager", Request(0).code(5).text(props).code(2).text("info").bytes);
  seeds.add("reverse", Request(0).code(6).text(props).small(1).small(0).bytes);
  seeds.add("expressions", Request(0).code(7).text(props).text("'a").text("12").bytes);
  seeds.add("outside", Request(0).code(5).text(outside).bytes);
  seeds.add("filter", Request(1).text(filter_props).bytes);
  seeds.add("bad-code", Request(0).code(9).bytes);
}
