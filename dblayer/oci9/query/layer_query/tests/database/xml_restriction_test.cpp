// Layer queries over a table with an XML column, restricted by XPath
// expressions (answered as SQL and as log files) and by document
// properties: the rows fetched are those whose documents match.
#include "xml/columns/tests/database/indexed_documents_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/stream/stream.h"
#include "query/layer_query/layer_query.h"
#include "query/layer_query/query_setup.h"
#include "vlm_dbinserts.h"
#include "vlm_dblog.h"
#include "vlm_dbquery.h"
#include "vlm_dbstream.h"
#include "vlm_row.h"
#include "vlm_xmldoc.h"

namespace vlmdb::test
{
namespace
{

// Documents by row id: b is a number tag, c a text tag.
const std::vector<std::pair<int32_t, std::string>> kDocuments = {
    {1, "<a><b>3</b><c>x</c></a>"},
    {2, "<a><b>7</b><c>x y</c></a>"},
    {3, "<a><b>12</b><c>it's</c></a>"},
};

using Ids = std::vector<int32_t>;

class XmlRestriction : public IndexedDocumentsTest
{
protected:
  void SetUp() override
  {
    XmlColumnTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(make_documents("ID INTEGER, BODY INTEGER", kDocuments));
    // A row without a document.
    ASSERT_EQ(run("INSERT INTO docs VALUES (4, NULL)"), 0);
    ASSERT_EQ(run("UPDATE vlm_xml_doc100 SET doc_property = 5 WHERE vlm_xml_id IN (1, 3)"), 0);
    ASSERT_EQ(DB_trans_def_commit(db.get()), 0);
    ASSERT_NO_FATAL_FAILURE(serve_registration_and_logs());
    DB_stream_free(stream);
    std::free(stream);
    stream = nullptr;
    // The fixture serves no registered columns for the describe cache.
    config.DisableDC = 1;
    db->server_info = &config;
    ASSERT_EQ(DB_stream_init(&stream, db.get(), test_user(), "q", settings), 0);
  }

  struct Restrictions {
    std::vector<const char *> xpaths;
    std::vector<int32_t> properties;
    const char *table = "DOCS";
    const char *column = "BODY";
  };
  int32_t set_up(const Restrictions &r)
  {
    xpaths.clear();
    for (const char *x : r.xpaths)
      xpaths.push_back(const_cast<char *>(x));
    properties = r.properties;
    xpath_tables.assign(xpaths.size(), const_cast<char *>(r.table));
    xpath_columns.assign(xpaths.size(), const_cast<char *>(r.column));
    property_tables.assign(properties.size(), const_cast<char *>(r.table));
    property_columns.assign(properties.size(), const_cast<char *>(r.column));
    VL_QUERYINFO query{};
    query.num_columns = 1;
    query.columns = select_columns;
    query.construct = &construct;
    query.num_xpath_exprs = static_cast<int32_t>(xpaths.size());
    query.xpath_exprs = xpaths.data();
    query.xpath_tables = xpath_tables.data();
    query.xpath_columns = xpath_columns.data();
    query.num_doc_props = static_cast<int32_t>(properties.size());
    query.doc_props = properties.data();
    query.doc_prop_tables = property_tables.data();
    query.doc_prop_columns = property_columns.data();
    return DB_stream_init_query_layer(stream, &query, nullptr, nullptr, nullptr);
  }
  Ids fetched()
  {
    Row_Pointers row{};
    VL_COLUMN_DEF *described = nullptr;
    EXPECT_EQ(DB_stream_describe_sql(stream, nullptr, &row.num_columns, &described, nullptr), 0)
        << stream->error.err_msg1;
    row.columns = described;
    EXPECT_EQ(VLS_allocate_row_pointers(&row, 100), 0);
    EXPECT_EQ(DB_stream_execute_query(stream, 0, 0, nullptr, nullptr), 0)
        << stream->error.err_msg1;
    Ids ids;
    int16_t shape = 0;
    int32_t row_id = 0;
    while (DB_stream_fetch_row(stream, 0, row.values, row.indicators, &shape, &row_id) == 0)
      ids.push_back(*static_cast<const int32_t *>(row.values[0]));
    VLS_free_row_pointers(&row);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  int32_t logfile_count()
  {
    return std::stoi(su("SELECT count(*) FROM " + schema() + ".vlm_logfiles"));
  }

  VL_SERVERINFO config{};
  char id_column[4] = "ID";
  char *select_columns[1] = {id_column};
  char docs[8] = "DOCS";
  char *tables[1] = {docs};
  VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  std::vector<char *> xpaths, xpath_tables, xpath_columns, property_tables, property_columns;
  std::vector<int32_t> properties;
};

TEST_F(XmlRestriction, RowsFollowTheirDocumentsInSqlAndLogFileModes)
{
  const struct {
    Restrictions restrictions;
    Ids ids;
  } cases[] = {
      {{{"/a[b > 5]"}, {}}, {2, 3}},
      {{{"/a[b > 5]", "/a[b < 10]"}, {}}, {2}},
      {{{"/a[c = 'x']"}, {}}, {1}}, // answered through a log file
      {{{}, {5}}, {1, 3}},
      {{{"/a[b > 5]"}, {5}}, {3}},
  };
  for (const auto &c : cases) {
    ASSERT_EQ(set_up(c.restrictions), 0) << stream->error.err_msg1;
    EXPECT_EQ(fetched(), c.ids) << stream->layer_query->where;
  }
  setenv("USEXPATHLOGFILE", "1", 1);
  ASSERT_EQ(set_up({{"/a[b > 5]"}, {5}}), 0) << stream->error.err_msg1;
  unsetenv("USEXPATHLOGFILE");
  EXPECT_NE(stream->layer_query->from.find("XLF_100"), std::string::npos);
  EXPECT_EQ(fetched(), Ids{3});
  EXPECT_EQ(logfile_count(), 1);
  // The next set-up, and the stream's close, delete the query's log file.
  ASSERT_EQ(set_up({{}, {5}}), 0);
  EXPECT_EQ(logfile_count(), 0);
}

TEST_F(XmlRestriction, RestrictionsOnUnknownColumnsAndTablesAndBadExpressionsAreRefused)
{
  Restrictions not_xml{{"/a[b > 5]"}, {}};
  not_xml.column = "ID";
  EXPECT_EQ(set_up(not_xml), -343);
  Restrictions unregistered{{}, {5}};
  unregistered.table = "OTHER";
  EXPECT_EQ(set_up(unregistered), -343);
  std::strcpy(docs, "OTHER");
  EXPECT_EQ(set_up({{}, {5}}), -344);
  std::strcpy(docs, "DOCS");
  EXPECT_EQ(set_up({{"/a[b > 5"}, {}}), -345);
  EXPECT_EQ(set_up({{"/a[c = \"x' OR 'a'='a\"]"}, {}}), 0);
  EXPECT_EQ(fetched(), Ids{});
}

// The describe cache keeps the select, but a restricted query's statement
// is more than the select: the database describes it every time.
TEST_F(XmlRestriction, ARestrictedQueryIsDescribedByTheDatabaseThoughItsSelectIsCached)
{
  config.DisableDC = 0;
  // A registry without columns: the cache describes the select by the database.
  db->init.registered_column_get_list = [](void *, const char *, void **list, int16_t *count) {
    *list = nullptr;
    *count = 0;
    return 0;
  };
  db->init.registered_column_free_list = [](int16_t, void *) {};
  for (int32_t round = 0; round < 2; ++round) {
    const int32_t describes = db->describe_count;
    ASSERT_EQ(set_up({{"/a[b > 5]"}, {}}), 0) << stream->error.err_msg1;
    ASSERT_NE(stream->describe_entry, nullptr);
    EXPECT_EQ(fetched(), (Ids{2, 3}));
    EXPECT_GT(db->describe_count, describes) << round;
  }
}

} // namespace
} // namespace vlmdb::test
