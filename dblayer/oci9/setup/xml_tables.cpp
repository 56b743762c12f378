// The XML catalogue: the tables of XML indexes, their tags and XML
// columns, with their id sequences; older layouts brought up to date.
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/systables/existence_probes.h"
#include "core/systables/systab_builtin.h"
#include "vlm_dbsequence.h"
#include "vlm_dbsetup.h"
#include "vlm_dbtables.h"
#include "xml/xml_tags_migration.h"

namespace
{

constexpr int32_t kNameUsed = 955;
constexpr int32_t kIndexedAlready = 1408;
constexpr uint32_t kMaximumId = 2147483647u;

constexpr const char *kTagsCreate =
    "CREATE TABLE %s   (index_id     INTEGER NOT NULL,   tag_id       INTEGER NOT NULL,   "
    "tag_name     NVARCHAR2 (1024) NOT NULL,   data_type   INTEGER NOT NULL,   tag_alias   "
    "INTEGER,   description VARCHAR(%d) NULL,   is_excluded  INTEGER NOT NULL,   CONSTRAINT "
    "xml_indextags_pk PRIMARY KEY    (index_id,tag_id) USING INDEX %s ,CONSTRAINT "
    "xml_indextags_fk1 FOREIGN KEY (index_id) REFERENCES %s (index_id) ON DELETE CASCADE) %s";
constexpr const char *kTagsKeyIndex =
    "INITRANS 5 STORAGE (FREELISTS 4 INITIAL 128K NEXT 128K MINEXTENTS 1 MAXEXTENTS 200)";
constexpr const char *kTagsTable =
    "INITRANS 4 STORAGE (FREELISTS 4 INITIAL 1M NEXT 128K MINEXTENTS 1 MAXEXTENTS 200)";
constexpr const char *kTagsIndex =
    "INITRANS 4 STORAGE (FREELISTS 4 INITIAL 2M NEXT 1M MINEXTENTS 1 MAXEXTENTS 200)";

struct XmlNames {
  char indexes[DB_QUALIFIED_NAME_SIZE];
  char tags[DB_QUALIFIED_NAME_SIZE];
  char columns[DB_QUALIFIED_NAME_SIZE];
  char registry[DB_QUALIFIED_NAME_SIZE];

  explicit XmlNames(DB_INSTANCE *instance)
  {
    db_make_xmlindexes_table_name(instance, indexes);
    db_make_xmlindextags_table_name(instance, tags);
    db_make_xmlcolumns_table_name(instance, columns);
    db_make_registration_table_name(registry);
  }
};

int32_t create_failed(DB_INSTANCE *instance, const char *table, int32_t ora)
{
  VLS_print_vlmerr(instance->log, 0,
                   "DB_instance_xml_tables_create() \nCreating %s table, OCI execute Error(%d).\n",
                   table, ora);
  return -51;
}

// A new id sequence of the catalogue; one that exists counts as made.
int32_t create_sequence(DB_INSTANCE *instance, const char *name)
{
  const int32_t status =
      DBS_sequence_create(instance, name, 1, 1, kMaximumId, 0, DBS_SEQUENCE_NO_CACHE);
  return status == -401 ? 0 : status;
}

int32_t grant_public(DB_INSTANCE *instance, const char *table)
{
  return DB_table_grant_access(instance, table, 2, 0, "PUBLIC");
}

// An index of the tags table; one made by an earlier run counts as made.
int32_t create_tags_index(DB_INSTANCE *instance, const std::string &sql)
{
  const int32_t ora = db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_RESET);
  if (ora == 0 || ora == kNameUsed || ora == kIndexedAlready)
    return 0;
  VLS_print_vlmerr(instance->log, 0, "SQL Stmt: <%s>\n", sql.c_str());
  return -51;
}

int32_t add_xflags(DB_INSTANCE *instance)
{
  return db_execute_ddlsql(instance, "ALTER TABLE VLM.VLM_XML_COLUMNS ADD xflags INTEGER DEFAULT 0",
                           1, DB_EXEC_RESET);
}

int32_t create_indexes_table(DB_INSTANCE *instance, const DB_SYSTAB_CONFIG *config,
                             const XmlNames &names)
{
  const char *index = db_systab_clause_or(config, DB_SYSTAB_B_INDEX_USER, DB_SYSTAB_BUILTIN_INDEX);
  const std::string create =
      std::string("CREATE TABLE ") + names.indexes +
      " (index_id INTEGER NOT NULL, index_name VARCHAR (32) NOT NULL, owner VARCHAR (32) NOT "
      "NULL, index_type INTEGER NOT NULL, description VARCHAR (64), CONSTRAINT xml_indexes_pk "
      "PRIMARY KEY (index_id) USING INDEX " +
      index + ", CONSTRAINT xml_indexes_uk UNIQUE (owner, index_name) USING INDEX " + index + ") " +
      db_systab_clause_or(config, DB_SYSTAB_B_STORAGE, DB_SYSTAB_BUILTIN_TABLE);
  const int32_t ora = db_execute_ddlsql(instance, create.c_str(), 0, DB_EXEC_RESET);
  if (ora == 0) {
    if (int32_t status = create_sequence(instance, "VLM.XML_INDEX_ID_GENERATOR"); status != 0)
      return status;
  } else if (ora != kNameUsed) {
    return create_failed(instance, names.indexes, ora);
  }
  return grant_public(instance, names.indexes);
}

int32_t create_tags_table(DB_INSTANCE *instance, const DB_SYSTAB_CONFIG *config,
                          const XmlNames &names)
{
  const std::string create = db_fill_sql_format(
      kTagsCreate,
      {names.tags, "64", db_systab_clause_or(config, DB_SYSTAB_XML_INDEX_TAGS_INDEX, kTagsKeyIndex),
       names.indexes, db_systab_clause_or(config, DB_SYSTAB_XML_INDEX_TAGS_TABLE, kTagsTable)});
  const int32_t ora = db_execute_ddlsql(instance, create.c_str(), 0, DB_EXEC_RESET);
  if (ora == kNameUsed) {
    int32_t status = S_instance_object_exists(instance, "tag_name", names.tags);
    if (status == -38)
      status = db_migrate_xml_tags(instance, kTagsCreate,
                                   db_systab_clause(config, DB_SYSTAB_XML_INDEX_TAGS_INDEX),
                                   db_systab_clause(config, DB_SYSTAB_XML_INDEX_TAGS_TABLE));
    if (status != 0)
      return create_failed(instance, names.tags, status);
  } else if (ora == 0) {
    if (int32_t status = create_sequence(instance, "VLM.XML_TAG_ID_GENERATOR"); status != 0)
      return status;
  } else {
    return create_failed(instance, names.tags, ora);
  }
  const bool found = db_systab_found(config);
  const std::string tag_index =
      found ? config->clauses[DB_SYSTAB_XML_INDEX_TAGS_INDEX] : kTagsIndex;
  if (int32_t status =
          create_tags_index(instance, std::string("CREATE INDEX xml_indextags_ix1 on ") +
                                          names.tags + " (tag_name) " + tag_index);
      status != 0) {
    return status;
  }
  if (int32_t status = create_tags_index(
          instance, std::string("CREATE INDEX xml_indextags_ix2 on ") + names.tags +
                        " (tag_alias)" + (found ? "" : std::string(" ") + kTagsIndex));
      status != 0) {
    return status;
  }
  return grant_public(instance, names.tags);
}

int32_t create_columns_table(DB_INSTANCE *instance, const DB_SYSTAB_CONFIG *config,
                             const XmlNames &names)
{
  const char *index = db_systab_clause_or(config, DB_SYSTAB_B_INDEX_USER, DB_SYSTAB_BUILTIN_INDEX);
  const std::string create =
      std::string("CREATE TABLE ") + names.columns +
      " (column_id INTEGER NOT NULL, registration_id INTEGER NOT NULL, column_name VARCHAR (32) "
      "NOT NULL, index_id INTEGER NULL, minimum_id INTEGER NULL, config_keyword VARCHAR (32) "
      "NULL, xflags INTEGER DEFAULT 0, CONSTRAINT xml_columns_pk PRIMARY KEY (column_id) USING "
      "INDEX " +
      index + ", CONSTRAINT xml_columns_fk1 FOREIGN KEY (registration_id) REFERENCES " +
      names.registry +
      " (registration_id), CONSTRAINT xml_columns_uk UNIQUE (registration_id, column_name)     "
      "      USING INDEX " +
      index + ") " + db_systab_clause_or(config, DB_SYSTAB_B_STORAGE, DB_SYSTAB_BUILTIN_TABLE);
  const int32_t ora = db_execute_ddlsql(instance, create.c_str(), 0, DB_EXEC_RESET);
  if (ora == kNameUsed) {
    int32_t status = S_instance_object_exists(instance, "xflags", names.columns);
    if (status == -38)
      status = add_xflags(instance);
    if (status != 0)
      return status;
  } else if (ora == 0) {
    if (int32_t status = create_sequence(instance, "VLM.XML_COLUMN_ID_GENERATOR"); status != 0)
      return status;
  } else {
    return create_failed(instance, names.columns, ora);
  }
  return grant_public(instance, names.columns);
}

} // namespace

VL_ERROR_CODE DB_instance_xml_tables_create(DB_INSTANCE *instance, const DB_SYSTAB_CONFIG *config)
{
  const XmlNames names(instance);
  if (int32_t status = create_indexes_table(instance, config, names); status != 0)
    return status;
  if (int32_t status = create_tags_table(instance, config, names); status != 0)
    return status;
  return create_columns_table(instance, config, names);
}

VL_ERROR_CODE DB_instance_xmltags_table_exists(DB_INSTANCE *instance)
{
  const XmlNames names(instance);
  int32_t status = S_instance_column_exists(instance, "tag_name", names.tags);
  if (status == -38)
    return -37;
  if (status == 0)
    status = S_instance_column_exists(instance, "index_id", names.indexes);
  if (status != 0)
    return status;
  status = S_instance_column_exists(instance, "xflags", names.columns);
  return status == -38 ? add_xflags(instance) : status;
}
