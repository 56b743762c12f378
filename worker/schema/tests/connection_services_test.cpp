#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "schema/connection_services.h"
#include "schema/message_texts.h"
#include "vlm_connection_info.h"
#include "vlm_temp_folder.h"

namespace
{

// A catalogue read from a home of its own.
struct Catalogue {
  VlmTempFolder home{"catalogue"};
  VL_MESSAGE_CATALOGUE messages{};
  explicit Catalogue(const std::string &text)
  {
    std::filesystem::create_directories(home.file("locale/msg/english"));
    std::ofstream(home.file("locale/msg/english/vlm_error.msg"), std::ios::binary) << text;
    EXPECT_EQ(read_message(home.path().c_str(), "vlm", "english", &messages, nullptr), 0);
  }
  ~Catalogue()
  {
    free_message(&messages);
  }
};

const char kCatalogue[] = "# status messages\n"
                          "Success\n"
                          "Record not found\n"
                          "Text written over\n"
                          "+ two lines\n"
                          "+ and three\n"
                          "# WARNING MESSAGE section\n"
                          "First warning\n"
                          "Second warning\n";

TEST(MessageTexts, EntriesOfBothTablesAndContinuationLines)
{
  const Catalogue catalogue(kCatalogue);
  struct Case {
    int32_t code;
    const char *text;
  };
  const Case cases[] = {
      {0, "Success"},
      {-1, "Record not found"},
      {-2, "Text written over two lines and three"},
      {-1000, "First warning"},
      {-1001, "Second warning"},
      // Outside the tables: never read past them.
      {-3, SV_UNKNOWN_ERROR_TEXT},
      {-1002, SV_UNKNOWN_ERROR_TEXT},
      {1, SV_UNKNOWN_ERROR_TEXT},
      {INT32_MIN, SV_UNKNOWN_ERROR_TEXT},
  };
  for (const Case &c : cases) {
    char text[SV_ERROR_TEXT_SIZE] = "stale";
    EXPECT_EQ(SV_message_text(&catalogue.messages, c.code, text, sizeof text), 0) << c.code;
    EXPECT_STREQ(text, c.text) << c.code;
  }
}

TEST(MessageTexts, ATextIsCutToTheCallersBuffer)
{
  const Catalogue catalogue(kCatalogue);
  char text[9];
  std::memset(text, 'x', sizeof text);
  EXPECT_EQ(SV_message_text(&catalogue.messages, -2, text, 6), 0);
  EXPECT_STREQ(text, "Text ");
  EXPECT_EQ(text[6], 'x');
  EXPECT_EQ(SV_message_text(&catalogue.messages, -2, text, 0), -66);
}

TEST(MessageTexts, WithoutACatalogueEveryTextIsRefused)
{
  Server_Connection conn{};
  char text[SV_ERROR_TEXT_SIZE] = "stale";
  EXPECT_EQ(get_connection_error_string(&conn, 0, text), -1011);
  EXPECT_STREQ(text, "");
}

int32_t *ids_of(std::initializer_list<int32_t> values)
{
  auto *ids = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * values.size()));
  std::copy(values.begin(), values.end(), ids);
  return ids;
}

TEST(ApplicationIds, TheConnectionKeepsTheLastIdsSet)
{
  Server_Connection conn{};
  EXPECT_EQ(application_ids_set(&conn, ids_of({7, 1001}), 2), 0);
  ASSERT_EQ(conn.application_id_count, 2);
  EXPECT_EQ(conn.application_ids[1], 1001);
  EXPECT_EQ(application_ids_set(&conn, ids_of({3}), 1), 0); // the old array is freed
  ASSERT_EQ(conn.application_id_count, 1);
  EXPECT_EQ(conn.application_ids[0], 3);
  EXPECT_EQ(application_ids_set(&conn, nullptr, 0), 0);
  EXPECT_EQ(conn.application_ids, nullptr);
  EXPECT_EQ(conn.application_id_count, 0);
}

TEST(ApplicationIds, ARestrictedRegistrationNeedsItsApplicationDeclared)
{
  struct Case {
    int32_t flags;
    int32_t restriction;
    std::initializer_list<int32_t> ids;
    VL_ERROR_CODE expected;
  };
  const Case cases[] = {
      {0x0, 0x200, {}, 0},              // not restricted
      {0x400, 0x200, {}, 0},            // restricted for data edits only
      {0x200, 0x200, {}, -289},         // no ids declared
      {0x200, 0x200, {1}, -289},        // an id the registration does not list
      {0x600, 0x400, {5, 1001}, 0},     // its application among the declared
      {0x600, 0x200, {1001}, 0},
  };
  unsetenv(VLS_APPLICATION_ID_SETTING); // the accepted id is 1001
  for (const Case &c : cases) {
    Server_Connection conn{};
    if (c.ids.size() > 0)
      application_ids_set(&conn, ids_of(c.ids), static_cast<int32_t>(c.ids.size()));
    VL_REGINFO registration{};
    registration.flags = c.flags;
    EXPECT_EQ(operation_restricted(&conn, &registration, c.restriction), c.expected)
        << std::hex << c.flags << " " << c.restriction;
    std::free(conn.application_ids);
  }
}

} // namespace
