// XPath constraints answered against a column's written documents, in SQL
// mode (the condition run as a query would) and in log-file mode.
#include "xml/columns/tests/database/indexed_documents_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/stream/stream.h"
#include "vlm_dbinserts.h"
#include "vlm_dblog.h"
#include "vlm_dbstream.h"
#include "vlm_row.h"
#include "vlm_xmldoc.h"
#include "xml/xpath/xpath_search.h"

namespace vlmdb::test
{
namespace xpath_search_test
{

// Documents by id: b is a number tag, c a text tag.
const std::vector<std::pair<int32_t, std::string>> kDocuments = {
    {1, "<a><b>3</b><c>x</c></a>"},
    {2, "<a><b>7</b><c>x y</c></a>"},
    {3, "<a><b>12</b><c>it's</c></a>"},
    {4, "<a><c>river bank</c></a>"},
};

// USEXPATHLOGFILE set for the life of the object.
struct LogfileMode {
  LogfileMode() { setenv("USEXPATHLOGFILE", "1", 1); }
  ~LogfileMode() { unsetenv("USEXPATHLOGFILE"); }
};

class XpathSearchTest : public IndexedDocumentsTest
{
protected:
  void make_column()
  {
    ASSERT_NO_FATAL_FAILURE(make_documents("ID INTEGER", kDocuments));
    ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
    ASSERT_NO_FATAL_FAILURE(serve_registration_and_logs());
  }

  int32_t search(const char *expression, XpathSearch *found)
  {
    const XpathSearchTarget target{&registration, 100, definition->index.index_id,
                                   "d.VLM_XML_ID", "xp"};
    return db_generate_xpath_search(stream, target, expression, found);
  }

  // The document ids the SQL condition selects, its binds written in as
  // literals (the values here hold no quote).
  std::vector<int32_t> run_condition(const XpathSql &sql)
  {
    std::string text = sql.text;
    for (size_t b = sql.binds.size(); b > 0; --b) {
      const std::string marker = ":xp" + std::to_string(b);
      text.replace(text.find(marker), marker.size(), "'" + sql.binds[b - 1] + "'");
    }
    std::vector<int32_t> ids;
    for (const auto &[id, unused] : kDocuments) {
      uint32_t n = 0;
      const std::string count = "SELECT COUNT(*) FROM vlm_xml_doc100 d WHERE d.VLM_XML_ID = " +
                                std::to_string(id) + " AND" + text;
      EXPECT_EQ(db_select_uint32(db.get(), count.c_str(), &n, nullptr, nullptr), 0)
          << count << db->error.err_msg1;
      if (n > 0)
        ids.push_back(id);
    }
    return ids;
  }

  std::vector<int32_t> logfile_ids(const char *name)
  {
    VL_LOGINFO record{};
    std::snprintf(record.logfile_name, sizeof record.logfile_name, "%s", name);
    VL_LOG descriptor = 0;
    EXPECT_EQ(DB_log_open(db.get(), &record, 0, &descriptor), 0) << db->error.err_msg1;
    std::vector<int32_t> ids(100);
    int32_t count = 0;
    const int32_t status = DB_log_get_id_list(db.get(), descriptor, 100, ids.data(), &count);
    EXPECT_TRUE(status == 0 || status == -4) << status;
    DB_log_close(db.get(), descriptor);
    ids.resize(static_cast<size_t>(count));
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  // The ids one expression selects in the mode the environment picks.
  std::vector<int32_t> selected(const char *expression, bool logfile)
  {
    XpathSearch found{};
    const int32_t status = search(expression, &found);
    EXPECT_EQ(status, 0) << expression << " " << stream->error.err_msg1;
    if (status != 0)
      return {-1};
    EXPECT_EQ(found.logfile_name[0] != '\0', logfile) << expression;
    if (!logfile)
      return run_condition(found.sql);
    std::vector<int32_t> ids = logfile_ids(found.logfile_name);
    EXPECT_EQ(DB_log_delete(db.get(), found.logfile_name), 0);
    return ids;
  }
};

using Ids = std::vector<int32_t>;

TEST_F(XpathSearchTest, BothModesSelectTheSameDocuments)
{
  make_column();
  const struct {
    const char *expression;
    Ids ids;
  } cases[] = {
      {"/a[b > 5 AND b < 10]", {2}},
      {"/a[b > 5]", {2, 3}},
      {"/a[b > 5] AND /a[c != 'y']", {3}},
      {"/a[b < 5] OR /a[b > 10]", {1, 3}},
      {"/a[b = 3] OR /a[b > 5] AND /a[b < 10]", {1, 2}},
      {"//*[CONTAINS(., 'river')]", {4}},
      {"/a[CONTAINS(c, 'y')]", {2}},
      {"//c[CONTAINS(., 'bank')]", {4}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(selected(c.expression, false), c.ids) << c.expression;
  const LogfileMode mode;
  for (const auto &c : cases)
    EXPECT_EQ(selected(c.expression, !std::string(c.expression).starts_with("//*")), c.ids)
        << c.expression;
}

TEST_F(XpathSearchTest, TestsSqlCannotExpressFallBackToLogFilesAndFailuresLeaveNone)
{
  make_column();
  EXPECT_EQ(selected("/a[c = 'x']", true), (Ids{1}));
  EXPECT_EQ(selected("/a[b]", true), (Ids{1, 2, 3}));
  EXPECT_EQ(selected("/a[c = \"it's\"]", true), (Ids{3}));
  EXPECT_EQ(selected("/a[c = \"x' OR 'a'='a\"]", true), Ids{});
  EXPECT_EQ(selected("/a[c = 'x'] OR /a[b > 10]", true), (Ids{1, 3}));
  EXPECT_EQ(su("SELECT count(*) FROM " + schema() + ".vlm_logfiles"), "0");

  XpathSearch found{};
  EXPECT_EQ(search("/a[b > 5", &found), -345);
  EXPECT_EQ(stream->error.vlm_error, -345);
  EXPECT_EQ(stream->error.ext_error, -352);

  ASSERT_EQ(run("DROP TABLE vlm_xml_idx100"), 0);
  EXPECT_EQ(search("/a[b]", &found), -370);
  EXPECT_EQ(found.logfile_name[0], '\0');
  EXPECT_EQ(su("SELECT count(*) FROM " + schema() + ".vlm_logfiles"), "0");
}

} // namespace xpath_search_test
} // namespace vlmdb::test
