// Names of the system tables, all of the owner VLM.
#include <cstdio>

#include "core/names/object_names.h"

namespace
{

void system_table(const char *table, char *name)
{
  std::snprintf(name, DB_QUALIFIED_NAME_SIZE, "%s.%s", DB_SYSTEM_OWNER, table);
}

} // namespace

void db_make_layer_table_name(char *name)
{
  system_table("LAYERS", name);
}
void db_make_geocol_table_name(char *name)
{
  system_table("GEOMETRY_COLUMNS", name);
}
void db_make_vlmmetadata_table_name(char *name)
{
  system_table("METADATA", name);
}
void db_make_vlmlocators_table_name(char *name)
{
  system_table("LOCATORS", name);
}
void db_make_rascol_table_name(char *name)
{
  system_table("RASTER_COLUMNS", name);
}
void db_make_srid_table_name(char *name)
{
  system_table("spatial_references", name);
}
void db_make_registration_table_name(char *name)
{
  system_table("table_registry", name);
}
void db_make_svr_config_table_name(char *name)
{
  system_table("server_config", name);
}
void db_make_release_table_name(char *name)
{
  system_table("VERSION", name);
}
void db_make_logfile_pool_table_name(DB_INSTANCE *, char *name)
{
  system_table("VLM_logfile_pool", name);
}
void db_make_process_info_table_name(DB_INSTANCE *, char *name)
{
  system_table("process_information", name);
}
void db_make_xmltags_table_name(DB_INSTANCE *, char *name)
{
  system_table("vlm_xml_tags", name);
}
void db_make_xmlindextags_table_name(DB_INSTANCE *, char *name)
{
  system_table("vlm_xml_index_tags", name);
}
void db_make_xmlindexes_table_name(DB_INSTANCE *, char *name)
{
  system_table("vlm_xml_indexes", name);
}
void db_make_xmlcolumns_table_name(DB_INSTANCE *, char *name)
{
  system_table("vlm_xml_columns", name);
}

void db_make_logpool_table_name(DB_INSTANCE *instance, int32_t pool, char *name)
{
  if (instance) {
    std::snprintf(name, DB_QUALIFIED_NAME_SIZE, "%s.VLM_logpool_%d", DB_SYSTEM_OWNER, pool);
  } else {
    std::snprintf(name, DB_QUALIFIED_NAME_SIZE, "VLM_logpool_%d", pool);
  }
}
