#include "xml/xpath/xpath_logfiles.h"

#include <cstring>
#include <vector>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "vlm_dblog.h"
#include "vlm_errlog.h"

namespace
{

constexpr int32_t kBatch = 100;
constexpr int32_t kNoIndexTable = -370;
constexpr int32_t kTableNotFound = -37;

// A test compares a non-empty string with "=": the texts are checked here
// exactly, as a text query would split them into words.
bool exact(const XpathPredicate &test, bool whole)
{
  return !whole && test.value_type == DB_XPATH_STRING && test.op == DB_XPATH_EQ &&
         !test.value.empty();
}

// The query of the documents one test selects.
std::string test_sql(const XpathPredicate &test, bool whole, const XpathSqlNames &names,
                     XpathSql *sql)
{
  const std::string op = db_xpath_operator_text(test.op);
  const char *negation = test.op == DB_XPATH_NE ? "NOT " : "";
  if (whole && test.value_type == DB_XPATH_STRING)
    return "SELECT VLM_XML_ID FROM " + names.document_table + " x WHERE " + negation +
           "CONTAINS (x.xml_doc_val, " + db_xpath_add_bind(names, sql, test.value) + ") > 0";
  if (whole)
    return "SELECT VLM_XML_ID FROM " + names.index_table + " x WHERE x.double_tag " + op + " " +
           test.value;
  std::string text = std::string("select vlm_xml_id") + (exact(test, whole) ? ", text_tag" : "") +
                     " from " + names.index_table + " x, " + names.tags_table +
                     " t WHERE x.tag_id = t.tag_id AND " +
                     db_xpath_tag_condition(test, names, sql);
  if (test.value_type == DB_XPATH_STRING && !exact(test, whole))
    text += std::string(" AND ") + negation + "CONTAINS (x.text_tag, " +
            db_xpath_add_bind(names, sql, test.value) + ") > 0";
  else if (test.value_type == DB_XPATH_NUMBER)
    text += " AND x.double_tag " + op + " " + test.value;
  return text + " AND t.index_id = " + std::to_string(names.index_id);
}

class LogfileSearch
{
public:
  LogfileSearch(DB_INSTANCE *instance, const VL_REGINFO *registration, const XpathSqlNames &names)
      : instance_(instance), registration_(registration), names_(names)
  {
  }

  // Deletes what a failed search left, keeping the first error.
  ~LogfileSearch()
  {
    const VL_ERROR kept = instance_->error;
    for (const std::string &name : made_)
      DB_log_delete(instance_, name.c_str());
    instance_->error = kept;
  }

  int32_t expressions(XpathExpression *first, std::string *result)
  {
    std::vector<Member> members;
    for (XpathExpression *node = first; node; node = node->next.get()) {
      Member member{{}, node->connector};
      int32_t status = 0;
      if (node->kind == DB_XPATH_GROUP) {
        status = node->group ? expressions(node->group.get(), &member.logfile) : DB_XPATH_SYNTAX;
      } else if (node->predicates) {
        const bool whole = !node->path.empty() && node->path.back() == '*';
        if (whole && node->path != "//*")
          return DB_XPATH_UNSUPPORTED;
        status = predicates(node->predicates.get(), whole, &member.logfile);
      } else {
        // A path alone: every document that has it.
        XpathPredicate existence;
        existence.path = node->path;
        status = test(existence, false, &member.logfile);
      }
      if (status != 0)
        return status;
      node->logfile = member.logfile;
      members.push_back(std::move(member));
    }
    return combine(members, result);
  }

  // The result is the caller's now.
  void keep(const std::string &name) { std::erase(made_, name); }

private:
  struct Member {
    std::string logfile;
    int32_t connector;
  };

  int32_t predicates(XpathPredicate *first, bool whole, std::string *result)
  {
    std::vector<Member> members;
    for (XpathPredicate *node = first; node; node = node->next.get()) {
      Member member{{}, node->connector};
      int32_t status = 0;
      if (node->kind == DB_XPATH_GROUP)
        status = node->group ? predicates(node->group.get(), whole, &member.logfile)
                             : DB_XPATH_SYNTAX;
      else
        status = test(*node, whole, &member.logfile);
      if (status != 0)
        return status;
      node->logfile = member.logfile;
      members.push_back(std::move(member));
    }
    return combine(members, result);
  }

  // Intersects each AND-joined run, then unites the runs.
  int32_t combine(const std::vector<Member> &members, std::string *result)
  {
    std::vector<std::string> runs;
    for (size_t i = 0; i < members.size(); ++i) {
      if (i > 0 && members[i - 1].connector == DB_XPATH_AND) {
        if (int32_t status = merge(runs.back(), members[i].logfile, 1); status != 0)
          return status;
      } else {
        runs.push_back(members[i].logfile);
      }
    }
    for (size_t i = 1; i < runs.size(); ++i) {
      if (int32_t status = merge(runs[0], runs[i], 2); status != 0)
        return status;
    }
    *result = runs.front();
    return 0;
  }

  // into := into (operation) other; other is deleted.
  int32_t merge(const std::string &into, const std::string &other, int32_t operation)
  {
    int32_t count = 0;
    if (int32_t status =
            DB_log_combine(instance_, into.c_str(), other.c_str(), into.c_str(), operation, &count);
        status != 0)
      return status;
    std::erase(made_, other);
    return DB_log_delete(instance_, other.c_str());
  }

  int32_t open(VL_LOGINFO *logfile, VL_LOG *descriptor)
  {
    std::memcpy(logfile->tag, "LoG", 4);
    if (int32_t status = DB_log_make_name(instance_, logfile->logfile_name); status != 0)
      return status;
    std::strncpy(logfile->table_name, registration_->table_name, sizeof logfile->table_name - 1);
    logfile->registration_id = registration_->reg_id;
    logfile->registration = *registration_;
    logfile->flags = DB_LOG_TABLE_TARGET | DB_LOG_DELETE_IMMEDIATE;
    if (int32_t status = DB_log_open(instance_, logfile, 1, descriptor); status != 0)
      return status;
    made_.emplace_back(logfile->logfile_name);
    return 0;
  }

  int32_t test(XpathPredicate &node, bool whole, std::string *result)
  {
    XpathSql sql;
    sql.text = test_sql(node, whole, names_, &sql);
    VLS_print_vlmerr(instance_->log, 1, "db_generate_xpath_pred_logfile - sql:\n%s\n\n",
                     sql.text.c_str());
    VL_LOGINFO logfile{};
    VL_LOG descriptor = 0;
    if (int32_t status = open(&logfile, &descriptor); status != 0)
      return status;
    int32_t status = fill(node, whole, sql, descriptor);
    const int32_t closed = DB_log_close(instance_, descriptor);
    if (status == 0)
      status = closed;
    if (status == 0)
      *result = logfile.logfile_name;
    return status;
  }

  // Runs the test's query and adds the ids it selects, 100 at a time.
  int32_t fill(const XpathPredicate &node, bool whole, const XpathSql &sql, VL_LOG descriptor)
  {
    const bool compare = exact(node, whole);
    // Room for one byte more than the value: a longer text shows by its
    // length.
    const int32_t width = static_cast<int32_t>(node.value.size()) + 2;
    std::vector<int32_t> ids(kBatch);
    std::vector<char> texts(compare ? static_cast<size_t>(width) * kBatch : 0);
    std::vector<int16_t> text_nulls(kBatch);
    std::vector<uint16_t> text_lengths(kBatch), text_codes(kBatch);
    DB_SDA statement;
    db_sda_init(instance_, &statement);
    statement.binds_requested = static_cast<int32_t>(sql.binds.size());
    statement.defines_requested = compare ? 2 : 1;
    int32_t status = db_sda_prepare_stmt(&statement, sql.text.c_str());
    for (size_t b = 0; status == 0 && b < sql.binds.size(); ++b) {
      const std::string name = ":" + names_.bind_prefix + std::to_string(b + 1);
      status = db_sda_bind_by_name(&statement, name.c_str(), const_cast<char *>(sql.binds[b].data()),
                                   static_cast<int32_t>(sql.binds[b].size()), SQLT_CHR, nullptr,
                                   nullptr);
    }
    if (status == 0)
      status = db_sda_define_array_by_pos(&statement, 1, ids.data(), sizeof(int32_t), SQLT_INT,
                                          nullptr, nullptr, sizeof(int32_t), nullptr);
    if (status == 0 && compare)
      status = db_sda_define_array_by_pos(&statement, 2, texts.data(), width, SQLT_CHR,
                                          text_nulls.data(), text_lengths.data(),
                                          static_cast<uint32_t>(width), text_codes.data());
    if (status == 0)
      status = db_sda_execute_and_fetch(&statement, kBatch);
    if (status == kTableNotFound)
      status = kNoIndexTable;
    int32_t seen = 0;
    for (bool last = false; !last && (status == 0 || status == 1403);) {
      last = status == 1403;
      const int32_t rows = db_sda_get_rpc(&statement) - seen;
      seen += rows;
      int32_t kept = 0;
      for (int32_t r = 0; r < rows; ++r) {
        const char *text = compare ? &texts[static_cast<size_t>(r * width)] : nullptr;
        if (compare && (text_nulls[r] == -1 || text_lengths[r] != node.value.size() ||
                        std::memcmp(text, node.value.data(), node.value.size()) != 0))
          continue;
        ids[static_cast<size_t>(kept++)] = ids[static_cast<size_t>(r)];
      }
      if (kept > 0) {
        if (int32_t added = DB_log_add_id_list(instance_, descriptor, ids.data(), kept); added != 0)
          status = added;
      }
      if (status == 0 && !last)
        status = db_sda_fetch(&statement, kBatch);
    }
    if (status == 1403) {
      status = 0;
    } else if (status > 0) {
      dberr(instance_, db_sda_oci_error(&statement));
      status = -51;
    }
    db_sda_free(&statement);
    return status;
  }

  DB_INSTANCE *instance_;
  const VL_REGINFO *registration_;
  const XpathSqlNames &names_;
  std::vector<std::string> made_;
};

} // namespace

int32_t db_xpath_search_logfile(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                const XpathSqlNames &names, XpathExpression &root,
                                std::string *logfile)
{
  LogfileSearch search(instance, registration, names);
  if (int32_t status = search.expressions(&root, logfile); status != 0)
    return status;
  search.keep(*logfile);
  return 0;
}
