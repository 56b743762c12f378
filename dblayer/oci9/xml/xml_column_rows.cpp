#include "xml/xml_column_rows.h"

#include <cstdio>

#include "vlm_dbnames.h"
#include "xml/xml_package_call.h"

namespace
{

constexpr const char *kUpdateBlock =
    "DECLARE xml_column_t vlm.xml_util.xml_columns_record_t; BEGIN /* Velmor plsql */ "
    "xml_column_t.column_id         := :column_id; xml_column_t.index_id          := :index_id; "
    "xml_column_t.minimum_id        := :minimum_id; xml_column_t.config_keyword    := "
    ":config_keyword; xml_column_t.xflags            := :xflags; "
    "vlm.xml_util.xml_columns_def_update(xml_column_t); EXCEPTION WHEN OTHERS THEN :sql_code := "
    "SQLCODE; :error_string := SQLERRM; END;";

} // namespace

int32_t S_xml_columns_def_update(DB_INSTANCE *instance, int32_t column_id, int32_t index_id,
                                 int32_t minimum_id, const char *keyword, int32_t flags)
{
  char keyword_value[DB_COLUMN_NAME_SIZE];
  std::snprintf(keyword_value, sizeof keyword_value, "%s", keyword ? keyword : "");
  // An empty keyword is NULL, as Oracle takes '': the row keeps its own.
  int16_t keyword_null = keyword_value[0] != '\0' ? 0 : -1;
  const DB_PACKAGE_BIND binds[] = {db_package_integer(":column_id", &column_id),
                                   db_package_integer(":index_id", &index_id),
                                   db_package_integer(":minimum_id", &minimum_id),
                                   db_package_text(":config_keyword", keyword_value, &keyword_null),
                                   db_package_integer(":xflags", &flags)};
  return db_xml_package_call(instance, kUpdateBlock, binds, 5,
                             "vlm.xml_util.xml_columns_def_update");
}
