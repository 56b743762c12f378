// The log-file requests' table of entry points.
#include "main/handlers/log_operations.h"

extern "C" {

const SV_LOG_OPERATIONS SV_log_operations_default = {
    open_logfile,        close_logfile,        log_delete,       log_id_list,
    log_delete_id_list,  sort_logfile,         count_logfile,    log_calculate_envelope,
    set_log_type,        log_combine,          log_copy,         make_log_name,
    log_open_by_loginfo, log_get_by_name,      log_get_by_owner, log_get_by_table,
    log_free_list,       log_get_open_loginfo, log_create,       log_alter,
    log_count_ids,       log_get_id_list,      log_grant_access, log_revoke_access,
};

SV_LOG_OPERATIONS SV_log_operations = SV_log_operations_default;

} // extern "C"
