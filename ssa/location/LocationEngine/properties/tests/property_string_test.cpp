#include "le_property.h"

#include "instance/tests/instance_fixture.h"

#include <string>
#include <vector>

namespace
{

using Pairs = std::vector<std::pair<std::string, std::string>>;

class PropertyString : public EngineInstance
{
protected:
  // The string of a list of pairs, or the failing status.
  int32_t build(const Pairs &pairs, std::string &text)
  {
    std::vector<LE_PROPERTY *> list;
    for (const auto &[name, value] : pairs) {
      LE_PROPERTY *property = nullptr;
      EXPECT_EQ(LE_property_create(instance, &property), 0);
      EXPECT_EQ(LE_property_set_property(property, name.c_str()), 0);
      EXPECT_EQ(LE_property_set_value(property, value.c_str()), 0);
      list.push_back(property);
    }
    char *built = nullptr;
    const int32_t status =
        _LE_property_build_init_string(static_cast<int32_t>(list.size()), list.data(), &built);
    if (built != nullptr)
      text = built;
    _LE_property_free_init_string(built);
    for (LE_PROPERTY *property : list)
      LE_property_free(property);
    return status;
  }
  // The pairs parsed from `text`, or the failing status.
  int32_t parse(const std::string &text, Pairs &pairs)
  {
    int32_t count = -1;
    LE_PROPERTY **list = nullptr;
    const int32_t status =
        _LE_property_create_from_init_string(instance, text.c_str(), &count, &list);
    for (int32_t i = 0; status == 0 && i < count; ++i) {
      char name[LE_MAX_PROP_NAME];
      char value[LE_PROPERTY_VALUE_BUFFER];
      LE_property_get_property(list[i], name);
      LE_property_get_value(list[i], value);
      pairs.emplace_back(name, value);
    }
    LE_free_property(count, list);
    return status;
  }
};

const char *const CLSID = "{2B4D9F61-0C3A-4E8B-9A7D-5F1E2C3B4A50}";

TEST_F(PropertyString, ListWritesAndReadsBackWithRuleTables)
{
  std::string text;
  ASSERT_EQ(build({{"Locator.Library", "korageo"}, {"Locator.CLSID", CLSID}}, text), 0);
  EXPECT_EQ(text, std::string("Locator.Library=07\"korageo\";Locator.CLSID=26\"") + CLSID + "\";");
  Pairs pairs;
  ASSERT_EQ(parse(text, pairs), 0);
  EXPECT_EQ(
      pairs,
      (Pairs{{"Locator.Library", "korageo"}, {"Locator.CLSID", CLSID}, {"UseRuleTables", "TRUE"}}));
}

TEST_F(PropertyString, ValueLengthsUpTo255)
{
  std::string text;
  ASSERT_EQ(build({{"V", std::string(255, 'a')}}, text), 0);
  EXPECT_EQ(text.substr(0, 4), "V=FF");
  Pairs pairs;
  ASSERT_EQ(parse(text, pairs), 0);
  EXPECT_EQ(pairs[0].second, std::string(255, 'a'));
  ASSERT_EQ(build({{"E", ""}}, text), 0);
  EXPECT_EQ(text, "E=00\"\";");
}

TEST_F(PropertyString, ValueTooLongForTheStringFails)
{
  // A package that keeps longer values than the string can carry.
  static const LE_PROPERTY_PACKAGE long_values = {g_DEFAULTPropertyPackage.create,
                                                  g_DEFAULTPropertyPackage.free,
                                                  g_DEFAULTPropertyPackage.get_property,
                                                  [](const void *, char *buffer) -> int32_t {
                                                    std::string(256, 'z').copy(buffer, 256);
                                                    buffer[256] = '\0';
                                                    return 0;
                                                  },
                                                  g_DEFAULTPropertyPackage.duplicate,
                                                  g_DEFAULTPropertyPackage.set_property,
                                                  g_DEFAULTPropertyPackage.set_value};
  ASSERT_EQ(LE_instance_set_package(instance, LE_PACKAGE_PROPERTY, &long_values), 0);
  std::string text;
  EXPECT_EQ(build({{"V", "short"}}, text), LE_PROPERTY_VALUE_TOO_LONG);
}

TEST_F(PropertyString, ParserTakesExactlyTheAnnouncedCharacters)
{
  const struct {
    const char *text;
    int32_t status;
    const char *first_value;
  } cases[] = {
      {"A=03\"x;y\";", 0, "x;y"},
      {"A=03\"\"\"\"\";", 0, "\"\"\""},
      {"", 0, "TRUE"},
      {"A=03\"x;y\"", LE_INVALID_LOCATORINFO_STRING, nullptr},         // no closing ";"
      {"A=03\"x;y;\"", LE_INVALID_LOCATORINFO_STRING, nullptr},        // wrong closing pair
      {"A=0a\"0123456789\";", LE_INVALID_LOCATORINFO_STRING, nullptr}, // lower-case digit
      {"A=FF\"short\";", LE_INVALID_LOCATORINFO_STRING, nullptr},      // length past the end
      {"A=0", LE_INVALID_LOCATORINFO_STRING, nullptr},
      {"A03\"abc\";", LE_INVALID_LOCATORINFO_STRING, nullptr}, // no "="
      {"=01\"a\";", LE_INVALID_LOCATORINFO_STRING, nullptr},   // empty name
      {"A=01a\";", LE_INVALID_LOCATORINFO_STRING, nullptr},    // no opening quote
  };
  for (const auto &c : cases) {
    Pairs pairs;
    EXPECT_EQ(parse(c.text, pairs), c.status) << c.text;
    if (c.first_value != nullptr) {
      ASSERT_FALSE(pairs.empty());
      EXPECT_EQ(pairs[0].second, c.first_value) << c.text;
    }
  }
}

TEST_F(PropertyString, NameLengthLimit)
{
  Pairs pairs;
  EXPECT_EQ(parse(std::string(31, 'n') + "=01\"a\";", pairs), 0);
  EXPECT_EQ(parse(std::string(32, 'n') + "=01\"a\";", pairs), LE_INVALID_LOCATORINFO_STRING);
}

} // namespace
