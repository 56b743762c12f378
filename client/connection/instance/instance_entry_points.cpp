// The public instance administration operations, each passing the call to its
// implementation.
#include "vlm_instance_api.h"

extern "C" {

VL_ERROR_CODE VL_instance_status(const char *server, const char *instance,
                                 VL_INSTANCE_STATUS *status)
{
  return VL_instance_status_API(server, instance, status);
}

VL_ERROR_CODE VL_instance_configuration(const char *server, const char *instance,
                                        VL_INSTANCE_CONFIG *configuration)
{
  return VL_instance_configuration_API(server, instance, configuration);
}

VL_ERROR_CODE VL_instance_serverconfig_get_info(const char *server, const char *instance,
                                                VL_SERVERINFO *svr_config)
{
  return VL_instance_serverconfig_get_info_API(server, instance, svr_config);
}

VL_ERROR_CODE VL_instance_get_users(const char *server, const char *instance,
                                    VL_INSTANCE_USER **user_list_addr, int32_t *user_count_addr)
{
  return VL_instance_get_users_API(server, instance, user_list_addr, user_count_addr);
}

VL_ERROR_CODE VL_instance_get_statistics(const char *server, const char *instance,
                                         VL_INSTANCE_STATS **stats_list_addr,
                                         int32_t *stats_count_addr)
{
  return VL_instance_get_statistics_API(server, instance, stats_list_addr, stats_count_addr);
}

VL_ERROR_CODE VL_instance_get_locks(const char *server, const char *instance,
                                    VL_INSTANCE_LOCK **lock_list_addr, int32_t *lock_count_addr)
{
  return VL_instance_get_locks_API(server, instance, lock_list_addr, lock_count_addr);
}

VL_ERROR_CODE VL_instance_get_state_locks(const char *server, const char *instance,
                                          VL_INSTANCE_STATE_LOCK **lock_list_addr,
                                          int32_t *lock_count_addr)
{
  return VL_instance_get_state_locks_API(server, instance, lock_list_addr, lock_count_addr);
}

VL_ERROR_CODE VL_instance_get_table_locks(const char *server, const char *instance,
                                          VL_INSTANCE_TABLE_LOCK **lock_list_addr,
                                          int32_t *lock_count_addr)
{
  return VL_instance_get_table_locks_API(server, instance, lock_list_addr, lock_count_addr);
}

VL_ERROR_CODE VL_instance_get_version_locks(const char *server, const char *instance,
                                            VL_INSTANCE_VERSION_LOCK **lock_list_addr,
                                            int32_t *lock_count_addr)
{
  return VL_instance_get_version_locks_API(server, instance, lock_list_addr, lock_count_addr);
}

VL_ERROR_CODE VL_instance_get_objectlocks(const char *server, const char *instance,
                                          VL_OBJECTLOCKINFO ***lock_list_addr,
                                          int32_t *lock_count_addr)
{
  return VL_instance_get_objectlocks_API(server, instance, lock_list_addr, lock_count_addr);
}

VL_ERROR_CODE VL_instance_get_variables(const char *server, const char *instance, char ***variables,
                                        int32_t *var_count_addr)
{
  return VL_instance_get_variables_API(server, instance, variables, var_count_addr);
}

void VL_instance_free_users(VL_INSTANCE_USER *user_list, int32_t user_count)
{
  VL_instance_free_users_API(user_list, user_count);
}

void VL_instance_free_statistics(VL_INSTANCE_STATS *stats_list, int32_t stats_count)
{
  VL_instance_free_statistics_API(stats_list, stats_count);
}

void VL_instance_free_locks(VL_INSTANCE_LOCK *lock_list, int32_t lock_count)
{
  VL_instance_free_locks_API(lock_list, lock_count);
}

void VL_instance_free_state_locks(VL_INSTANCE_STATE_LOCK *lock_list, int32_t lock_count)
{
  VL_instance_free_state_locks_API(lock_list, lock_count);
}

void VL_instance_free_table_locks(VL_INSTANCE_TABLE_LOCK *lock_list, int32_t lock_count)
{
  VL_instance_free_table_locks_API(lock_list, lock_count);
}

void VL_instance_free_version_locks(VL_INSTANCE_VERSION_LOCK *lock_list, int32_t lock_count)
{
  VL_instance_free_version_locks_API(lock_list, lock_count);
}

void VL_instance_free_variables(char **variables, int32_t var_count)
{
  VL_instance_free_variables_API(variables, var_count);
}

VL_ERROR_CODE VL_instance_control(const char *server, const char *instance, const char *password,
                                  int32_t option, int32_t pid)
{
  return VL_instance_control_API(server, instance, password, option, pid);
}

VL_ERROR_CODE VL_instance_start(const char *vlmhome, const char *password)
{
  return VL_instance_start_API(vlmhome, password);
}

VL_ERROR_CODE VL_connection_get_instance_layerlocks(VL_CONNECTION *connection,
                                                    VL_INSTANCE_LOCK **lock_list_addr,
                                                    int32_t *lock_count_addr)
{
  return VL_connection_get_instance_layerlocks_API(connection, lock_list_addr, lock_count_addr);
}

VL_ERROR_CODE VL_connection_get_instance_objectlocks(VL_CONNECTION *connection,
                                                     VL_OBJECTLOCKINFO ***lock_list_addr,
                                                     int32_t *lock_count_addr)
{
  return VL_connection_get_instance_objectlocks_API(connection, lock_list_addr, lock_count_addr);
}

VL_ERROR_CODE VL_connection_get_instance_statelocks(VL_CONNECTION *connection,
                                                    VL_INSTANCE_STATE_LOCK **lock_list_addr,
                                                    int32_t *lock_count_addr)
{
  return VL_connection_get_instance_statelocks_API(connection, lock_list_addr, lock_count_addr);
}

VL_ERROR_CODE VL_connection_get_instance_tablelocks(VL_CONNECTION *connection,
                                                    VL_INSTANCE_TABLE_LOCK **lock_list_addr,
                                                    int32_t *lock_count_addr)
{
  return VL_connection_get_instance_tablelocks_API(connection, lock_list_addr, lock_count_addr);
}

VL_ERROR_CODE VL_connection_get_instance_statistics(VL_CONNECTION *connection,
                                                    VL_INSTANCE_STATS **stats_list_addr,
                                                    int32_t *stats_count_addr)
{
  return VL_connection_get_instance_statistics_API(connection, stats_list_addr, stats_count_addr);
}

VL_ERROR_CODE VL_connection_get_instance_users(VL_CONNECTION *connection,
                                               VL_INSTANCE_USER **user_list_addr,
                                               int32_t *user_count_addr)
{
  return VL_connection_get_instance_users_API(connection, user_list_addr, user_count_addr);
}

VL_ERROR_CODE VL_connection_get_instance_versionlocks(VL_CONNECTION *connection,
                                                      VL_INSTANCE_VERSION_LOCK **lock_list_addr,
                                                      int32_t *lock_count_addr)
{
  return VL_connection_get_instance_versionlocks_API(connection, lock_list_addr, lock_count_addr);
}

VL_ERROR_CODE VL_connection_get_instance_status(VL_CONNECTION *connection,
                                                VL_INSTANCE_STATUS *status)
{
  return VL_connection_get_instance_status_API(connection, status);
}

VL_ERROR_CODE VL_connection_instance_control(VL_CONNECTION *connection, int32_t option)
{
  return VL_connection_instance_control_API(connection, option);
}

} // extern "C"
