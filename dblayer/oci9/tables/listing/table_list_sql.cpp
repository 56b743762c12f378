#include "tables/listing/table_list_sql.h"

#include <initializer_list>
#include <string_view>

#include "vlm_dbtables.h"

namespace
{

// The system tables of VLM, never listed (VLM.STATE_LOCKS is listable).
constexpr std::string_view kSystemTables[] = {"COLUMN_REGISTRY",
                                              "GEOMETRY_COLUMNS",
                                              "LAYERS",
                                              "LOCATORS",
                                              "METADATA",
                                              "MVTABLES_MODIFIED",
                                              "RASTER_COLUMNS",
                                              "VLM_LOGFILE_DATA",
                                              "SPATIAL_REFERENCES",
                                              "STATE_LINEAGES",
                                              "STATES",
                                              "STATE_ID_GENERATOR",
                                              "TABLE_REGISTRY",
                                              "VERSION",
                                              "VERSIONS",
                                              "DBTUNE",
                                              "LAYER_LOCKS",
                                              "OBJECT_LOCKS",
                                              "PROCESS_INFORMATION",
                                              "VLM_TABLES_MODIFIED",
                                              "TABLE_LOCKS",
                                              "LINEAGES_MODIFIED",
                                              "SERVER_CONFIG",
                                              "VLM_XML_TAGS",
                                              "VLM_XML_INDEX_TAGS",
                                              "VLM_XML_INDEXES",
                                              "VLM_XML_COLUMNS",
                                              "VLM_LOGFILE_POOL"};

// Patterns of the tables that layers, the dictionary and text indexes make.
constexpr std::string_view kGeneratedPatterns[] = {"F%_SQL_IX1_%", "%_IX1_%$",  "%_F%$",
                                                   "%_H%$",        "%_RT$%",    "%_SDOLAYER",
                                                   "%_SDODIM",     "%_SDOGEOM", "%_SDOINDEX"};

std::string quoted_list(std::initializer_list<std::string_view> names)
{
  std::string out;
  for (std::string_view name : names)
    out += (out.empty() ? "'" : ",'") + std::string(name) + "'";
  return out;
}

std::string not_in(const char *column, std::initializer_list<std::string_view> names)
{
  return std::string("AC.") + column + " NOT IN (" + quoted_list(names) + ")";
}

std::string not_like(std::string_view pattern)
{
  return " AND AC.table_name NOT LIKE '" + std::string(pattern) + "'";
}

// The generated names (spatial index tables of Oracle's form too when
// asked) and the system's own names, for every owner.
std::string name_exclusions(bool spatial_index_tables)
{
  std::string out =
      " AND " + not_in("table_name", {"RECONCILED_STATES", "VLM_LOGFILES", "SDO_GEOM_METADATA"});
  for (std::string_view pattern : kGeneratedPatterns)
    out += not_like(pattern);
  if (spatial_index_tables)
    out += not_like("%RT_%$") + not_like("%QT_%$");
  out += not_like("%BIN$%");
  return out + " AND AC.table_name NOT LIKE 'VLM/_%' ESCAPE '/'" + not_like("DR$XMLIX%") +
         " AND AC.table_type <> 'SEQUENCE'";
}

std::string system_tables()
{
  std::string out;
  for (std::string_view table : kSystemTables)
    out += " AND NOT (AC.owner='VLM' AND AC.table_name = '" + std::string(table) + "')";
  return out;
}

std::string all_readable()
{
  return "SELECT AC.owner, AC.table_name     FROM ALL_CATALOG AC     WHERE " +
         not_in("owner", {"MTSSYS", "SYS", "SYSTEM", "PERFSTAT", "DMSYS", "EXFSYS", "WK_TEST",
                          "MDSYS", "ORDSYS", "PUBLIC"}) +
         name_exclusions(true) + " AND " +
         not_in("owner",
                {"AURORA$JIS$UTILITY$", "OSE$HTTP$ADMIN", "QS", "QS_CBADM", "QS_CS", "QS_ES",
                 "QS_OS", "QS_WS", "WMSYS", "XDB", "WKSYS", "OLAPSYS", "RMAN", "ODM", "ODM_MRT"}) +
         " AND " + not_in("owner", {"DBSNMP", "OUTLN", "CTXSYS"}) + system_tables() +
         " ORDER BY AC.owner, AC.table_name";
}

std::string granted(int32_t mask)
{
  struct Privilege {
    int32_t bit;
    std::string_view name;
  };
  constexpr Privilege kOrder[] = {{DB_PRIVILEGE_SELECT, "SELECT"},
                                  {DB_PRIVILEGE_UPDATE, "UPDATE"},
                                  {DB_PRIVILEGE_INSERT, "INSERT"},
                                  {DB_PRIVILEGE_DELETE, "DELETE"}};
  std::string list;
  int32_t count = 0;
  for (const Privilege &p : kOrder) {
    if (mask & p.bit) {
      list += (list.empty() ? "'" : ",'") + std::string(p.name) + "'";
      ++count;
    }
  }
  return "SELECT AC.owner, AC.table_name     FROM ALL_CATALOG AC     WHERE " +
         not_in("owner", {"AURORA$JIS$UTILITY$", "OSE$HTTP$ADMIN", "QS", "QS_CBADM", "QS_CS",
                          "QS_ES", "QS_OS", "QS_WS", "WMSYS", "XDB", "WKSYS", "OLAPSYS", "RMAN",
                          "ODM", "DMSYS", "EXFSYS", "WK_TEST", "ODM_MRT"}) +
         name_exclusions(false) + " AND ((AC.owner = " + DB_TABLE_LIST_USER_BIND + ") OR (" +
         not_in("owner",
                {"SYS", "SYSTEM", "MDSYS", "ORDSYS", "PUBLIC", "DBSNMP", "OUTLN", "CTXSYS"}) +
         system_tables() + " AND " + std::to_string(count) +
         " <= (SELECT COUNT(DISTINCT AT.privilege) FROM ALL_TAB_PRIVS_RECD AT WHERE AT.owner = "
         "AC.owner AND AT.table_name = AC.table_name AND AT.privilege IN (" +
         list + ")))) ORDER BY AC.owner, AC.table_name";
}

} // namespace

std::string db_table_list_sql(int32_t mask)
{
  const int32_t privileges = mask & (DB_PRIVILEGE_SELECT | DB_PRIVILEGE_UPDATE |
                                     DB_PRIVILEGE_INSERT | DB_PRIVILEGE_DELETE);
  if (privileges == 0 || privileges == DB_PRIVILEGE_SELECT)
    return all_readable();
  return granted(privileges);
}
