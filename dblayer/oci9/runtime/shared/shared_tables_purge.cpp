// Rows of connections that are gone: the start-up purge, the purge of
// stale connections and the clean-up at disconnect.
#include "core/package_call.h"
#include "runtime/shared/shared_tables.h"

namespace
{

constexpr const char *kStartUpPurge =
    "DECLARE    pipe_result  INTEGER;    start_token  VARCHAR2(64); BEGIN /* Velmor plsql */    "
    "pipe_result := DBMS_PIPE.RECEIVE_MESSAGE ('Velmor_StartUpPipe',0);    IF pipe_result = 0 "
    "THEN       DBMS_PIPE.UNPACK_MESSAGE (start_token);       vlm.pinfo_util.cleanup "
    "(start_token);    END IF;    :sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION     WHEN OTHERS "
    "THEN        DBMS_PIPE.RESET_BUFFER;        :sql_code := SQLCODE;        :error_string := "
    "SQLERRM;  END; ";

constexpr const char *kStaleConnectionPurge =
    "DECLARE CURSOR pinfo_entry_cursor IS SELECT p.vlm_id FROM   vlm.process_information p; "
    "lock_name    VARCHAR(30); lock_handle  VARCHAR(128); lock_status  INTEGER; BEGIN /* Velmor "
    "plsql */ FOR pinfo_entry IN pinfo_entry_cursor LOOP lock_name := "
    "vlm.pinfo_util.C_connection_lock_prefix || TO_CHAR (pinfo_entry.vlm_id); "
    "DBMS_LOCK.ALLOCATE_UNIQUE (lock_name,lock_handle); lock_status := DBMS_LOCK.REQUEST "
    "(lock_handle, DBMS_LOCK.X_MODE, 0, TRUE); IF lock_status = 0 OR lock_status = 4 THEN "
    "vlm.pinfo_util.logoff (pinfo_entry.vlm_id, vlm.pinfo_util.C_is_direct_connection); END IF; "
    "END LOOP; :sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION     WHEN OTHERS THEN        "
    ":sql_code := SQLCODE;        :error_string := SQLERRM;  END; ";

constexpr const char *kDisconnectCleanup =
    "DECLARE    CURSOR pinfo_cleanup_cursor IS      SELECT p.vlm_id,p.direct_connect      FROM   "
    "vlm.process_information p      WHERE  p.owner = USER;    lock_name     VARCHAR2(30);    "
    "lock_handle   VARCHAR2(128);    lock_status   INTEGER;  BEGIN /* Velmor plsql */    FOR "
    "cleanup_info IN pinfo_cleanup_cursor LOOP       IF cleanup_info.vlm_id = "
    "vlm.pinfo_util.get_current_vlm_id THEN          IF cleanup_info.direct_connect =             "
    "vlm.pinfo_util.C_is_direct_connection THEN             vlm.pinfo_util.delete_pinfo "
    "(cleanup_info.vlm_id);          END IF;       ELSE          lock_name := "
    "vlm.pinfo_util.C_connection_lock_prefix ||                       TO_CHAR "
    "(cleanup_info.vlm_id);          DBMS_LOCK.ALLOCATE_UNIQUE (lock_name,lock_handle);          "
    "lock_status := DBMS_LOCK.REQUEST (lock_handle,                                            "
    "DBMS_LOCK.X_MODE,                                            0,                             "
    "               TRUE);          IF lock_status = 0 OR lock_status = 4 THEN             "
    "vlm.pinfo_util.logoff (cleanup_info.vlm_id,                                   "
    "cleanup_info.direct_connect);          END IF;       END IF;     END LOOP;     :sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION      WHEN OTHERS THEN       :sql_code := SQLCODE;       "
    ":error_string := SQLERRM; END;";

} // namespace

int32_t DBS_lock_and_process_tables_purge(DB_INSTANCE *instance)
{
  return db_package_call(instance, kStartUpPurge, nullptr, 0,
                         "Error PL/SQL block to clean up hanging entries ");
}

int32_t DBS_shared_tables_purge_unused(DB_INSTANCE *instance)
{
  return db_package_call(instance, kStaleConnectionPurge, nullptr, 0,
                         "Error in PL/SQL block to clean up leftover entries.");
}

int32_t DBS_cleanup_for_disconnect(DB_INSTANCE *instance)
{
  return db_package_call(instance, kDisconnectCleanup, nullptr, 0,
                         "Error in PL/SQL block to clean up on disconnect.");
}
