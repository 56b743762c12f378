#include "locators/tests/locator_fixture.h"

#include "le_instance.h"
#include "le_locator_connections.h"

namespace
{

using namespace locator_tests;

TEST_F(Locators, ReusableLocatorIsHandedOutAgainWithNewProperties)
{
  int32_t count = 0;
  LE_PROPERTY **list = locator_properties(count);
  LE_LOCATOR *first = nullptr;
  ASSERT_EQ(LE_return_locator(instance, count, list, &first), 0);
  const Calls before = calls();
  EXPECT_EQ(before.inits, 1);
  EXPECT_NE(first->reverse_locator, nullptr);
  LE_LOCATOR *second = nullptr;
  ASSERT_EQ(LE_return_locator(instance, count, list, &second), 0);
  EXPECT_EQ(second, first);
  const Calls after = calls();
  EXPECT_EQ(after.inits, before.inits);
  EXPECT_EQ(after.set_properties, before.set_properties + 1);
  EXPECT_EQ(LE_validate_locator_properties(instance, count, list), 0);
}

TEST_F(Locators, RefusedReuseMakesANewHandleInFront)
{
  int32_t count = 0;
  LE_PROPERTY **failing = locator_properties(count, "fakelocator", "TRUE", "TRUE");
  LE_LOCATOR *first = nullptr;
  ASSERT_EQ(LE_return_locator(instance, count, failing, &first), 0);
  LE_LOCATOR *second = nullptr;
  ASSERT_EQ(LE_return_locator(instance, count, failing, &second), 0);
  ASSERT_NE(second, first);
  EXPECT_EQ(second->next, first);
  int32_t other_count = 0;
  LE_PROPERTY **unreusable = locator_properties(other_count, "fakelocator", "FALSE");
  LE_LOCATOR *third = nullptr;
  ASSERT_EQ(LE_return_locator(instance, other_count, unreusable, &third), 0);
  LE_LOCATOR *fourth = nullptr;
  ASSERT_EQ(LE_return_locator(instance, other_count, unreusable, &fourth), 0);
  EXPECT_NE(fourth, third);
  // Freeing the oldest and the newest keeps the others in order.
  EXPECT_EQ(LE_free_locator(first), 0);
  EXPECT_EQ(LE_free_locator(fourth), 0);
  EXPECT_EQ(third->next, second);
  EXPECT_EQ(second->next, nullptr);
  EXPECT_EQ(LE_free_locator(nullptr), LE_INVALID_LOCATOR_HANDLE);
}

TEST_F(Locators, CachedLocatorsBelongToTheConnectionTheyWereMadeOn)
{
  int32_t count = 0;
  LE_PROPERTY **list = locator_properties(count);
  int first_connection = 0, second_connection = 0;
  ASSERT_EQ(LE_set_instance_attr(instance, &LE_ENV_CONNECTION, &first_connection), 0);
  LE_LOCATOR *first = nullptr;
  ASSERT_EQ(LE_return_locator(instance, count, list, &first), 0);
  const int32_t inits = calls().inits;
  // On another connection a new locator is made, then reused there.
  ASSERT_EQ(LE_set_instance_attr(instance, &LE_ENV_CONNECTION, &second_connection), 0);
  LE_LOCATOR *second = nullptr;
  ASSERT_EQ(LE_return_locator(instance, count, list, &second), 0);
  EXPECT_NE(second, first);
  LE_LOCATOR *again = nullptr;
  ASSERT_EQ(LE_return_locator(instance, count, list, &again), 0);
  EXPECT_EQ(again, second);
  EXPECT_EQ(calls().inits, inits + 1);
  // The first connection ends: its locator goes, the other stays cached.
  EXPECT_EQ(LE_free_cached_locators_of(instance, &first_connection), 0);
  EXPECT_EQ(second->next, nullptr);
  ASSERT_EQ(LE_set_instance_attr(instance, &LE_ENV_CONNECTION, &first_connection), 0);
  LE_LOCATOR *remade = nullptr;
  ASSERT_EQ(LE_return_locator(instance, count, list, &remade), 0);
  EXPECT_EQ(calls().inits, inits + 2);
  EXPECT_EQ(remade->next, second);
  EXPECT_EQ(LE_free_cached_locators_of(nullptr, &first_connection), -65);
  ASSERT_EQ(LE_set_instance_attr(instance, &LE_ENV_CONNECTION, nullptr), 0);
}

TEST_F(Locators, UncachedLocatorWithoutReverseInterface)
{
  int32_t count = 0;
  LE_PROPERTY **list = locator_properties(count, "noreverse");
  LE_LOCATOR *handle = nullptr;
  ASSERT_EQ(LE_return_locator_no_caching(instance, count, list, &handle), 0);
  EXPECT_EQ(handle->reverse_locator, nullptr);
  EXPECT_EQ(handle->next, nullptr);
  EXPECT_EQ(LE_locator_validate(handle), 0);
  EXPECT_EQ(LE_free_locator(handle), 0);
  EXPECT_EQ(LE_locator_validate(nullptr), LE_INVALID_LOCATOR_HANDLE);
  EXPECT_EQ(LE_locator_set_property(nullptr, instance, count, list), LE_INVALID_LOCATOR_HANDLE);
}

TEST_F(Locators, MissingClassOrLibraryFails)
{
  int32_t count = 0;
  LE_PROPERTY **list = properties({{"Locator.Library", "fakelocator"}}, count);
  LE_LOCATOR stale{};
  LE_LOCATOR *handle = &stale;
  EXPECT_EQ(LE_return_locator(instance, count, list, &handle), -1);
  EXPECT_EQ(handle, nullptr);
  list = properties({{"Locator.CLSID", LOCATOR_CLASS}}, count);
  EXPECT_EQ(LE_return_locator(instance, count, list, &handle), -1);
  list = properties({{"Locator.Library", "unlisted"}, {"Locator.CLSID", LOCATOR_CLASS}}, count);
  EXPECT_EQ(LE_return_locator(instance, count, list, &handle), LE_LIBRARY_LOAD_FAILED);
}

TEST_F(Locators, FactoryIsMadeForOneCall)
{
  int32_t count = 0;
  LE_PROPERTY **list = properties(
      {{"Locator.FactoryLibrary", "fakelocator"}, {"Locator.FactoryCLSID", FACTORY_CLASS}}, count);
  const int32_t before = calls().factory;
  EXPECT_EQ(LE_define_locator(instance, count, list, "streets"), 0);
  EXPECT_EQ(LE_refresh_locator(instance, count, list, "streets"), 0);
  EXPECT_EQ(LE_delete_locator(instance, count, list, ""), -66);
  EXPECT_EQ(calls().factory, before + 3);
  list = properties({{"Locator.FactoryLibrary", "fakelocator"}}, count);
  EXPECT_EQ(LE_define_locator(instance, count, list, "streets"), -1);
}

TEST_F(Locators, LocatorFile)
{
  const std::string file = home.file("streets.loc");
  std::ofstream(file) << "; a comment\n\n  Name = streets\n"
                      << "Description = \"Our streets\"\n"
                      << "Locator.Library = \"fakelocator\"\n"
                      << "Fields = Street\r\n"
                      << "Fields = Zone\n"
                      << "Expr = a=b";
  int32_t count = 0;
  LE_PROPERTY **list = nullptr;
  ASSERT_EQ(LE_read_locator_from_file(instance, file.c_str(), &count, &list), 0);
  lists.emplace_back(count, list);
  ASSERT_EQ(count, 4);
  const char *expected[][2] = {{"Locator.Library", "fakelocator"},
                               {"Fields", "Street"},
                               {"Fields", "Zone"},
                               {"Expr", "a=b"}};
  for (int32_t i = 0; i < count; ++i) {
    char name[LE_MAX_PROP_NAME];
    char value[LE_PROPERTY_VALUE_BUFFER];
    LE_property_get_property(list[i], name);
    LE_property_get_value(list[i], value);
    EXPECT_STREQ(name, expected[i][0]);
    EXPECT_STREQ(value, expected[i][1]);
  }
}

TEST_F(Locators, LocatorFileFailures)
{
  const std::string file = home.file("bad.loc");
  const struct {
    std::string text;
    int32_t status;
    const char *info;
  } cases[] = {
      {"Locator.Library = x\n; note\nLocator.CLSID\n", LE_LOCATOR_FILE_INVALID_PROPERTY, "3"},
      {"A = " + std::string(600, 'v') + "\n", LE_LOCATOR_FILE_INVALID_PROPERTY, "1"},
      {"\nA = " + std::string(256, 'v') + "\n", LE_LOCATOR_FILE_INVALID_PROPERTY, "2"},
      {std::string(32, 'n') + " = 1\n", LE_LOCATOR_FILE_INVALID_PROPERTY, "1"},
      {" = 1\n", LE_LOCATOR_FILE_INVALID_PROPERTY, "1"},
  };
  for (const auto &c : cases) {
    std::ofstream(file, std::ios::trunc) << c.text;
    LE_instance_clean_errors(instance);
    int32_t count = -1;
    LE_PROPERTY **list = nullptr;
    EXPECT_EQ(LE_read_locator_from_file(instance, file.c_str(), &count, &list), c.status);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(last_info(), c.info);
  }
  int32_t count = 0;
  LE_PROPERTY **list = nullptr;
  EXPECT_EQ(LE_read_locator_from_file(instance, home.file("none.loc").c_str(), &count, &list),
            LE_CANNOT_OPEN_LOCATOR_FILE);
  EXPECT_EQ(LE_read_locator_from_file(instance, nullptr, &count, &list), -66);
}

} // namespace
