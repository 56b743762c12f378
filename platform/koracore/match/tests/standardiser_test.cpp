#include "kora_fixture.h"

#include <vector>

namespace standardiser_test
{

struct AddressCase {
  const char *text;
  const char *house;
  const char *prefix;
  const char *name;
  const char *type;
  const char *suffix;
  const char *unit_type;
  const char *unit_number;
};

class StreetAddress : public KoraTest
{
};

TEST_F(StreetAddress, FillsTheKeyFields)
{
  ASSERT_EQ(compile(shipped_rule_file("us_addr.stn")), KORA_OK);
  const std::vector<AddressCase> cases = {
      {"123 N MAIN ST APT 4", "123", "N", "MAIN", "ST", "", "APT", "4"},
      {"123-45 MAIN ST", "12345", "", "MAIN", "ST", "", "", ""},
      {"12B MAIN ST", "12", "", "MAIN", "ST", "", "", ""},
      {"500 north  martin luther king boulevard, southwest", "500", "N", "MARTIN LUTHER KING",
       "BLVD", "SW", "", ""},
      {"7 WEST END AVE", "7", "W", "END", "AVE", "", "", ""},
      // A type word alone stays the name; a direction alone too.
      {"9 COURT", "9", "", "COURT", "", "", "", ""},
      {"9 NORTH", "9", "", "NORTH", "", "", "", ""},
      // The last type word is the type; the words before it the name.
      {"1 PARK AVE ST", "1", "", "PARK AVE", "ST", "", "", ""},
      {"MAIN ST SUITE 200", "", "", "MAIN", "ST", "", "STE", "200"},
  };
  for (const AddressCase &c : cases) {
    SCOPED_TRACE(c.text);
    char tokens[256];
    char classes[256];
    int16_t flag = 1;
    ASSERT_EQ(KORA_asProcStan(stan_, c.text, tokens, classes, &flag, c.text), KORA_OK);
    EXPECT_EQ(get("us_addr", "HN"), c.house);
    EXPECT_EQ(get("us_addr", "PD"), c.prefix);
    EXPECT_EQ(get("us_addr", "SN"), c.name);
    EXPECT_EQ(get("us_addr", "ST"), c.type);
    EXPECT_EQ(get("us_addr", "SD"), c.suffix);
    EXPECT_EQ(get("us_addr", "UT"), c.unit_type);
    EXPECT_EQ(get("us_addr", "UN"), c.unit_number);
  }
}

TEST_F(StreetAddress, KeepsTheZoneAndReportsTheTokens)
{
  ASSERT_EQ(compile(shipped_rule_file("us_addr.stn")), KORA_OK);
  ASSERT_EQ(KORA_mkSet(mk_, "us_addr", "ZN", "92373"), KORA_OK);
  char tokens[256];
  char classes[256];
  int16_t flag = 1;
  ASSERT_EQ(KORA_mkSet(mk_, "us_addr", "UT", "STE"), KORA_OK);
  ASSERT_EQ(KORA_asProcStan(stan_, "123 n main st", tokens, classes, &flag, ""), KORA_OK);
  EXPECT_EQ(get("us_addr", "ZN"), "92373");
  EXPECT_EQ(get("us_addr", "UT"), "");
  EXPECT_STREQ(tokens, "123 N MAIN ST");
  EXPECT_STREQ(classes, "HPNT");
}

TEST_F(StreetAddress, IntersectionFillsBothStreets)
{
  ASSERT_EQ(compile(shipped_rule_file("us_intsec.stn")), KORA_OK);
  char tokens[256];
  char classes[256];
  int16_t flag = 1;
  ASSERT_EQ(KORA_asProcStan(stan_, "N MAIN ST & 5TH AVE E", tokens, classes, &flag, ""), KORA_OK);
  EXPECT_EQ(get("us_intsec", "PD"), "N");
  EXPECT_EQ(get("us_intsec", "SN"), "MAIN");
  EXPECT_EQ(get("us_intsec", "ST"), "ST");
  EXPECT_EQ(get("us_intsec", "SN2"), "5TH");
  EXPECT_EQ(get("us_intsec", "ST2"), "AVE");
  EXPECT_EQ(get("us_intsec", "SD2"), "E");
}

TEST_F(StreetAddress, ValuesAreCutToTheFieldLength)
{
  ASSERT_EQ(compile(shipped_rule_file("us_addr.stn")), KORA_OK);
  char tokens[256];
  char classes[256];
  int16_t flag = 1;
  ASSERT_EQ(KORA_asProcStan(stan_, "12345678901234 MAIN ST", tokens, classes, &flag, ""), KORA_OK);
  EXPECT_EQ(get("us_addr", "HN"), "1234567890");
}

TEST_F(StreetAddress, MalformedFilesAreRefused)
{
  struct BadFile {
    const char *why;
    std::string text;
  };
  const std::vector<BadFile> cases = {
      {"no field", "DIR N N\n"},
      {"zero length", "FIELD HN 0 HOUSE\n"},
      {"unknown role", "FIELD HN 10 BUILDING\n"},
      {"repeated role", "FIELD HN 10 HOUSE\nFIELD HX 10 HOUSE\n"},
      {"repeated name", "FIELD HN 10 HOUSE\nFIELD HN 10 NAME\n"},
      {"unknown keyword", "FIELD HN 10 HOUSE\nALIAS A B\n"},
      {"short word line", "FIELD HN 10 HOUSE\nDIR N\n"},
      {"long line", "FIELD HN 10 HOUSE\n;" + std::string(600, 'x') + "\n"},
  };
  for (const BadFile &c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(compile(write("bad.stn", c.text)), KORA_ERR_SYNTAX);
    EXPECT_EQ(stan_, nullptr);
  }
  EXPECT_EQ(compile(folder_.file("missing.stn")), KORA_ERR_OPEN);
  // Comments and blank lines are fine; the key is named after the file.
  ASSERT_EQ(compile(write("small.key.stn", "; key\n\nFIELD HN 10 HOUSE ; number\r\n")), KORA_OK);
  int16_t count = 0;
  ASSERT_EQ(KORA_mkGetNumFields(mk_, "small", &count), KORA_OK);
  EXPECT_EQ(count, 1);
}

} // namespace standardiser_test
