// Seeds of the property-string reader: strings written by the engine's own
// writer from small property lists.
#include "common/seed_corpus.h"

#include "le_property.h"

#include <cstdlib>
#include <string>
#include <vector>

VLM_FUZZ_SEEDS(fuzz_geocodecore_property_strings)
{
  LE_INSTANCE *instance = nullptr;
  if (LE_init() != 0 || LE_instance_init(&instance) != 0)
    abort();
  const std::vector<std::vector<std::pair<std::string, std::string>>> lists = {
      {{"Locator.Library", "korageo"}, {"Locator.CLSID", "{2B4D9F61-0C3A-4E8B-9A7D-5F1E2C3B4A50}"}},
      {{"Fields", "Street"}, {"Fields", "Zone"}, {"FieldSizes", "40"}, {"FieldSizes", "10"}},
      {{"Expr", "a;\"b\";c"}, {"Empty", ""}},
      {{"Long", std::string(255, 'x')}},
  };
  int n = 0;
  for (const auto &pairs : lists) {
    std::vector<LE_PROPERTY *> list;
    for (const auto &[name, value] : pairs) {
      LE_PROPERTY *property = nullptr;
      if (LE_property_create(instance, &property) != 0 ||
          LE_property_set_property(property, name.c_str()) != 0 ||
          LE_property_set_value(property, value.c_str()) != 0)
        abort();
      list.push_back(property);
    }
    char *text = nullptr;
    if (_LE_property_build_init_string(static_cast<int32_t>(list.size()), list.data(), &text) != 0)
      abort();
    seeds.add("list-" + std::to_string(n++), std::string(text));
    _LE_property_free_init_string(text);
    for (LE_PROPERTY *property : list)
      LE_property_free(property);
  }
  LE_instance_done(instance);
  LE_done();
}
