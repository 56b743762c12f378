/* A plug-in for the host's tests. SSA_init keeps its connection and a text
 * input ("fail" makes it fail, "fail-fetch" makes its fetches fail);
 * SSA_describe gives one integer column "ID"; SSA_exec begins and commits a
 * transaction on the plug-in's own connection; SSA_fetch puts the rows 1
 * and 2 into the first column, then gives no more; SSA_close counts the
 * final closes without a handle (test_plugin_connections_ended). Built without
 * SSA_get_last_error when TEST_PLUGIN_NO_LAST_ERROR is set. */
#include <stdlib.h>
#include <string.h>

#include "plugins/ssa_plugin.h"
#include "vlm_database_api.h"

typedef struct TestPlugin {
  struct VL_CONNECTION *connection;
  int32_t rows;
  int32_t fail_fetch;
} TestPlugin;

static char last_error[64] = "no error";

int SSA_init(void **handle, struct VL_CONNECTION *connection, int32_t count, const int32_t *inputs,
             void **values, int32_t num_columns, const VL_COLUMN_DEF *columns,
             const SSA_STREAM_INFO *info, VL_COORDREF *coordref)
{
  (void)num_columns, (void)columns, (void)info, (void)coordref;
  *handle = NULL;
  if (count > 0 && inputs[0] == 5 && values[0] != NULL && strcmp(values[0], "fail") == 0) {
    strcpy(last_error, "asked to fail");
    return -7;
  }
  TestPlugin *plugin = calloc(1, sizeof *plugin);
  if (plugin == NULL)
    return -12;
  plugin->connection = connection;
  plugin->fail_fetch =
      count > 0 && inputs[0] == 5 && values[0] != NULL && strcmp(values[0], "fail-fetch") == 0;
  *handle = plugin;
  return 0;
}

int SSA_describe(void *handle, struct VL_CONNECTION *connection, int16_t *num_columns,
                 VL_COLUMN_DEF **columns)
{
  (void)handle, (void)connection;
  VL_COLUMN_DEF *made = calloc(1, sizeof *made);
  if (made == NULL)
    return -12;
  strcpy(made->column_name, "ID");
  made->vlm_type = 2;
  made->size = 4;
  made->row_id_type = 3;
  *num_columns = 1;
  *columns = made;
  return 0;
}

int SSA_exec(void *handle, struct VL_CONNECTION *connection, void **values, int16_t *indicators,
             int32_t flag)
{
  (void)handle, (void)values, (void)indicators, (void)flag;
  int32_t status = VL_connection_start_transaction(connection);
  if (status == 0)
    status = VL_connection_commit_transaction(connection);
  if (status != 0)
    strcpy(last_error, "transaction failed");
  return status;
}

int SSA_fetch(void *handle, struct VL_CONNECTION *connection, void **values, int16_t *indicators)
{
  (void)connection;
  TestPlugin *plugin = handle;
  if (plugin->fail_fetch) {
    strcpy(last_error, "asked to fail its fetch");
    return -9;
  }
  if (plugin->rows == 2)
    return SSA_NO_MORE_ROWS;
  *(int32_t *)values[0] = ++plugin->rows;
  indicators[0] = 0;
  return 0;
}

/* Final closes without a handle: the host telling that a connection ends. */
static int32_t connections_ended = 0;

int32_t test_plugin_connections_ended(void)
{
  return connections_ended;
}

int SSA_close(void *handle, struct VL_CONNECTION *connection, int32_t final)
{
  if (handle == NULL && connection != NULL && final != 0)
    ++connections_ended;
  free(handle);
  return 0;
}

int SSA_free_description(VL_COLUMN_DEF *columns)
{
  free(columns);
  return 0;
}

#ifndef TEST_PLUGIN_NO_LAST_ERROR
int SSA_get_last_error(char *text)
{
  strcpy(text, last_error);
  return 0;
}
#endif
