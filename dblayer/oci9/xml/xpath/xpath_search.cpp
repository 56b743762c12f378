#include "xml/xpath/xpath_search.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/stream/stream.h"
#include "vlm_dblog.h"
#include "xml/xpath/xpath_logfiles.h"
#include "xml/xpath/xpath_parser.h"

namespace
{

XpathSqlNames names_of(DB_INSTANCE *instance, const XpathSearchTarget &target)
{
  char name[DB_QUALIFIED_NAME_SIZE];
  XpathSqlNames names;
  db_make_xmlidx_table_name(target.column_id, target.registration->owner, name);
  names.index_table = name;
  db_make_xmlindextags_table_name(instance, name);
  names.tags_table = name;
  db_make_xmldoc_table_name(target.column_id, target.registration->owner, name);
  names.document_table = name;
  names.id_column = target.id_column;
  names.index_id = target.index_id;
  names.bind_prefix = target.bind_prefix;
  return names;
}

// The expression in the worker's code page when the connection converts.
std::string native_text(const DB_INSTANCE *instance, const char *expression)
{
  const CODEPAGE *codepage = instance->init.codepage;
  if (!codepage || !codepage->convert)
    return expression;
  std::vector<char> text(expression, expression + std::strlen(expression) + 1);
  CODEPAGE_tonative(text.data(), static_cast<int32_t>(text.size()), codepage);
  return text.data();
}

} // namespace

int32_t db_generate_xpath_search(DB_STREAM *stream, const XpathSearchTarget &target,
                                 const char *expression, XpathSearch *search)
{
  if (!stream || !target.registration || !target.id_column || !target.bind_prefix || !search)
    return -65;
  DB_INSTANCE *instance = stream->instance;
  *search = XpathSearch{};
  if (!expression)
    return -65;
  const std::string text = native_text(instance, expression);
  XpathParse parse;
  const CODEPAGE *codepage = instance->init.codepage;
  parse.codepage = codepage ? (codepage->convert ? &codepage->native : &codepage->client) : nullptr;
  parse.log = instance->log;
  if (int32_t status = db_xpath_parse(parse, text.c_str()); status != 0) {
    db_stream_set_xerr(stream, parse.error);
    return status;
  }
  if (!parse.root) {
    VL_ERROR empty{};
    empty.vlm_error = DB_XPATH_SYNTAX;
    db_stream_set_xerr(stream, empty);
    return DB_XPATH_SYNTAX;
  }
  const XpathSqlNames names = names_of(instance, target);
  if (parse.whole_document || !std::getenv("USEXPATHLOGFILE")) {
    if (db_xpath_condition_sql(*parse.root, names, &search->sql) == 0)
      return 0;
    search->sql = XpathSql{};
  }
  std::string logfile;
  int32_t status =
      db_xpath_search_logfile(instance, target.registration, names, *parse.root, &logfile);
  VL_LOGINFO record{};
  if (status == 0)
    status = DB_log_get_by_name(instance, logfile.c_str(), &record);
  if (status != 0) {
    db_copy_dberrno_to_stream(instance, stream);
    if (!logfile.empty())
      DB_log_delete(instance, logfile.c_str());
    return status;
  }
  std::snprintf(search->logfile_name, sizeof search->logfile_name, "%s", record.logfile_name);
  search->logfile_id = record.logfile_id;
  return 0;
}
