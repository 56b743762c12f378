// The tokenizer, trimming, unquoting, comparison and paths.
#include "le_text.h"
#include "vlm_temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

struct TokenizeCase {
  const char *text;
  char separator, open_quote, close_quote, escape, stop, trim;
  int32_t result;
  std::vector<std::string> tokens;
};

TEST(Tokenize, SplitsInPlace)
{
  const TokenizeCase cases[] = {
      {"a,\"b,c\",d", ',', '"', '"', 0, 0, 0, 0, {"a", "b,c", "d"}},
      {"a,b", ',', 0, 0, 0, 0, 0, 0, {"a", "b"}},
      {" a , b ", ',', 0, 0, 0, 0, ' ', 0, {"a", "b"}},
      {"\" a \" ,b", ',', '"', '"', 0, 0, ' ', 0, {" a ", "b"}},
      {"(a(b)c),d", ',', '(', ')', 0, 0, 0, 0, {"a(b)c", "d"}},
      {"a\\,b,c", ',', 0, 0, '\\', 0, 0, 0, {"a,b", "c"}},
      {"a,b#c,d", ',', 0, 0, 0, '#', 0, 0, {"a", "b"}},
      {"a,,b", ',', 0, 0, 0, 0, 0, 0, {"a", "", "b"}},
      {"", ',', 0, 0, 0, 0, 0, 0, {""}},
      {"a,\"b", ',', '"', '"', 0, 0, 0, -1, {"a", "b"}},
      {"a\\", ',', 0, 0, '\\', 0, 0, -1, {"a"}},
  };
  for (const TokenizeCase &c : cases) {
    std::string text = c.text;
    char *tokens[8];
    int32_t count = -7;
    EXPECT_EQ(Tokenize(text.data(), tokens, 8, &count, c.separator, c.open_quote, c.close_quote,
                       c.escape, c.stop, c.trim),
              c.result)
        << c.text;
    ASSERT_EQ(count, static_cast<int32_t>(c.tokens.size())) << c.text;
    for (int32_t i = 0; i < count; ++i)
      EXPECT_EQ(tokens[i], c.tokens[static_cast<size_t>(i)]) << c.text << " token " << i;
    for (int32_t i = count; i < 8; ++i)
      EXPECT_EQ(tokens[i], nullptr) << c.text;
  }
}

TEST(Tokenize, StopsAtTheTokenLimitAndAStrayCloseQuote)
{
  std::string text = "a,b,c";
  char *tokens[2];
  int32_t count = 0;
  EXPECT_EQ(Tokenize(text.data(), tokens, 2, &count, ',', 0, 0, 0, 0, 0), -1);
  EXPECT_EQ(count, 2);
  EXPECT_STREQ(tokens[0], "a");
  EXPECT_STREQ(tokens[1], "b");
  std::string stray = "a)b";
  char *more[4];
  count = -7;
  EXPECT_EQ(Tokenize(stray.data(), more, 4, &count, ',', '(', ')', 0, 0, 0), -1);
  EXPECT_EQ(count, -7);
}

TEST(Text, TrimUnquoteAndCopy)
{
  const struct {
    const char *text, *trimmed;
  } trims[] = {{"  a b \t\n", "a b"}, {"", ""}, {"   ", ""}, {"x", "x"}};
  for (const auto &c : trims) {
    std::string text = c.text;
    EXPECT_STREQ(Trim(text.data()), c.trimmed);
  }
  const struct {
    const char *text, *unquoted;
  } quotes[] = {{"\"ab\"", "ab"}, {"\"", "\""}, {"\"\"", ""}, {"\"ab", "\"ab"}, {"'a'", "'a'"}};
  for (const auto &c : quotes) {
    std::string text = c.text;
    EXPECT_STREQ(Unquote(text.data(), '"'), c.unquoted) << c.text;
  }
  char target[8];
  char *end = estrcpy(target, "abc");
  EXPECT_EQ(end, target + 3);
  EXPECT_EQ(*end, '\0');
}

TEST(Text, CaseInsensitiveComparison)
{
  EXPECT_LT(STRICMP("abc", "ABD"), 0);
  EXPECT_EQ(STRICMP("Hello", "hELLO"), 0);
  EXPECT_GT(STRICMP("abcd", "ABC"), 0);
  EXPECT_EQ(TOUPPER('q'), 'Q');
  EXPECT_EQ(TOUPPER('['), '[');
  EXPECT_EQ(TOUPPER(300), 300);
  EXPECT_EQ(ASCII_UPPER[static_cast<int>('z')], 'Z');
  EXPECT_EQ(ASCII_UPPER[static_cast<int>('{')], '{');
}

TEST(Paths, SeparatorsAndAbsolutePaths)
{
  char path[16] = "a/b";
  EXPECT_EQ(add_path_separator(path), 4);
  EXPECT_STREQ(path, "a/b/");
  EXPECT_EQ(add_path_separator(path), 4);
  EXPECT_EQ(is_absolute_pathname("/x"), 1);
  EXPECT_EQ(is_absolute_pathname("x/y"), 0);
}

TEST(Paths, OpensAlongTheSearchPathInOrder)
{
  VlmTempFolder folder;
  std::filesystem::create_directory(folder.file("one"));
  std::filesystem::create_directory(folder.file("two"));
  std::ofstream(folder.file("two/rules.txt")) << "second";
  std::ofstream(folder.file("one/other.txt")) << "first";
  const std::string search =
      folder.file("missing") + ";" + folder.file("one") + ";" + folder.file("two") + "/";
  auto read = [&](const char *name, const std::string &path) -> std::string {
    FILE *file = fopen_with_search_path(name, "r", path.c_str());
    if (file == nullptr)
      return "<none>";
    char text[16] = "";
    fgets(text, sizeof text, file);
    fclose(file);
    return text;
  };
  EXPECT_EQ(read("rules.txt", search), "second");
  EXPECT_EQ(read("other.txt", search), "first");
  EXPECT_EQ(read("absent.txt", search), "<none>");
  EXPECT_EQ(read(folder.file("two/rules.txt").c_str(), search), "second"); // absolute
  EXPECT_EQ(read("rules.txt", folder.file("one")), "<none>");
}

} // namespace
