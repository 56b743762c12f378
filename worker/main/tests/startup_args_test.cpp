#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "main/svr_startup_args.h"
#include "vlm_build_paths.h"

namespace
{

TEST(StartupArgs, DatabaseTextSplitsIntoDatabaseAndLanguage)
{
  struct Case {
    const char *text, *database, *language;
  } cases[] = {
      {"db;;fr", "db", "fr"},
      {"db;AMERICAN_AMERICA.UTF8;fr.utf8", "db;AMERICAN_AMERICA.UTF8", "fr.utf8"},
      {"db;AMERICAN_AMERICA.UTF8", "db;AMERICAN_AMERICA.UTF8", ""},
      {"db", "db", ""},
      {"", "", ""},
      {nullptr, "", ""},
  };
  for (const Case &c : cases) {
    SV_DatabaseText split = SV_split_database_text(c.text);
    EXPECT_EQ(split.database, c.database) << (c.text ? c.text : "null");
    EXPECT_EQ(split.language, c.language) << (c.text ? c.text : "null");
  }
}

TEST(StartupArgs, MessageLanguageTakesItsCodeSetFromTheTextOrTheClient)
{
  struct Case {
    const char *part, *client, *language, *codeset;
  } cases[] = {
      {"fr.utf8", "", "fr", "utf8"},
      {"fr", "WE8ISO8859P1", "fr", "WE8ISO8859P1"},
      {"fr", "", "", ""},
      {"", "WE8ISO8859P1", "", ""},
  };
  for (const Case &c : cases) {
    SV_MessageLanguage language = SV_message_language(c.part, c.client);
    EXPECT_EQ(language.language, c.language) << c.part;
    EXPECT_EQ(language.codeset, c.codeset) << c.part;
  }
}

TEST(StartupArgs, OnlyPlainNamesBecomePartsOfFileNames)
{
  for (const char *name : {"inst", "fr", "utf8", "a.b"})
    EXPECT_TRUE(SV_plain_name(name)) << name;
  for (const char *name : {"", "../x", "a/b", "..", "x.."})
    EXPECT_FALSE(SV_plain_name(name)) << name;
}

TEST(StartupArgs, EightArgumentsEndTheProgramWithStatusOne)
{
  const std::string command =
      std::string(vlm_build::vlmworker) + " 1 2 3 4 5 6 7 2>&1"; // argv[0] and seven more
  FILE *output = popen(command.c_str(), "r");
  ASSERT_NE(output, nullptr);
  std::string text;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, output))
    text += buffer;
  int status = pclose(output);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(text.find("Ovra Velmor Server - Release 9.1 ("), std::string::npos) << text;
  EXPECT_NE(text.find("Invalid Number of Arguments: 8\n"), std::string::npos) << text;
}

} // namespace
