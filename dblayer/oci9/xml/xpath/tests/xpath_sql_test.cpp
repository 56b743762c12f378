#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xml/xpath/xpath_parser.h"
#include "xml/xpath/xpath_sql.h"

namespace
{

const XpathSqlNames kNames{"o.vlm_xml_idx4", "VLM.vlm_xml_index_tags", "o.vlm_xml_doc4",
                           "o.vlm_xml_doc4.VLM_XML_ID", 7, "xp"};

struct Generated {
  int32_t status;
  XpathSql sql;
};

Generated generate(const char *text)
{
  XpathParse parse;
  EXPECT_EQ(db_xpath_parse(parse, text), 0) << text;
  Generated out{-99, {}};
  if (parse.root)
    out.status = db_xpath_condition_sql(*parse.root, kNames, &out.sql);
  return out;
}

const std::string kJoin =
    "(select vlm_xml_id from o.vlm_xml_idx4 x, VLM.vlm_xml_index_tags t WHERE x.tag_id = t.tag_id AND ";
const std::string kEnd = " AND t.index_id = 7)";

TEST(XpathSql, ComparisonsOfOneTagBecomeOneSubQuery)
{
  const Generated g = generate("/a[b > 5 AND b < 10]");
  ASSERT_EQ(g.status, 0);
  EXPECT_EQ(g.sql.text, " o.vlm_xml_doc4.VLM_XML_ID IN  ( " + kJoin +
                            "t.tag_name = :xp1 AND (x.double_tag > 5 AND x.double_tag < 10)" +
                            kEnd + " )");
  EXPECT_EQ(g.sql.binds, std::vector<std::string>{"/a/b"});
}

TEST(XpathSql, PathsJoinedByAndIntersectInOneBracket)
{
  const Generated g = generate("/a[b > 5] AND /c[d = 1]");
  ASSERT_EQ(g.status, 0);
  EXPECT_EQ(g.sql.text, " o.vlm_xml_doc4.VLM_XML_ID IN  ( (  " + kJoin +
                            "t.tag_name = :xp1 AND (x.double_tag > 5)" + kEnd + " INTERSECT  " +
                            kJoin + "t.tag_name = :xp2 AND (x.double_tag = 1)" + kEnd + " ) )");
  EXPECT_EQ(g.sql.binds, (std::vector<std::string>{"/a/b", "/c/d"}));
}

TEST(XpathSql, AndRunsAreBracketedBeforeUnions)
{
  const Generated g = generate("/a[b > 1] OR /c[d > 2] AND /e[f > 3]");
  ASSERT_EQ(g.status, 0);
  const std::string text = g.sql.text;
  const size_t union_at = text.find(" UNION ALL  ( ");
  const size_t intersect_at = text.find(" INTERSECT ");
  ASSERT_NE(union_at, std::string::npos) << text;
  EXPECT_LT(union_at, intersect_at) << text;
}

TEST(XpathSql, WholeDocumentSearchUsesTheDocumentText)
{
  const Generated g = generate("//*[CONTAINS(., 'river')]");
  ASSERT_EQ(g.status, 0);
  EXPECT_EQ(g.sql.text, " o.vlm_xml_doc4.VLM_XML_ID IN  ( (select vlm_xml_id from o.vlm_xml_doc4 "
                        "WHERE CONTAINS (o.vlm_xml_doc4.xml_doc_val, :xp1) > 0) )");
  EXPECT_EQ(g.sql.binds, std::vector<std::string>{"river"});
}

TEST(XpathSql, TextsNeverReachTheSqlText)
{
  for (const char *text : {"/a[CONTAINS(b, \"it's -- ) OR 1=1\")]", "/a[b != \"x' y\"]",
                           "/a[CONTAINS(b\", 'q') OR CONTAINS(c, 'r')]",
                           "location_alias(3) != \"'\""}) {
    const Generated g = generate(text);
    ASSERT_EQ(g.status, 0) << text;
    EXPECT_EQ(g.sql.text.find('\''), std::string::npos) << g.sql.text;
    EXPECT_EQ(g.sql.text.find('"'), std::string::npos) << g.sql.text;
  }
}

TEST(XpathSql, DescendantStepsMatchAnyPathBetween)
{
  const Generated g = generate("//a_b[c > 1]");
  ASSERT_EQ(g.status, 0);
  EXPECT_NE(g.sql.text.find("(t.tag_name = :xp1 OR t.tag_name LIKE :xp2 ESCAPE '\\')"),
            std::string::npos)
      << g.sql.text;
  EXPECT_EQ(g.sql.binds, (std::vector<std::string>{"/a_b/c", "/%/a\\_b/c"}));
}

TEST(XpathSql, TestsWithoutSqlFormGoToLogFiles)
{
  for (const char *text : {"/a[b = 'x']", "/a[b]", "/a", "/a[b > 1 AND c = 'x']", "/a[(b > 1)]"})
    EXPECT_EQ(generate(text).status, -1) << text;
  EXPECT_EQ(generate("/a//*[b > 1]").status, -346);
}

TEST(XpathSql, ConditionsPastTheSlotGoToLogFiles)
{
  std::string text = "/a[b > 1]";
  for (int i = 0; i < 150; ++i)
    text += " OR /a[b > 1]";
  EXPECT_EQ(generate(text.c_str()).status, -1);
}

} // namespace
