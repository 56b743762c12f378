#include "xml/xml_column_rows.h"

#include <cstdio>

#include "vlm_dbnames.h"
#include "vlm_dbsequence.h"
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

constexpr const char *kInsertBlock =
    "DECLARE xml_column_t vlm.xml_util.xml_columns_record_t; BEGIN /* Velmor plsql */ "
    "xml_column_t.column_id         := :column_id; xml_column_t.registration_id   := "
    ":registration_id; xml_column_t.column_name       := :column_name; "
    "xml_column_t.minimum_id        := :minimum_id; xml_column_t.config_keyword    := "
    ":config_keyword; xml_column_t.xflags            := :xflags; "
    "vlm.xml_util.xml_columns_def_insert(xml_column_t); EXCEPTION WHEN OTHERS THEN :sql_code := "
    "SQLCODE; :error_string := SQLERRM; END;";

constexpr const char *kDeleteBlock =
    "DECLARE column_id_t vlm.xml_util.xml_columns_column_id_t; BEGIN /* Velmor plsql */ "
    "column_id_t      := :column_id; vlm.xml_util.xml_columns_def_delete(column_id_t); EXCEPTION "
    "WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := SQLERRM; END;";

// The keyword as a bound text: empty is NULL, as Oracle takes ''.
struct KeywordValue {
  char text[DB_COLUMN_NAME_SIZE];
  int16_t null;
  explicit KeywordValue(const char *keyword)
  {
    std::snprintf(text, sizeof text, "%s", keyword ? keyword : "");
    null = text[0] != '\0' ? 0 : -1;
  }
};

} // namespace

int32_t S_xml_columns_def_insert(DB_INSTANCE *instance, int32_t registration_id,
                                 const char *column_name, int32_t *column_id, int32_t minimum_id,
                                 const char *keyword, int32_t flags)
{
  uint32_t drawn = 0;
  if (int32_t status = DBS_sequence_get_nextval(instance, "VLM.XML_COLUMN_ID_GENERATOR", &drawn);
      status != 0)
    return status;
  *column_id = static_cast<int32_t>(drawn);
  char name[DB_COLUMN_NAME_SIZE];
  std::snprintf(name, sizeof name, "%s", column_name);
  KeywordValue keyword_value(keyword);
  const DB_PACKAGE_BIND binds[] = {
      db_package_integer(":column_id", column_id),
      db_package_integer(":registration_id", &registration_id),
      db_package_text(":column_name", name),
      db_package_integer(":minimum_id", &minimum_id),
      db_package_text(":config_keyword", keyword_value.text, &keyword_value.null),
      db_package_integer(":xflags", &flags)};
  return db_xml_package_call(instance, kInsertBlock, binds, 6,
                             "vlm.xml_util.xml_columns_def_insert");
}

int32_t S_xml_columns_def_delete(DB_INSTANCE *instance, int32_t column_id)
{
  const DB_PACKAGE_BIND binds[] = {db_package_integer(":column_id", &column_id)};
  return db_xml_package_call(instance, kDeleteBlock, binds, 1,
                             "vlm.xml_util.xml_columns_def_delete");
}

int32_t S_xml_columns_def_update(DB_INSTANCE *instance, int32_t column_id, int32_t index_id,
                                 int32_t minimum_id, const char *keyword, int32_t flags)
{
  // A NULL keyword keeps the row's own.
  KeywordValue keyword_value(keyword);
  const DB_PACKAGE_BIND binds[] = {db_package_integer(":column_id", &column_id),
                                   db_package_integer(":index_id", &index_id),
                                   db_package_integer(":minimum_id", &minimum_id),
                                   db_package_text(":config_keyword", keyword_value.text,
                                                   &keyword_value.null),
                                   db_package_integer(":xflags", &flags)};
  return db_xml_package_call(instance, kUpdateBlock, binds, 5,
                             "vlm.xml_util.xml_columns_def_update");
}
