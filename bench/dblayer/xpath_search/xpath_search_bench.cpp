// vlmxpath-search-bench: /a[b > 5 AND b < 10] over 100,000 documents (by
// default) of an XML column whose index holds /a/b as a number (the
// values 0 to 19 in turn), answered by the DBMS layer's XPath search in SQL
// mode (the condition made and run as a count of the documents) and in
// log-file mode (USEXPATHLOGFILE: the log file of the ids made and
// counted), against the count of the same ids through libpq straight from
// the index table, in the same run, the three taking turns five times.
// Prints the best time of each and the ratios (the goal for SQL mode is 2
// or less).
//
// Usage: vlmxpath-search-bench [documents] < the administrator's password.
// Runs as VLM through the libpq environment (eval "$(scripts/pg-cluster
// env)") on a database that vlmsetup has set up; makes and drops the tables
// of XML column 995 and the index definition XPATH_BENCH_TAGS.
#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_login.h"
#include "bench_sql.h"
#include "core/db_sda.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "vlm_dblog.h"
#include "vlm_dblog_connection.h"
#include "vlm_dbstream.h"
#include "vlm_dbtrans.h"
#include "vlm_dbxml.h"
#include "xml/xpath/xpath_search.h"

namespace
{

constexpr int32_t kColumn = 995;
constexpr int32_t kRuns = 5;
constexpr char kDefinition[] = "XPATH_BENCH_TAGS";
constexpr char kExpression[] = "/a[b > 5 AND b < 10]";

using bench::Clock;
using bench::fail;
using bench::seconds_since;

void drop_tables(DB_INSTANCE *instance)
{
  const std::string n = std::to_string(kColumn);
  bench::drop_table(instance, "vlm_xml_idx" + n);
  bench::drop_table(instance, "vlm_xml_doc" + n);
}

// The definition of /a/b as a number; its tag id.
int32_t make_definition(DB_INSTANCE *instance, int32_t *index_id)
{
  DB_xmlindex_delete(instance, kDefinition);
  VL_XMLTAGINFO tag{};
  std::memcpy(tag.tag, "XaG", 4);
  const char path[] = "/a/b";
  for (size_t c = 0; c + 1 < sizeof path; ++c)
    tag.tag_name[2 * c] = path[c];
  tag.data_type = 2;
  VL_XMLINDEXINFO index{};
  std::memcpy(index.tag, "XiN", 4);
  std::snprintf(index.index_name, sizeof index.index_name, "%s", kDefinition);
  index.index_type = VL_XML_INDEX_DEFINITION;
  index.num_tags = 1;
  index.tags = &tag;
  if (DB_xmlindex_create(instance, &index) != 0)
    fail(std::string("DB_xmlindex_create: ") + instance->error.err_msg1);
  DB_trans_def_commit(instance);
  *index_id = index.index_id;
  return tag.tag_id;
}

// The document and index tables of the column, document n holding b = n
// mod 20.
void make_tables(DB_INSTANCE *instance, int32_t documents, int32_t tag_id)
{
  const std::string n = std::to_string(kColumn);
  const std::string count = std::to_string(documents);
  drop_tables(instance);
  for (const std::string &sql :
       {"CREATE TABLE vlm_xml_doc" + n +
            " (VLM_XML_ID INTEGER NOT NULL, doc_property INTEGER, xml_doc BLOB, xml_doc_val CLOB, "
            "CONSTRAINT xml_doc" +
            n + "_pk PRIMARY KEY (VLM_XML_ID))",
        "CREATE TABLE vlm_xml_idx" + n +
            " (xml_key_column INTEGER NOT NULL, VLM_XML_ID INTEGER NOT NULL, tag_id INTEGER NOT "
            "NULL, double_tag DOUBLE PRECISION, text_tag CLOB, CONSTRAINT xmlix" +
            n + "_pk PRIMARY KEY (xml_key_column), CONSTRAINT xmlix" + n +
            "_fk1 FOREIGN KEY (VLM_XML_ID) REFERENCES vlm_xml_doc" + n +
            " (VLM_XML_ID) ON DELETE CASCADE)",
        "CREATE INDEX xmlix" + n + "_id ON vlm_xml_idx" + n + " (VLM_XML_ID)",
        "CREATE INDEX xmlix" + n + "_tg ON vlm_xml_idx" + n + " (tag_id)",
        "INSERT INTO vlm_xml_doc" + n + " (VLM_XML_ID) SELECT k FROM generate_series(1, " + count +
            ") k",
        "INSERT INTO vlm_xml_idx" + n +
            " (xml_key_column, VLM_XML_ID, tag_id, double_tag) SELECT k, k, " +
            std::to_string(tag_id) + ", MOD(k, 20) FROM generate_series(1, " + count + ") k"}) {
    bench::run_sql(instance, sql);
  }
}

struct Target {
  VL_REGINFO registration{};
  int32_t index_id = 0;
};

// The column's table as the worker would give its registration.
VL_REGINFO bench_registration()
{
  VL_REGINFO registration{};
  registration.reg_id = kColumn;
  std::snprintf(registration.owner, sizeof registration.owner, "VLM");
  std::snprintf(registration.table_name, sizeof registration.table_name, "XPATH_BENCH");
  std::snprintf(registration.rowid_column, sizeof registration.rowid_column, "OBJECTID");
  return registration;
}

// SQL mode: the condition made and its documents counted.
int32_t sql_mode(DB_STREAM *stream, const Target &target)
{
  DB_INSTANCE *instance = stream->instance;
  const XpathSearchTarget search_target{&target.registration, kColumn, target.index_id,
                                        "d.VLM_XML_ID", "xq"};
  XpathSearch search{};
  if (db_generate_xpath_search(stream, search_target, kExpression, &search) != 0)
    fail(std::string("SQL mode: ") + stream->error.err_msg1);
  if (search.logfile_name[0])
    fail("SQL mode answered through a log file");
  const std::string sql = "SELECT COUNT(*) FROM VLM.vlm_xml_doc" + std::to_string(kColumn) +
                          " d WHERE" + search.sql.text;
  DB_SDA count_statement;
  db_sda_init(instance, &count_statement);
  count_statement.binds_requested = static_cast<int32_t>(search.sql.binds.size());
  count_statement.defines_requested = 1;
  int32_t count = 0;
  int32_t status = db_sda_prepare_stmt(&count_statement, sql.c_str());
  for (size_t b = 0; status == 0 && b < search.sql.binds.size(); ++b) {
    std::string &value = search.sql.binds[b];
    status =
        db_sda_bind_by_name(&count_statement, (":xq" + std::to_string(b + 1)).c_str(), value.data(),
                            static_cast<int32_t>(value.size() + 1), SQLT_STR, nullptr, nullptr);
  }
  if (status == 0)
    status = db_sda_define_by_pos(&count_statement, 1, &count, sizeof count, SQLT_INT, nullptr,
                                  nullptr, nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(&count_statement, 1);
  if (status != 0)
    fail("SQL mode count: " + std::string(db_sda_oci_error(&count_statement).text));
  db_sda_free(&count_statement);
  return count;
}

// Log-file mode: the log file of the ids made, counted and deleted.
int32_t logfile_mode(DB_STREAM *stream, const Target &target)
{
  DB_INSTANCE *instance = stream->instance;
  const XpathSearchTarget search_target{&target.registration, kColumn, target.index_id,
                                        "d.VLM_XML_ID", "xq"};
  XpathSearch search{};
  if (int32_t status = db_generate_xpath_search(stream, search_target, kExpression, &search);
      status != 0) {
    fail("log-file mode: " + std::to_string(status) + " " + stream->error.err_msg1 + " " +
         instance->error.err_msg1);
  }
  if (!search.logfile_name[0])
    fail("log-file mode answered in SQL");
  VL_LOGINFO record{};
  int32_t count = 0;
  if (DB_log_get_by_name(instance, search.logfile_name, &record) != 0 ||
      DB_log_count(instance, &record, &count) != 0)
    fail(std::string("log-file count: ") + instance->error.err_msg1);
  DB_log_delete(instance, search.logfile_name);
  return count;
}

int32_t libpq_count(PGconn *pg, int32_t tag_id)
{
  const std::string tag = std::to_string(tag_id);
  const char *values[] = {tag.c_str()};
  PGresult *result = PQexecParams(pg,
                                  ("SELECT count(DISTINCT vlm_xml_id) FROM vlm.vlm_xml_idx" +
                                   std::to_string(kColumn) +
                                   " WHERE tag_id = $1::integer AND double_tag > 5 AND double_tag "
                                   "< 10")
                                      .c_str(),
                                  1, nullptr, values, nullptr, nullptr, 0);
  if (PQresultStatus(result) != PGRES_TUPLES_OK)
    fail(std::string("libpq: ") + PQerrorMessage(pg));
  const int32_t count = std::atoi(PQgetvalue(result, 0, 0));
  PQclear(result);
  return count;
}

template <typename Run> double timed(Run run, int32_t expected, const char *what)
{
  const Clock::time_point start = Clock::now();
  const int32_t count = run();
  const double seconds = seconds_since(start);
  if (count != expected)
    fail(std::string(what) + " counted " + std::to_string(count) + ", not " +
         std::to_string(expected));
  return seconds;
}

} // namespace

int main(int argc, char **argv)
{
  bench::set_program("vlmxpath-search-bench");
  const int32_t documents = argc > 1 ? std::atoi(argv[1]) : 100000;
  if (documents < 20)
    fail("usage: vlmxpath-search-bench [documents, at least 20] < password");
  DB_INSTANCE_INIT init{};
  init.registration_find_by_id = [](void *, int32_t id, VL_REGINFO *found) {
    if (id != kColumn)
      return -220;
    *found = bench_registration();
    return 0;
  };
  init.registration_find_by_name = [](void *, const char *, VL_REGINFO *found) {
    *found = bench_registration();
    return 0;
  };
  DB_INSTANCE *instance = bench::log_in_from_stdin(nullptr, init);
  if (DB_log_system_tables_create(instance) != 0)
    fail(std::string("DB_log_system_tables_create: ") + instance->error.err_msg1);
  // A session tag of its own, and the log files of a stopped run under it
  // purged.
  DB_log_init(instance);
  PGconn *pg = PQconnectdb("");
  if (PQstatus(pg) != CONNECTION_OK)
    fail(std::string("libpq: ") + PQerrorMessage(pg));

  Target target;
  const int32_t tag_id = make_definition(instance, &target.index_id);
  make_tables(instance, documents, tag_id);
  // Statistics on every table either side reads, as after a load: without
  // them the tag catalogue looks a few rows small and the search's join
  // is planned as a nested loop over the documents.
  const std::string column = std::to_string(kColumn);
  for (const std::string &table : {"vlm.vlm_xml_doc" + column, "vlm.vlm_xml_idx" + column,
                                  std::string("vlm.vlm_xml_index_tags")})
    PQclear(PQexec(pg, ("ANALYZE " + table).c_str()));
  target.registration = bench_registration();
  VL_STREAM_SPEC spec{};
  spec.attribute_bytes = 10000;
  DB_STREAM *stream = nullptr;
  if (DB_stream_init(&stream, instance, "VLM", "xpath", spec) != 0)
    fail("DB_stream_init failed");

  // Values 6 to 9 of every 20.
  const int32_t expected = documents / 20 * 4 + std::clamp(documents % 20 - 5, 0, 4);
  double sql = 1e30, logfile = 1e30, libpq = 1e30;
  for (int32_t run = 0; run < kRuns; ++run) {
    unsetenv("USEXPATHLOGFILE");
    sql = std::min(sql, timed([&] { return sql_mode(stream, target); }, expected, "SQL mode"));
    setenv("USEXPATHLOGFILE", "1", 1);
    logfile = std::min(
        logfile, timed([&] { return logfile_mode(stream, target); }, expected, "log-file mode"));
    libpq = std::min(libpq, timed([&] { return libpq_count(pg, tag_id); }, expected, "libpq"));
  }
  unsetenv("USEXPATHLOGFILE");
  std::printf("%s over %d documents (%d match), best of %d\n", kExpression, documents, expected,
              kRuns);
  std::printf("SQL mode:      %.4f s  ratio %.2f (goal 2 or less)\n", sql,
              libpq > 0 ? sql / libpq : 0.0);
  std::printf("log-file mode: %.4f s  ratio %.2f\n", logfile, libpq > 0 ? logfile / libpq : 0.0);
  std::printf("libpq:         %.4f s\n", libpq);

  DB_stream_free(stream);
  std::free(stream);
  drop_tables(instance);
  DB_xmlindex_delete(instance, kDefinition);
  DB_trans_def_commit(instance);
  PQfinish(pg);
  DB_log_end(instance);
  DB_instance_close(instance);
  return 0;
}
