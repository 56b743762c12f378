/* Set-up of the administrator's schema: the system tables and the server
 * packages. The operations run on an instance opened as the administrator
 * (DB_instance_open_as_dba); the storage clauses of created tables come
 * from the record of the keyword DATA_DICTIONARY (NULL: built-in clauses).
 * The existence tests answer 0 when the object is present and usable,
 * -37 when it is missing. */
#ifndef VLM_DBSETUP_H
#define VLM_DBSETUP_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_error.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct DB_SYSTAB_CONFIG DB_SYSTAB_CONFIG;

#define DB_DBTUNE_ROW_NAME_SIZE   32
#define DB_DBTUNE_ROW_CONFIG_SIZE 2048

/* The DBTUNE row whose insert failed. keyword and parameter_name are cut to
 * 32 characters (no terminator when they fill the field); config_string to
 * 2047, always terminated. */
typedef struct DB_DBTUNE_ROW {
  char keyword[DB_DBTUNE_ROW_NAME_SIZE];
  char parameter_name[DB_DBTUNE_ROW_NAME_SIZE];
  char config_string[DB_DBTUNE_ROW_CONFIG_SIZE];
} DB_DBTUNE_ROW;

/* Creates every missing system table in order, after checking that the
 * release of the tables is one of 9.x (-88 otherwise, touching nothing),
 * then the id sequences and shared tables; the progress lines go to the
 * instance's error log. 0 when everything exists or was made. */
VL_ERROR_CODE DB_instance_system_tables_create(DB_INSTANCE *instance,
                                               const DB_SYSTAB_CONFIG *config);
/* 0 when the system tables are in place (the states table's constraint). */
VL_ERROR_CODE DB_instance_system_tables_exists(DB_INSTANCE *instance);

/* Locators: the table VLM.LOCATORS with its grant; the test moves the rows
 * of an older VLM.VLMLOCATORS table into a new locators table and drops it
 * (-37 when neither exists). */
VL_ERROR_CODE DB_instance_vlmlocators_table_create(DB_INSTANCE *instance,
                                                   const DB_SYSTAB_CONFIG *config);
VL_ERROR_CODE DB_instance_vlmlocators_table_exists(DB_INSTANCE *instance);

/* The XML catalogue: the tables of XML indexes, index tags and XML columns
 * with their id sequences and grants; tables that exist are kept (a tags
 * table of the older layout is migrated, a columns table without xflags
 * gets it). The test answers -37 when a table is missing or the tags table
 * has the older layout. */
VL_ERROR_CODE DB_instance_xml_tables_create(DB_INSTANCE *instance, const DB_SYSTAB_CONFIG *config);
VL_ERROR_CODE DB_instance_xmltags_table_exists(DB_INSTANCE *instance);

/* The keyword table VLM.DBTUNE: created with its grant to PUBLIC (the file
 * name is not used); tested by its keyword column (0, -37, -38, -25, -51). */
VL_ERROR_CODE DB_instance_dbtune_table_create(DB_INSTANCE *instance, const char *file_name,
                                              const DB_SYSTAB_CONFIG *config);
VL_ERROR_CODE DB_instance_dbtune_table_exists(DB_INSTANCE *instance);
/* The storage keyword file is a plain name in <home>/etc, where home is
 * the one DB_instance_set_keyword_file_home gave, else $VLMHOME (-287 for
 * any other name, nothing opened).
 * Import: empties VLM.DBTUNE through vlm.dbtune_util.truncate_dbtune and
 * loads the file, both in one transaction that a failed load rolls back;
 * without the table, creates it and loads the file or, without the file,
 * the built-in rows. 0 or the failure, `failed_row` naming a row that
 * could not be inserted or a value longer than its field (-41, nothing
 * cut); a package status (-25 for a user other than VLM).
 * Export: writes the table into the file (see db_copy_dbtune_TableToFile):
 * 0, -287, -156 for a file that cannot be written or is one of the
 * server's own, -41 for a value the file cannot hold, -79, -51.
 * Load: the file into the emptied or new table (file_required 0: a missing
 * file loads the built-in rows and still answers -287). */
VL_ERROR_CODE DB_instance_import_dbtune(DB_INSTANCE *instance, const char *file_name,
                                        DB_DBTUNE_ROW *failed_row);
/* The home folder whose etc holds the storage keyword files of this
 * instance, in place of $VLMHOME (nothing else reads it); NULL or "" goes
 * back to $VLMHOME. 0; -66 for a path of 4096 bytes or more (nothing
 * changed). */
VL_ERROR_CODE DB_instance_set_keyword_file_home(DB_INSTANCE *instance, const char *home);
VL_ERROR_CODE DB_instance_export_dbtune(DB_INSTANCE *instance, const char *file_name);
VL_ERROR_CODE DB_instance_load_dbtune_table(DB_INSTANCE *instance, const char *file_name,
                                            DB_DBTUNE_ROW *failed_row, int32_t file_required);
/* Brings an older DBTUNE table to the current parameter names (each older
 * index row replaced by the current names its keyword lacks) and adds the
 * built-in rows the built-in keywords lack; each pass commits. 0 or the
 * first failure, rolled back, `failed_row` naming a row not inserted. */
VL_ERROR_CODE DB_dbtune_table_migrate(DB_INSTANCE *instance, DB_DBTUNE_ROW *failed_row);

/* The column registry: created with its grant and filled from the tables
 * already registered, dropped again when that fails.
 * The release 9.0 migration rewrites the flags of shape columns (not
 * committed): 0; -51 for a layer of no known storage kind. */
VL_ERROR_CODE DB_instance_column_registry_table_exists(DB_INSTANCE *instance);
VL_ERROR_CODE DB_instance_column_registry_table_create(DB_INSTANCE *instance,
                                                       const DB_SYSTAB_CONFIG *config);
VL_ERROR_CODE DB_instance_column_regsitry_migrate90(DB_INSTANCE *instance);

/* The server configuration table VLM.SERVER_CONFIG, empty, with its grant;
 * tested by its prop_name column. */
VL_ERROR_CODE DB_instance_svr_config_table_exists(DB_INSTANCE *instance);
VL_ERROR_CODE DB_instance_svr_config_tables_create(DB_INSTANCE *instance,
                                                   const DB_SYSTAB_CONFIG *config);

/* The pool catalogue VLM.VLM_logfile_pool: made (the log-file settings of
 * the server configuration reset to 0 first, SELECT granted to PUBLIC) or
 * found; then the pool is brought to pool_size tables and that status is
 * returned. The check answers -37 without the catalogue. */
VL_ERROR_CODE DB_instance_logfile_pool_tables_create(DB_INSTANCE *instance,
                                                     const DB_SYSTAB_CONFIG *config,
                                                     int32_t pool_size);
VL_ERROR_CODE DB_instance_logfile_pool_tables_exist(DB_INSTANCE *instance, int32_t pool_size);

/* Upgrades kept for the set-up tools: metadata object names widened to
 * 160 (the result is not looked at); the others have nothing to do. All
 * answer 0. */
VL_ERROR_CODE DB_instance_metadata_table_upgrade(DB_INSTANCE *instance);
VL_ERROR_CODE DB_instance_layers_table_upgrade(DB_INSTANCE *instance);
VL_ERROR_CODE DB_instance_raster_tables_upgrade(DB_INSTANCE *instance);
VL_ERROR_CODE DB_instance_rascol_constraint_upgrade(DB_INSTANCE *instance);
VL_ERROR_CODE DB_instance_modified_table_grant(DB_INSTANCE *instance);

/* The sixteen server packages of VLM. The check tests the administrator's
 * direct EXECUTE on DBMS_LOCK and DBMS_PIPE (-25 with a line naming the
 * package) and reads every package's release: 0 when all are current; 1
 * when one is older or missing, marking every later package for
 * recompilation. The installation, run after a check in the same process,
 * loads the older packages from $VLMHOME/lib/<name>.sps and .spb (a
 * failed load drops the package again: -79 file, -12, -51), grants EXECUTE
 * to PUBLIC and recompiles the marked ones; -88 when a loaded package has
 * another release; -79 without VLMHOME. */
VL_ERROR_CODE DB_instance_stored_procedures_exists(DB_INSTANCE *instance);
VL_ERROR_CODE DB_instance_stored_procedures_create(DB_INSTANCE *instance);
/* No server functions besides the packages: 0. */
VL_ERROR_CODE DB_instance_functions_exists(DB_INSTANCE *instance);
VL_ERROR_CODE DB_instance_functions_create(DB_INSTANCE *instance);

#ifdef __cplusplus
}
#endif

#endif
