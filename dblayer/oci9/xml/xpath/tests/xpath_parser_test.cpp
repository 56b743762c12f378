#include <gtest/gtest.h>

#include <string>

#include "xml/xpath/xpath_parser.h"
#include "xml/xpath/xpath_tag_path.h"

namespace
{

// A tree written out: paths, groups in (), predicates in [], connectors.
std::string describe(const XpathPredicate *p)
{
  std::string out;
  for (; p; p = p->next.get()) {
    if (p->kind == DB_XPATH_GROUP) {
      out += "(" + describe(p->group.get()) + ")";
    } else {
      out += p->alias_test ? "alias:" : "";
      out += p->attribute ? "@" : "";
      out += p->name;
      if (p->op != DB_XPATH_NONE)
        out += std::string(" ") + db_xpath_operator_text(p->op) + " ";
      if (p->value_type == DB_XPATH_NUMBER)
        out += "#" + p->value;
      if (p->value_type == DB_XPATH_STRING)
        out += "'" + p->value + "'";
    }
    if (p->next)
      out += std::string(" ") + db_xpath_operator_text(p->connector) + " ";
  }
  return out;
}

std::string describe(const XpathExpression *e)
{
  std::string out;
  for (; e; e = e->next.get()) {
    if (e->kind == DB_XPATH_GROUP)
      out += "(" + describe(e->group.get()) + ")";
    else
      out += e->path;
    if (e->predicates)
      out += "[" + describe(e->predicates.get()) + "]";
    if (e->next)
      out += std::string(" ") + db_xpath_operator_text(e->connector) + " ";
  }
  return out;
}

struct Parsed {
  int32_t status;
  std::string tree;
  XpathParse parse;
};

Parsed parse(const std::string &text, const CODEPAGE_INFO *codepage = nullptr)
{
  Parsed parsed{};
  parsed.parse.codepage = codepage;
  parsed.status = db_xpath_parse(parsed.parse, text.c_str());
  parsed.tree = describe(parsed.parse.root.get());
  return parsed;
}

TEST(XpathParser, ExpressionsBecomeTheirTrees)
{
  struct Case {
    const char *text;
    const char *tree;
  };
  const Case cases[] = {
      {"/doc/title[. = 'abc']", "/doc/title[. = 'abc']"},
      {"//*[CONTAINS(., 'river')]", "//*[. CONTAINS 'river']"},
      {"/a/b[@id >= 10L]", "/a/b[@id >= #10]"},
      {"/a[b > 5 AND b < 10]", "/a[b > #5 AND b < #10]"},
      {"/a[b > 5] AND /c[d = 1]", "/a[b > #5] AND /c[d = #1]"},
      {"(/a[b=1] OR /c[d=2]) AND /e[f=3]", "(/a[b = #1] OR /c[d = #2]) AND /e[f = #3]"},
      {"/a[(b=1 OR c=2)]", "/a[(b = #1 OR c = #2)]"},
      {"/a[(b=1 AND c=2) OR d!=\"x\"]", "/a[(b = #1 AND c = #2) OR d != 'x']"},
      {"/a[b!=1]", "/a[b != #1]"},
      {"location_alias(12) = \"x\"", "[alias:12 = 'x']"},
      {"location_alias (7)", "[alias:7]"},
      {"/a[b]", "/a[b]"},
      {"/a | /b", "/a OR /b"},
      {"(/a OR /b)", "(/a OR /b)"},
      {"/a[contains(@t, 2.50L)]", "/a[@t CONTAINS '2.50']"},
      {"/a[b = -1.5e2]", "/a[b = #-150]"},
      {"/a[b = \"it's\"]", "/a[b = 'it's']"},
  };
  for (const Case &c : cases) {
    const Parsed p = parse(c.text);
    EXPECT_EQ(p.status, 0) << c.text << ": " << p.parse.error.err_msg2;
    EXPECT_EQ(p.tree, c.tree) << c.text;
  }
}

TEST(XpathParser, WholeDocumentOnlyWhenEveryPathIsAnyElementAnywhere)
{
  EXPECT_TRUE(parse("//*[CONTAINS(., 'river')]").parse.whole_document);
  EXPECT_TRUE(parse("//*[CONTAINS(., 'a')] OR //*[CONTAINS(., 'b')]").parse.whole_document);
  EXPECT_FALSE(parse("//*[CONTAINS(., 'a')] OR /b[CONTAINS(., 'b')]").parse.whole_document);
  EXPECT_FALSE(parse("location_alias(3) = 1").parse.whole_document);
}

TEST(XpathParser, FaultsGiveTheirStatusAndDetailCode)
{
  struct Case {
    const char *text;
    int32_t status;
    int32_t detail;
  };
  const Case cases[] = {
      {"/a/b[c < 'x']", -346, -346},
      {"/a//b//c", -345, -356},
      {"/a/", -345, -355},
      {"/a/*/b", -346, -346},
      {"location_alias(x)", -345, -351},
      {"location_alias(1) = y", -345, -356},
      {"location_alias(1) > \"y\"", -346, -346},
      {"/a[b = 'x]", -345, -352},
      {"/a[b = 5--]", -345, -352},
      {"/a[b = 5 --]", -345, -352},
      {"/a[b = nan]", -345, -352},
      {"/a[b ~ 1]", -345, -353},
      {"/a[b 1]", -345, -353},
      {"/a[contains(b 'x')]", -345, -354},
      {"/a[contains(b, 'x']", -345, -354},
      {"/a[b = 1", -345, -352},
      {"(/a[b = 1]", -345, -356},
      {"/a[(b = 1]", -345, -352},
      {"/a[b = 1])", -345, -356},
      {"/a AND", -345, -356},
      {"/a ~", -345, -356},
      {"()", -345, -356},
  };
  for (const Case &c : cases) {
    const Parsed p = parse(c.text);
    EXPECT_EQ(p.status, c.status) << c.text;
    EXPECT_EQ(p.parse.error.vlm_error, c.status) << c.text;
    EXPECT_EQ(p.parse.error.ext_error, c.detail) << c.text;
    EXPECT_EQ(p.parse.root, nullptr) << c.text;
  }
}

TEST(XpathParser, ErrorRecordNamesTheTokenOrTheDetailMessage)
{
  const Parsed bad_operator = parse("/a[b 1]");
  EXPECT_STREQ(bad_operator.parse.error.err_msg1, "/a[b ");
  EXPECT_STREQ(bad_operator.parse.error.err_msg2, "1");
  const Parsed open = parse("(/a");
  EXPECT_STREQ(open.parse.error.err_msg2, "[Incorrect xpath token.]");
  const std::string long_text = "/a[b = " + std::string(300, '1') + " x]";
  const Parsed long_one = parse(long_text);
  EXPECT_EQ(std::string(long_one.parse.error.err_msg1).size(), 255u);
}

TEST(XpathParser, EmptyAndNullTexts)
{
  XpathParse parse_record;
  EXPECT_EQ(db_xpath_parse(parse_record, ""), 0);
  EXPECT_EQ(parse_record.root, nullptr);
  EXPECT_EQ(db_xpath_parse(parse_record, nullptr), -65);
}

TEST(XpathParser, DeepNestingIsRefusedNotOverflowed)
{
  std::string deep = std::string(5000, '(') + "/a" + std::string(5000, ')');
  EXPECT_EQ(parse(deep).status, -345);
  std::string chain = "/a[b=1";
  for (int i = 0; i < 5000; ++i)
    chain += " AND b=1";
  EXPECT_EQ(parse(chain + "]").status, -345);
}

TEST(XpathParser, HighBytesAreLettersInNationalCodePages)
{
  const CODEPAGE_INFO national{12, 1, "8859-1"};
  const CODEPAGE_INFO plain{40, 1, "1252"};
  const std::string text = "/caf\xe9[n\xe4me = 1]";
  const Parsed p = parse(text, &national);
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(p.tree, "/caf\xe9[n\xe4me = #1]");
  EXPECT_EQ(parse(text, &plain).status, -345);
}

TEST(XpathTagPath, RulesGiveDetailAndPosition)
{
  struct Case {
    const char *path;
    int32_t detail;
    int32_t position;
  };
  const Case cases[] = {
      {"/a/b", 0, 0},        {"//a", 0, 0},          {"a/b:c/@id", 0, 0},
      {"/a//*", 0, 0},       {"//*", 0, 0},          {"/a//b//c", -356, 7},
      {"/a/", -355, 3},      {"/a///b", -355, 3},    {"", -355, 0},
      {"/a/*/b", -346, 3},   {"/a/./b", -346, 3},    {"//a/*", -346, 4},
      {"/a/b c", -356, 4},   {"/a/b'", -356, 4},     {"/a[1]", -356, 2},
  };
  const XpathCharset charset(nullptr);
  for (const Case &c : cases) {
    int32_t position = 0;
    EXPECT_EQ(db_xpath_validate_tag(charset, c.path, &position), c.detail) << c.path;
    if (c.detail != 0)
      EXPECT_EQ(position, c.position) << c.path;
  }
}

} // namespace
