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

/* The keyword table VLM.DBTUNE: created with its grant to PUBLIC (the file
 * name is not used); tested by its keyword column (0, -37, -38, -25, -51). */
VL_ERROR_CODE DB_instance_dbtune_table_create(DB_INSTANCE *instance, const char *file_name,
                                              const DB_SYSTAB_CONFIG *config);
VL_ERROR_CODE DB_instance_dbtune_table_exists(DB_INSTANCE *instance);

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
