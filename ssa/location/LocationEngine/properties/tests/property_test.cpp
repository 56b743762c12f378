#include "le_property.h"

#include "instance/tests/instance_fixture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

class Properties : public EngineInstance
{
protected:
  void TearDown() override
  {
    LE_free_property(count, list);
    EngineInstance::TearDown();
  }
  // Replaces the list by one property per pair.
  void make(const std::vector<std::pair<std::string, std::string>> &pairs)
  {
    LE_free_property(count, list);
    count = 0;
    list = static_cast<LE_PROPERTY **>(calloc(pairs.size() + 1, sizeof(LE_PROPERTY *)));
    for (const auto &[name, value] : pairs) {
      ASSERT_EQ(LE_property_create(instance, &list[count]), 0);
      ASSERT_EQ(LE_property_set_property(list[count], name.c_str()), 0);
      ASSERT_EQ(LE_property_set_value(list[count++], value.c_str()), 0);
    }
  }
  static std::string name_of(const LE_PROPERTY *property)
  {
    char name[LE_MAX_PROP_NAME];
    EXPECT_EQ(LE_property_get_property(property, name), 0);
    return name;
  }
  static std::string value_of(const LE_PROPERTY *property)
  {
    char value[LE_PROPERTY_VALUE_BUFFER];
    EXPECT_EQ(LE_property_get_value(property, value), 0);
    return value;
  }

  int32_t count = 0;
  LE_PROPERTY **list = nullptr;
};

TEST_F(Properties, DefaultPackageGivesBackAllThatSetKept)
{
  const std::string name(40, 'n');
  const std::string value(300, 'v');
  make({{name, value}});
  EXPECT_EQ(name_of(list[0]), name.substr(0, LE_MAX_PROP_NAME - 1));
  EXPECT_EQ(value_of(list[0]), value.substr(0, LE_MAX_PROP_VALUE));
}

TEST_F(Properties, HandleOperationsCheckTheirArguments)
{
  EXPECT_EQ(LE_property_create(instance, nullptr), -65);
  EXPECT_EQ(LE_property_set_value(nullptr, "x"), -66);
  LE_PROPERTY unconnected{};
  EXPECT_EQ(LE_property_set_value(&unconnected, "x"), LE_PACKAGE_NOT_CONNECTED);
  ASSERT_EQ(LE_instance_set_package(instance, LE_PACKAGE_PROPERTY, nullptr), 0);
  LE_PROPERTY *property = nullptr;
  EXPECT_EQ(LE_property_create(instance, &property), LE_PACKAGE_NOT_CONNECTED);
  EXPECT_EQ(LE_instance_set_package(instance, 3, nullptr), -1);
  EXPECT_EQ(LE_instance_set_package_property_default(instance), 0);
  LE_free_property(0, nullptr);
}

TEST_F(Properties, AttachedRecordOutlivesItsHandle)
{
  make({{"a", "1"}});
  void *native = nullptr;
  ASSERT_EQ(g_DEFAULTPropertyPackage.create(&native), 0);
  ASSERT_EQ(g_DEFAULTPropertyPackage.set_value(native, "kept"), 0);
  ASSERT_EQ(LE_property_attach_handle(list[0], native), 0);
  EXPECT_EQ(value_of(list[0]), "kept");
  LE_property_free(list[0]);
  list[0] = nullptr;
  char value[LE_PROPERTY_VALUE_BUFFER];
  EXPECT_EQ(g_DEFAULTPropertyPackage.get_value(native, value), 0);
  EXPECT_STREQ(value, "kept");
  g_DEFAULTPropertyPackage.free(native);
}

TEST_F(Properties, PrefixSearchFindsEveryNameThatBeginsWithIt)
{
  make({{"Fields", "a"}, {"Locator.CLSID", "x"}, {"FieldSizes", "2"}, {"fieldaliases", "b"}});
  int32_t found_count = 0;
  LE_PROPERTY **found = nullptr;
  ASSERT_EQ(_LE_get_property(count, list, "Field", 0, &found_count, &found), 0);
  ASSERT_EQ(found_count, 3);
  EXPECT_EQ(name_of(found[0]), "Fields");
  EXPECT_EQ(name_of(found[2]), "fieldaliases");
  EXPECT_EQ(value_of(found[2]), "b");
  LE_free_property(found_count, found);
  EXPECT_EQ(_LE_get_property(count, list, "Field", 1, &found_count, &found), LE_PROPERTY_NOT_FOUND);
  EXPECT_EQ(_LE_get_property(count, list, nullptr, 1, &found_count, &found), -66);
}

TEST_F(Properties, SinglePropertyMustBeTheOnlyOneOfItsName)
{
  make({{"A", "1"}, {"B", "2"}, {"b", "3"}});
  char value[LE_PROPERTY_VALUE_BUFFER] = "old";
  EXPECT_EQ(_LE_get_single_property(count, list, "a", value), 0);
  EXPECT_STREQ(value, "1");
  EXPECT_EQ(_LE_get_single_property(count, list, "B", value), -1);
  EXPECT_STREQ(value, "");
  EXPECT_EQ(_LE_get_single_property(count, list, "C", value), -1);
}

TEST_F(Properties, GroupReadsTakeEveryPropertyOfTheName)
{
  make({{"Col", "1"}, {"X", "9"}, {"Col", "2"}, {"Col", "5"}});
  int32_t n = 0;
  int32_t *numbers = nullptr;
  ASSERT_EQ(_LE_property_get_long_array(count, list, "Col", &n, &numbers), 0);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(numbers[0], 0);
  EXPECT_EQ(numbers[1], 1);
  EXPECT_EQ(numbers[2], 4);
  _LE_property_free_long_array(numbers);
  char *joined = nullptr;
  ASSERT_EQ(_LE_property_get_concatenated(count, list, "col", &joined), 0);
  EXPECT_STREQ(joined, "125");
  _LE_property_free_concatenated(joined);
  char **values = nullptr;
  ASSERT_EQ(_LE_property_get_property_values(count, list, "X", &n, &values), 0);
  ASSERT_EQ(n, 1);
  EXPECT_STREQ(values[0], "9");
  _LE_property_free_property_values(n, values);
  EXPECT_EQ(_LE_property_get_property_values(count, list, "Y", &n, &values), LE_PROPERTY_NOT_FOUND);
}

TEST_F(Properties, TypedReadsConvertOrFailWithTheText)
{
  const struct {
    const char *value;
    int32_t status;
    int32_t number;
  } longs[] = {{"0", 0, 0},
               {"12abc", 0, 12},
               {"-7", 0, -7},
               {"abc", LE_CANNOT_CONVERT_PROPERTY, 0},
               {"", LE_CANNOT_CONVERT_PROPERTY, 0},
               {"99999999999", LE_CANNOT_CONVERT_PROPERTY, 0}};
  for (const auto &c : longs) {
    make({{"N", c.value}});
    int32_t number = -1;
    EXPECT_EQ(_LE_property_get_long(list[0], &number), c.status) << c.value;
    if (c.status == 0)
      EXPECT_EQ(number, c.number) << c.value;
  }
  LE_instance_clean_errors(instance);
  make({{"N", "1e3x"}});
  int32_t number = 0;
  EXPECT_EQ(_LE_property_get_long(list[0], &number), 0);
  EXPECT_EQ(number, 1);
  make({{"N", "x1"}});
  EXPECT_EQ(_LE_property_get_long(list[0], &number), LE_CANNOT_CONVERT_PROPERTY);
  EXPECT_NE(last_error().find("N = x1"), std::string::npos) << last_error();

  make({{"D", "-1.5e2"}, {"E", "x"}});
  double real = 0;
  EXPECT_EQ(_LE_property_get_double(list[0], &real), 0);
  EXPECT_EQ(real, -150.0);
  EXPECT_EQ(_LE_property_get_double(list[1], &real), LE_CANNOT_CONVERT_PROPERTY);
  EXPECT_EQ(_LE_property_get_double(list[1], nullptr), -65);

  const struct {
    const char *value;
    int32_t status;
    int32_t flag;
  } bools[] = {{"TRUE", 0, 1}, {"false", 0, 0}, {" TRUE", LE_CANNOT_CONVERT_PROPERTY, 0}};
  for (const auto &c : bools) {
    make({{"B", c.value}});
    int32_t flag = -1;
    EXPECT_EQ(_LE_property_get_bool(list[0], &flag), c.status) << c.value;
    if (c.status == 0)
      EXPECT_EQ(flag, c.flag) << c.value;
  }
}

TEST_F(Properties, SingleBoolIsTrimmedAndUnquoted)
{
  make({{"On", "  \"true\" "}, {"Off", "no"}, {"Twice", "TRUE"}, {"Twice", "TRUE"}});
  int32_t flag = 0;
  EXPECT_EQ(_LE_get_single_bool_property(count, list, "On", &flag), 0);
  EXPECT_EQ(flag, 1);
  LE_instance_clean_errors(instance);
  EXPECT_EQ(_LE_get_single_bool_property(count, list, "Off", &flag), LE_INVALID_PROPERTY_VALUE);
  EXPECT_NE(last_error().find("Off = no"), std::string::npos);
  EXPECT_EQ(_LE_get_single_bool_property(count, list, "Twice", &flag), -1);
}

TEST_F(Properties, BuiltListSkipsNullValuesAndCutsNames)
{
  LE_free_property(count, list);
  list = nullptr;
  const std::string long_name(40, 'L');
  ASSERT_EQ(LE_build_property_list(instance, &count, &list, "A", "1", "B", nullptr,
                                   long_name.c_str(), "3", nullptr),
            0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(name_of(list[0]), "A");
  EXPECT_EQ(name_of(list[1]), long_name.substr(0, 31));
  EXPECT_EQ(value_of(list[1]), "3");
}

TEST_F(Properties, InputDescriptionNeedsFieldsOfEqualNumber)
{
  make({{"Fields", "Street"},
        {"Fields", "Zone"},
        {"FieldsRequired", "TRUE"},
        {"FieldsRequired", "FALSE"},
        {"FieldSizes", "40"},
        {"FieldSizes", "10"}});
  int32_t n = 0;
  char **names = nullptr, **aliases = nullptr;
  int32_t *required = nullptr, *sizes = nullptr;
  ASSERT_EQ(
      _LE_get_input_desc_from_properties(count, list, &n, &names, &aliases, &required, &sizes), 0);
  ASSERT_EQ(n, 2);
  EXPECT_STREQ(names[1], "Zone");
  EXPECT_STREQ(aliases[1], "Zone");
  EXPECT_EQ(required[0], 1);
  EXPECT_EQ(required[1], 0);
  EXPECT_EQ(sizes[0], 40);
  _LE_free_input_desc_from_properties(n, names, aliases, required, sizes);

  make({{"Fields", "Street"},
        {"Fields", "Zone"},
        {"FieldsRequired", "TRUE"},
        {"FieldsRequired", "FALSE"},
        {"FieldSizes", "40"},
        {"FieldSizes", "10"},
        {"FieldAliases", "Address"}});
  EXPECT_EQ(
      _LE_get_input_desc_from_properties(count, list, &n, &names, &aliases, &required, &sizes),
      LE_INCONSISTENT_PROPERTY);
  EXPECT_EQ(names, nullptr);

  make({{"Fields", "Street"},
        {"FieldsRequired", "TRUE"},
        {"FieldsRequired", "TRUE"},
        {"FieldSizes", "40"}});
  EXPECT_EQ(
      _LE_get_input_desc_from_properties(count, list, &n, &names, &aliases, &required, &sizes),
      LE_INCONSISTENT_PROPERTY);
  make({{"Fields", "Street"}, {"FieldsRequired", "TRUE"}});
  EXPECT_EQ(
      _LE_get_input_desc_from_properties(count, list, &n, &names, &aliases, &required, &sizes),
      LE_PROPERTY_NOT_FOUND);
}

} // namespace

namespace
{

class Enumeration : public Properties
{
protected:
  static int32_t take_run(int32_t run_count, LE_PROPERTY **, const char *name, int32_t key,
                          void *client_data)
  {
    auto *seen = static_cast<std::vector<std::string> *>(client_data);
    seen->push_back(std::string(name) + ":" + std::to_string(key) + ":" +
                    std::to_string(run_count));
    return key == 99 ? -7 : 0;
  }
};

TEST_F(Enumeration, RunsGoToTargetsOrTheCallback)
{
  make({{"Spelling", "80"},
        {"Fields", "Street"},
        {"Fields", "Zone"},
        {"Score", "0.5"},
        {"Short", "12"},
        {"On", "TRUE"},
        {"Label", "x;y"},
        {"Other", "1"}});
  int32_t spelling = 0, on = 0;
  int16_t small = 0;
  double score = 0;
  char label[LE_MAX_PROP_VALUE + 1] = "";
  std::vector<std::string> seen;
  EXPECT_EQ(_LE_enumerate_properties(
                count, list, take_run, 1, &seen, PROPERTY_LONG("spelling", 1, &spelling),
                PROPERTY_LONG("Fields", 2, nullptr), PROPERTY_DOUBLE("Score", 3, &score),
                PROPERTY_SHORT("Short", 4, &small), PROPERTY_BOOL("On", 5, &on),
                PROPERTY_STRING("Label", 6, label), nullptr),
            0);
  EXPECT_EQ(spelling, 80);
  EXPECT_EQ(score, 0.5);
  EXPECT_EQ(small, 12);
  EXPECT_EQ(on, 1);
  EXPECT_STREQ(label, "x;y");
  EXPECT_EQ(seen, std::vector<std::string>{"Fields:2:2"});
  EXPECT_EQ(_LE_enumerate_properties(count, list, take_run, 0, &seen,
                                     PROPERTY_LONG("Spelling", 1, &spelling), nullptr),
            LE_UNEXPECTED_PROPERTY);
  EXPECT_EQ(_LE_enumerate_properties(count, list, take_run, 1, &seen,
                                     PROPERTY_LONG("Fields", 99, nullptr), nullptr),
            -7);
  make({{"Short", "70000"}});
  EXPECT_EQ(_LE_enumerate_properties(count, list, nullptr, 1, nullptr,
                                     PROPERTY_SHORT("Short", 4, &small), nullptr),
            LE_CANNOT_CONVERT_PROPERTY);
}

} // namespace
