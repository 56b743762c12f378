/* A plug-in for the loader's tests: every entry point, each answering 0.
 * Built without SSA_get_last_error when TEST_PLUGIN_NO_LAST_ERROR is set. */
#include <string.h>

int SSA_init(void **handle)
{
  *handle = 0;
  return 0;
}
int SSA_describe(void *handle)
{
  (void)handle;
  return 0;
}
int SSA_exec(void *handle)
{
  (void)handle;
  return 0;
}
int SSA_fetch(void *handle)
{
  (void)handle;
  return -4;
}
int SSA_close(void *handle)
{
  (void)handle;
  return 0;
}
int SSA_free_description(void *columns)
{
  (void)columns;
  return 0;
}
#ifndef TEST_PLUGIN_NO_LAST_ERROR
int SSA_get_last_error(char *text)
{
  strcpy(text, "no error");
  return 0;
}
#endif
