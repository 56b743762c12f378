#include "xml/xpath/xpath_sql.h"

namespace
{

constexpr int32_t kNoSqlForm = -1;

bool ends_with(const std::string &text, char c)
{
  return !text.empty() && text.back() == c;
}

// A LIKE pattern matching text literally.
std::string like_literal(const std::string &text)
{
  std::string pattern;
  for (char c : text) {
    if (c == '%' || c == '_' || c == '\\')
      pattern += '\\';
    pattern += c;
  }
  return pattern;
}

// Writes the SQL of chains of expressions and of predicates, bracketing
// each run of AND-joined members so that AND binds before OR.
class SqlWriter
{
public:
  SqlWriter(const XpathSqlNames &names, XpathSql &sql) : names_(names), sql_(sql) {}

  int32_t expressions(const XpathExpression *first)
  {
    return chain(first, [this](const XpathExpression &node) {
      return node.kind == DB_XPATH_GROUP ? expressions(node.group.get()) : path_node(node);
    });
  }

private:
  template <typename Node, typename Member> int32_t chain(const Node *first, Member member)
  {
    if (!first)
      return kNoSqlForm;
    sql_.text += " (";
    bool bracket = false;
    for (const Node *node = first; node; node = node->next.get()) {
      const bool and_next = node->next && node->connector == DB_XPATH_AND;
      if (and_next && !bracket) {
        sql_.text += " ( ";
        bracket = true;
      }
      if (int32_t status = member(*node); status != 0)
        return status;
      if (!and_next && bracket) {
        sql_.text += " )";
        bracket = false;
      }
      if (node->next)
        sql_.text += and_next ? " INTERSECT " : " UNION ALL ";
    }
    sql_.text += " )";
    return 0;
  }

  // The documents that one location path with its predicates selects.
  int32_t path_node(const XpathExpression &node)
  {
    const XpathPredicate *first = node.predicates.get();
    if (!first)
      return kNoSqlForm;
    const bool whole = ends_with(first->path, '*');
    if (whole && first->path != "//*")
      return DB_XPATH_UNSUPPORTED;
    if (combinable(*first))
      return combined(*first, whole);
    return chain(first, [this, whole](const XpathPredicate &test) { return single(test, whole); });
  }

  // Every test compares the same name, all strings with the first's
  // operator or all numbers: one sub-query.
  static bool combinable(const XpathPredicate &first)
  {
    if (first.value_type == DB_XPATH_NO_VALUE ||
        (first.value_type == DB_XPATH_STRING && first.op == DB_XPATH_EQ))
      return false;
    for (const XpathPredicate *p = &first; p; p = p->next.get()) {
      if (p->kind != DB_XPATH_TEST || p->name != first.name || p->attribute != first.attribute ||
          p->alias_test != first.alias_test || p->value_type != first.value_type ||
          (p->value_type == DB_XPATH_STRING && p->op != first.op))
        return false;
    }
    return true;
  }

  std::string index_join() const
  {
    return "(select vlm_xml_id from " + names_.index_table + " x, " + names_.tags_table +
           " t WHERE x.tag_id = t.tag_id AND ";
  }
  std::string index_end() const
  {
    return " AND t.index_id = " + std::to_string(names_.index_id) + ")";
  }

  std::string number_test(const XpathPredicate &test) const
  {
    return "x.double_tag " + std::string(db_xpath_operator_text(test.op)) + " " + test.value;
  }

  std::string text_search(const char *column, const XpathPredicate &test, const std::string &query)
  {
    return std::string(test.op == DB_XPATH_NE ? "NOT " : "") + "CONTAINS (" + column + ", " +
           db_xpath_add_bind(names_, &sql_, query) + ") > 0";
  }

  int32_t combined(const XpathPredicate &first, bool whole)
  {
    std::string joined;
    for (const XpathPredicate *p = &first; p; p = p->next.get()) {
      joined += first.value_type == DB_XPATH_STRING ? p->value : number_test(*p);
      if (p->next)
        joined += p->connector == DB_XPATH_AND ? " AND " : " OR ";
    }
    if (first.value_type == DB_XPATH_STRING && whole) {
      sql_.text += " (select vlm_xml_id from " + names_.document_table + " WHERE " +
                   text_search((names_.document_table + ".xml_doc_val").c_str(), first, joined) +
                   ")";
    } else if (first.value_type == DB_XPATH_STRING) {
      const std::string tag = db_xpath_tag_condition(first, names_, &sql_);
      sql_.text += " " + index_join() + tag + " AND " +
                   text_search("x.text_tag", first, joined) + index_end();
    } else {
      const std::string tag = whole ? "" : db_xpath_tag_condition(first, names_, &sql_) + " AND ";
      sql_.text += " " + index_join() + tag + "(" + joined + ")" + index_end();
    }
    return 0;
  }

  int32_t single(const XpathPredicate &test, bool whole)
  {
    if (test.kind == DB_XPATH_GROUP || test.value_type == DB_XPATH_NO_VALUE ||
        (test.value_type == DB_XPATH_STRING && test.op == DB_XPATH_EQ))
      return kNoSqlForm;
    if (test.value_type == DB_XPATH_STRING && whole) {
      sql_.text += " (select vlm_xml_id from " + names_.document_table + " WHERE " +
                   text_search((names_.document_table + ".xml_doc_val").c_str(), test, test.value) +
                   ")";
      return 0;
    }
    const std::string tag = whole ? "" : db_xpath_tag_condition(test, names_, &sql_) + " AND ";
    const std::string value = test.value_type == DB_XPATH_STRING
                                  ? text_search("x.text_tag", test, test.value)
                                  : number_test(test);
    sql_.text += " " + index_join() + tag + value + index_end();
    return 0;
  }

  const XpathSqlNames &names_;
  XpathSql &sql_;
};

} // namespace

std::string db_xpath_add_bind(const XpathSqlNames &names, XpathSql *sql, std::string value)
{
  sql->binds.push_back(std::move(value));
  return ":" + names.bind_prefix + std::to_string(sql->binds.size());
}

std::string db_xpath_tag_condition(const XpathPredicate &test, const XpathSqlNames &names,
                                   XpathSql *sql)
{
  if (test.alias_test)
    return "t.tag_alias = " + test.name;
  std::string tag = test.path;
  if (!test.name.empty() && test.name != ".")
    tag += (test.attribute ? "/@" : "/") + test.name;
  if (tag.empty() || tag[0] != '/')
    tag.insert(0, "/");
  const size_t skip = tag.find("//");
  if (skip == std::string::npos)
    return "t.tag_name = " + db_xpath_add_bind(names, sql, tag);
  const std::string head = tag.substr(0, skip), tail = tag.substr(skip + 2);
  const std::string exact = db_xpath_add_bind(names, sql, head + "/" + tail);
  const std::string pattern =
      db_xpath_add_bind(names, sql, like_literal(head) + "/%/" + like_literal(tail));
  return "(t.tag_name = " + exact + " OR t.tag_name LIKE " + pattern + " ESCAPE '\\')";
}

int32_t db_xpath_condition_sql(const XpathExpression &root, const XpathSqlNames &names,
                               XpathSql *sql)
{
  XpathSql built;
  built.text = " " + names.id_column + " IN ";
  if (int32_t status = SqlWriter(names, built).expressions(&root); status != 0)
    return status;
  if (built.text.size() >= DB_XPATH_SQL_SLOT)
    return kNoSqlForm;
  *sql = std::move(built);
  return 0;
}
