// The XML index tags table rebuilt in the current layout under a
// temporary name, filled from the two older tables, and put in their place.
#include "xml/xml_tags_migration.h"

#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"

namespace
{

constexpr const char *kIndexClause =
    " INITRANS 5 STORAGE (FREELISTS 4 INITIAL 128K             NEXT 128K MINEXTENTS 1 MAXEXTENTS "
    "200)";
constexpr const char *kTableClause =
    " INITRANS 4 STORAGE (FREELISTS 4 INITIAL 1M             NEXT 128K MINEXTENTS 1 MAXEXTENTS "
    "200)";
constexpr int32_t kNameUsed = 955;
constexpr int32_t kDescriptionSize = 64;

int32_t run(DB_INSTANCE *instance, const std::string &sql)
{
  return db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_RESET);
}

// The name without its owner.
const char *bare(const char *qualified)
{
  const char *dot = std::strrchr(qualified, '.');
  return dot ? dot + 1 : qualified;
}

} // namespace

std::string db_fill_sql_format(const char *format, std::initializer_list<std::string> arguments)
{
  std::string out;
  auto next = arguments.begin();
  for (const char *p = format; *p; ++p) {
    if (p[0] == '%' && p[1] == '%') {
      out += '%';
      ++p;
    } else if (p[0] == '%' && (p[1] == 's' || p[1] == 'd')) {
      if (next != arguments.end())
        out += *next++;
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

int32_t db_migrate_xml_tags(DB_INSTANCE *instance, const char *create_format,
                            const char *index_clause, const char *table_clause)
{
  VLS_ERROR_LOG *log = instance->log;
  char tags[DB_QUALIFIED_NAME_SIZE];
  char old_tags[DB_QUALIFIED_NAME_SIZE];
  char indexes[DB_QUALIFIED_NAME_SIZE];
  db_make_xmlindextags_table_name(instance, tags);
  db_make_xmltags_table_name(instance, old_tags);
  db_make_xmlindexes_table_name(instance, indexes);
  const std::string temporary = std::string(tags) + "_temp";

  if (run(instance, std::string("ALTER TABLE ") + tags +
                        " RENAME CONSTRAINT xml_indextags_pk TO xml_indextags_pk2") != 0)
    VLS_print_vlmerr(log, 1, "db_migrate_xml_tags: warning, failed to rename pk on %s.\n", tags);
  if (run(instance, "ALTER INDEX xml_indextags_pk RENAME TO xml_indextags_pk2") != 0)
    VLS_print_vlmerr(log, 1, "db_migrate_xml_tags: warning, failed to rename pk on %s.\n", tags);
  if (run(instance, std::string("ALTER TABLE ") + tags + " DROP CONSTRAINT xml_indextags_fk1") != 0)
    VLS_print_vlmerr(log, 1, "db_migrate_xml_tags: warning, failed to drop fk on %s.\n", tags);

  const std::string create =
      db_fill_sql_format(create_format, {temporary, std::to_string(kDescriptionSize),
                                         index_clause ? index_clause : kIndexClause, indexes,
                                         table_clause ? table_clause : kTableClause});
  if (int32_t status = run(instance, create); status == kNameUsed) {
    if (status = run(instance, "TRUNCATE TABLE " + temporary); status != 0) {
      VLS_print_vlmerr(log, 1, "db_migrate_xml_tags: failed to truncate %s.\n", temporary.c_str());
      return status;
    }
  } else if (status != 0) {
    VLS_print_vlmerr(log, 1, "db_migrate_xml_tags: failed to create %s with SQL '%s'.\n",
                     temporary.c_str(), create.c_str());
    return status;
  }
  if (int32_t status =
          run(instance, "INSERT INTO " + temporary +
                            " (index_id, tag_id,tag_name, data_type, tag_alias, "
                            "description,    is_excluded) SELECT I.index_id,T.tag_id, "
                            "T.tag_name, T.data_type, T.tag_alias,    T.description, "
                            "I.is_excluded FROM " +
                            tags + " I," + old_tags + " T    WHERE I.tag_id = T.tag_id");
      status != 0) {
    return status;
  }
  if (int32_t status = run(instance, std::string("DROP TABLE ") + tags); status != 0) {
    VLS_print_vlmerr(log, 1, "db_migrate_xml_tags: Failed to drop table %s.\n", tags);
    return status;
  }
  if (run(instance, std::string("DROP TABLE ") + old_tags) != 0)
    VLS_print_vlmerr(log, 1, "db_migrate_xml_tags: Failed to drop table %s.\n", old_tags);
  if (int32_t status =
          run(instance, std::string("RENAME ") + bare(temporary.c_str()) + " TO " + bare(tags));
      status != 0) {
    VLS_print_vlmerr(log, 1, "db_migrate_xml_tags: Failed to rename table %s.\n",
                     temporary.c_str());
    return status;
  }
  return 0;
}
