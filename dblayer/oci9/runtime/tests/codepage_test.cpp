#include "codepage_fixture.h"
#include "vlm_codepage.h"
#include "vlm_ustring.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

using ClientCodepage = CodepageHome;

std::string tonative(const CODEPAGE &cp, const std::string &text)
{
  char buffer[64] = {};
  text.copy(buffer, sizeof buffer - 1);
  EXPECT_EQ(CODEPAGE_tonative(buffer, sizeof buffer, &cp), VL_SUCCESS);
  return buffer;
}

std::string tocpg(const CODEPAGE &cp, const std::string &text)
{
  char buffer[64] = {};
  text.copy(buffer, sizeof buffer - 1);
  EXPECT_EQ(CODEPAGE_tocpg(buffer, sizeof buffer, &cp), VL_SUCCESS);
  return buffer;
}

TEST_F(ClientCodepage, FoundByTheDesignationsCharacterSet)
{
  const struct {
    const char *lang;
    const char *designation;
    int32_t dbms_kind;
    int32_t client_number;
    const char *client_name;
    int32_t convert;
  } cases[] = {
      {"en_US", "AMERICAN_AMERICA.WE8ISO8859P1", 1, 7, "88591", 0}, // same code page
      {"en_US", "AMERICAN_AMERICA.WE8MSWIN1252", 1, 40, "1252", 0}, // counts as 88591
      {"en_US", "we8pc850", 1, 21, "850", 1},                       // any case, no "."
      {"en_US", "X.CP850", 2, 21, "850", 1},                        // another DBMS kind's word
      {"en_US", "X.CP850", 1, 0, "", 0},                            // not this kind's word
      {"en_US", "X.AL32UTF8", 1, 0, "utf8", 0},                     // not a built-in name
      {"en_US", "X.NOSUCHSET", 1, 0, "", 0},
      {"en_US", "X.JA16SJIS", 1, 4, "sjis", 0}, // multibyte client of a Latin native
      {"ja_JP.SJIS", "X.JA16EUC", 1, 5, "jpn_euc", 1},
      {"ja_JP.eucJP", "X.JA16SJIS", 1, 4, "sjis", 1},
      {"zh_TW.big5", "X.ZHT32EUC", 1, 2, "tw_euc", 1},
      {"zh_TW", "X.ZHT16BIG5", 1, 1, "big5", 1},
      {"zh_TW", "X.KO16KSC5601", 1, 6, "ko", 0}, // "ko" never converts
      {"ja_JP.SJIS", "X.ZHT16BIG5", 1, 1, "big5", 0},
  };
  for (const auto &c : cases) {
    CODEPAGE cp;
    const CODEPAGE_INFO native = native_for(c.lang);
    EXPECT_EQ(CODEPAGE_svrcpginit(c.designation, native, c.dbms_kind, &cp), VL_SUCCESS)
        << c.designation;
    EXPECT_EQ(cp.native.number, native.number) << c.designation;
    EXPECT_EQ(cp.client.number, c.client_number) << c.designation;
    EXPECT_STREQ(cp.client.name, c.client_name) << c.designation;
    EXPECT_EQ(cp.convert, c.convert) << c.designation;
    EXPECT_EQ(cp.to_client != nullptr, c.convert == 1) << c.designation;
  }
}

TEST_F(ClientCodepage, SingleByteTablesGoThroughUnicodeAndMarkMissingCharacters)
{
  CODEPAGE cp;
  ASSERT_EQ(CODEPAGE_svrcpginit("X.WE8PC850", native_for("en_US"), 1, &cp), VL_SUCCESS);
  ASSERT_EQ(cp.convert, 1);
  EXPECT_EQ(tonative(cp, "caf\x82 \xB7 \xAD"), "caf\xE9 \xC0 \xA1");
  EXPECT_EQ(tocpg(cp, "caf\xE9 \xC0 \xA1"), "caf\x82 \xB7 \xAD");
  EXPECT_EQ(tonative(cp, "\x80"
                         "a"),
            "?a")
      << "C with cedilla has no Latin-1 byte here";
  EXPECT_EQ(tonative(cp, "\xFE"), "?") << "a byte the file does not list";
  EXPECT_TRUE(std::filesystem::is_empty(home_ + "/tmp")) << "the temporary index is removed";
}

TEST_F(ClientCodepage, MultibytePairsConvertBothWays)
{
  CODEPAGE cp;
  ASSERT_EQ(CODEPAGE_svrcpginit("X.JA16EUC", native_for("ja_JP.SJIS"), 1, &cp), VL_SUCCESS);
  EXPECT_EQ(tonative(cp, "a\xB0\xA1"), "a\x88\x9F");
  EXPECT_EQ(tocpg(cp, "a\x88\x9F"), "a\xB0\xA1");

  ASSERT_EQ(CODEPAGE_svrcpginit("X.ZHT32EUC", native_for("zh_TW.big5"), 1, &cp), VL_SUCCESS);
  EXPECT_EQ(tonative(cp, "\xC4\xE3"), "\xA4\xA4");
  EXPECT_EQ(tocpg(cp, "\xA4\xA4"), "\xC4\xE3");
}

TEST_F(ClientCodepage, WarnsAndLeavesTextAloneWhenItCannotConvert)
{
  const struct {
    const char *home; // null: unset; "" keeps the fixture's
    const char *lang;
    const char *designation;
    VL_ERROR_CODE status;
  } cases[] = {
      {nullptr, "en_US", "X.WE8PC850", -1007},
      {"/nonexistent", "en_US", "X.WE8PC850", -1007},
      {"", "en_US", "X.EE8ISO8859P2", -1006}, // no file for 88592
      {"", "zh_CN", "X.WE8PC850", -1006},     // no table for a multibyte native
  };
  for (const auto &c : cases) {
    std::optional<ScopedEnv> home;
    if (c.home == nullptr || *c.home != '\0') {
      home.emplace("VLMHOME", c.home);
    }
    CODEPAGE cp;
    EXPECT_EQ(CODEPAGE_svrcpginit(c.designation, native_for(c.lang), 1, &cp), c.status)
        << c.designation;
    EXPECT_EQ(cp.convert, 0) << c.designation;
    EXPECT_EQ(cp.to_client, nullptr) << c.designation;
    EXPECT_EQ(tonative(cp, "caf\x82"), "caf\x82") << c.designation;
  }
}

TEST_F(ClientCodepage, MalformedCodepageFileIsRefused)
{
  write("850.txt", "82 00e9\n82 e9\n");
  CODEPAGE cp;
  EXPECT_EQ(CODEPAGE_svrcpginit("X.WE8PC850", native_for("en_US"), 1, &cp), -1006);
  EXPECT_EQ(cp.convert, 0);
}

TEST_F(ClientCodepage, ListenerSetsUpOnlyTheDirectionToTheClient)
{
  CODEPAGE cp{};
  cp.native = native_for("en_US");
  ASSERT_EQ(CODEPAGE_hubcpginit("X.WE8PC850", 1, &cp), VL_SUCCESS);
  EXPECT_EQ(cp.client.number, 21);
  EXPECT_EQ(cp.native.number, 7);
  EXPECT_EQ(tocpg(cp, "caf\xE9"), "caf\x82");
  for (int32_t entry : cp.client_to_native) {
    EXPECT_EQ(entry, 0);
  }
}

TEST_F(ClientCodepage, WideTextPassesThroughTheNativeCodepage)
{
  CODEPAGE cp;
  ASSERT_EQ(CODEPAGE_svrcpginit("X.JA16EUC", native_for("ja_JP.SJIS"), 1, &cp), VL_SUCCESS);
  char text[16] = "Name";
  uint16_t wide[16] = {};
  EXPECT_EQ(CODEPAGE_toWCHAR(wide, text, sizeof text, &cp), VL_SUCCESS);
  EXPECT_EQ(VLS_wa_strcmp(wide, "Name"), 0);
  char back[16] = {};
  EXPECT_EQ(CODEPAGE_fromWCHAR(back, wide, &cp), VL_SUCCESS);
  EXPECT_STREQ(back, "Name");
}

} // namespace
