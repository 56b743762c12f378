// The error stack, message texts and joined info texts.
#include "instance_fixture.h"

#include "vlm_connection_api.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

using ErrorStack = EngineInstance;

struct Entry {
  int32_t result;
  int32_t code;
  std::string info;
};

Entry entry(LE_INSTANCE *instance, int32_t index)
{
  Entry e{};
  char info[LE_ERROR_INFO_SIZE];
  memset(info, 'x', sizeof info);
  e.result = LE_instance_get_error(instance, index, &e.code, info);
  e.info = info;
  return e;
}

TEST_F(ErrorStack, KeepsThirtyTwoEntriesTheLastHoldingTheNewest)
{
  for (int32_t i = 1; i <= 33; ++i)
    LE_set_error(-500 - i, std::to_string(i).c_str());
  EXPECT_EQ(entry(instance, 31).code, -533);
  EXPECT_EQ(entry(instance, 31).info, "33");
  EXPECT_EQ(entry(instance, 30).info, "31");
  EXPECT_EQ(entry(instance, 32).result, -1);
  EXPECT_EQ(LE_clean_errors(), 0);
  const Entry empty = entry(instance, 0);
  EXPECT_EQ(empty.result, -1);
  EXPECT_EQ(empty.code, -1);
  EXPECT_EQ(empty.info, "");
  EXPECT_EQ(entry(instance, -1).result, -1);
  EXPECT_EQ(last_error(), "");
}

TEST_F(ErrorStack, InfoTextsAreCutToTheirEntry)
{
  const std::string longer(2000, 'i');
  LE_instance_set_error(instance, LE_COLUMN_NOT_FOUND, longer.c_str());
  EXPECT_EQ(entry(instance, 0).info, longer.substr(0, LE_ERROR_INFO_SIZE - 1));
  char small[12];
  EXPECT_EQ(
      LE_instance_get_error_message(instance, LE_COLUMN_NOT_FOUND, "abc", small, sizeof small), -1);
  EXPECT_STREQ(small, "Column not ");
}

TEST_F(ErrorStack, TheLastErrorIsTheInnermostOfTheNewestRun)
{
  LE_set_error(LE_PROPERTY_NOT_FOUND, "Locator.CLSID");
  LE_set_error(LE_PROPERTY_NOT_FOUND, "");
  LE_set_error(LE_PROPERTY_NOT_FOUND, "");
  EXPECT_EQ(entry(instance, -1).info, "Locator.CLSID");
  EXPECT_EQ(last_error(), "Required property not found");

  LE_clean_errors();
  LE_set_error(LE_INVALID_PROPERTY_VALUE, "x=1");
  LE_set_error(LE_LOCATOR_INIT_FAILED, "");
  EXPECT_EQ(last_error(),
            "Initialization of the locator failed, reason: Invalid property value: \"x=1\"");
}

TEST_F(ErrorStack, ClientStatusesTakeTheConnectionsText)
{
  unsetenv("VLM_LANG");
  LE_set_error(-51, "x");
  LE_set_error(LE_LOCATOR_INIT_FAILED, "");
  // Without a connection the client status has no text.
  EXPECT_EQ(last_error(), "Initialization of the locator failed, reason: ");
  VL_CONNECTION connection;
  memset(&connection, 0, sizeof connection);
  ASSERT_EQ(LE_set_instance_attr(instance, &LE_ENV_CONNECTION, &connection), 0);
  char client_text[VL_ERROR_MSG1_SIZE];
  ASSERT_EQ(VL_error_get_string(-51, client_text), 0);
  EXPECT_EQ(last_error(),
            std::string("Initialization of the locator failed, reason: ") + client_text);
}

TEST_F(ErrorStack, MessagesOfEveryKindOfCode)
{
  char buffer[LE_ERROR_INFO_SIZE];
  EXPECT_EQ(LE_instance_get_error_message(instance, LE_LIBRARY_LOAD_FAILED, "korageo", buffer,
                                          sizeof buffer),
            -1);
  EXPECT_STREQ(buffer, "Cannot load dynamic library \"korageo\"");
  EXPECT_EQ(LE_instance_get_error_message(instance, -1000, "", buffer, sizeof buffer), -1);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(LE_instance_get_error_message(instance, -1000, "%s%n", buffer, sizeof buffer), -1);
  EXPECT_STREQ(buffer, "%s%n"); // an info text is never a format
  EXPECT_EQ(LE_instance_get_error_message(instance, -1, "", buffer, sizeof buffer), -1);
  EXPECT_EQ(LE_instance_get_error_message(instance, -1, nullptr, buffer, sizeof buffer), -65);
  EXPECT_EQ(LE_instance_get_error_message(instance, -1, "", nullptr, 4), -65);
}

TEST_F(ErrorStack, EveryEngineStatusHasItsText)
{
  const struct {
    int32_t code;
    const char *text;
  } cases[] = {
      {LE_SERVER_APP_ERROR, "Unhandled application error"},
      {LE_CREATE_INSTANCE_FAILED, "create_instance() failed for \"i\" library"},
      {LE_OPERATION_CANCELLED, "Operation was cancelled by the user"},
      {LE_LOCATOR_FILE_INVALID_PROPERTY, "Invalid property specification in locator file, line i"},
      {LE_GCDRULE_NOT_FOUND, "Geocoding rule \"i\" is not found in geocoding rule table"},
  };
  char buffer[LE_ERROR_INFO_SIZE];
  for (const auto &c : cases) {
    LE_instance_get_error_message(instance, c.code, "i", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, c.text);
  }
  EXPECT_EQ(LE_SERVER_APP_ERROR, -501);
  EXPECT_EQ(LE_OPERATION_CANCELLED, -551);
  EXPECT_EQ(LE_QRANACG_CANNOT_LOAD_QRAN_LIB, -553);
  EXPECT_EQ(LE_GCDRULE_NOT_FOUND, -566);
  for (int32_t code = -566; code <= -501; ++code) {
    LE_instance_get_error_message(instance, code, "", buffer, sizeof buffer);
    EXPECT_EQ(buffer[0] == '\0', code == -552) << code; // -552 is unassigned
  }
}

TEST_F(ErrorStack, JoinsInfoTextsIntoTheInstancesBuffer)
{
  LE_instance_make_error_info(instance, "a much longer text than the next", nullptr);
  EXPECT_STREQ(LE_instance_make_error_info(instance, "a", " = ", "b", nullptr), "a = b");
  EXPECT_STREQ(LE_instance_make_error_info(nullptr, "active", nullptr), "active");
  const std::string part(300, 'p');
  const char *joined =
      LE_instance_make_error_info(instance, part.c_str(), part.c_str(), part.c_str(), nullptr);
  EXPECT_EQ(strlen(joined), static_cast<size_t>(LE_ERROR_INFO_SIZE - 1));
}

TEST(ErrorStackWithoutInstance, NothingIsRecorded)
{
  EXPECT_EQ(LE_set_error(-501, "x"), -1);
  EXPECT_EQ(LE_clean_errors(), -1);
  EXPECT_EQ(LE_instance_make_error_info(nullptr, "x", nullptr), nullptr);
  LE_INSTANCE *none = reinterpret_cast<LE_INSTANCE *>(1);
  EXPECT_EQ(LE_find_active_instance(&none), -1);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(LE_instance_init(nullptr), -65);
  EXPECT_EQ(LE_instance_done(nullptr), -65);
}

} // namespace
