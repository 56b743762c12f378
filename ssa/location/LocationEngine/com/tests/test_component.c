/* A component library for the loader's tests: one class answering IUnknown
 * and IExprEval, whose evaluate_expr gives the expression's length. Built
 * a second time without register_server (TEST_COMPONENT_INCOMPLETE). */
#include "le_com.h"
#include "le_interfaces.h"
#include "le_status.h"

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

/* {0D1B7C44-5F0E-4C1A-9B7E-3A2D61C0F001} */
static const GUID CLSID_TestEval = {
    0x0D1B7C44, 0x5F0E, 0x4C1A, {0x9B, 0x7E, 0x3A, 0x2D, 0x61, 0xC0, 0xF0, 0x01}};

static int32_t g_LibraryRefCount = 0;
static VLS_MUTEX *g_LibraryMutex = NULL;

typedef struct TestEval {
  const IUnknownVtbl *primary;
  int32_t ref_count;
  const IExprEvalVtbl *eval;
} TestEval;

static CO_MEMBER g_members[2];
static int32_t g_members_initialized = 0;

static void fill_members(void)
{
  g_members[0].iid = IID_IUnknown;
  g_members[0].offset = 0;
  g_members[1].iid = IID_IExprEval;
  g_members[1].offset = (int32_t)offsetof(TestEval, eval);
}

static int32_t unknown_query_interface(IUnknown *self, const GUID *iid, void **out)
{
  return std_unknown_query_interface_loop(fill_members, &g_members_initialized, 0, g_members, 2,
                                          self, iid, out, g_LibraryMutex);
}

static int32_t unknown_add_ref(IUnknown *self)
{
  return std_unknown_add_ref(self, &g_LibraryRefCount, g_LibraryMutex);
}

static int32_t unknown_release(IUnknown *self)
{
  return std_unknown_release(self, self, NULL, &g_LibraryRefCount, g_LibraryMutex);
}

static IUnknown *object_of(IExprEval *self)
{
  return (IUnknown *)((char *)self - offsetof(TestEval, eval));
}

static int32_t eval_query_interface(IExprEval *self, const GUID *iid, void **out)
{
  return unknown_query_interface(object_of(self), iid, out);
}

static int32_t eval_add_ref(IExprEval *self)
{
  return unknown_add_ref(object_of(self));
}

static int32_t eval_release(IExprEval *self)
{
  return unknown_release(object_of(self));
}

static int32_t eval_init(IExprEval *self, int32_t num_properties, LE_PROPERTY **properties)
{
  (void)self;
  (void)num_properties;
  (void)properties;
  return 0;
}

static int32_t eval_evaluate(IExprEval *self, const char *expression, VL_COLUMN_DEF *result_def,
                             void **result_value)
{
  (void)self;
  (void)result_def;
  *result_value = (void *)(size_t)strlen(expression);
  return 0;
}

static const IUnknownVtbl g_unknown_table = {unknown_query_interface, unknown_add_ref,
                                             unknown_release};
static const IExprEvalVtbl g_eval_table = {eval_query_interface, eval_add_ref, eval_release,
                                           eval_init, eval_evaluate};

int32_t create_instance(const GUID *clsid, const GUID *iid, void **out)
{
  *out = NULL;
  if (!CO_guid_equal(clsid, &CLSID_TestEval))
    return LE_CREATE_INSTANCE_FAILED;
  TestEval *object = calloc(1, sizeof *object);
  if (object == NULL)
    return -12;
  object->primary = &g_unknown_table;
  object->eval = &g_eval_table;
  const int32_t status = unknown_query_interface((IUnknown *)object, iid, out);
  if (status != 0)
    free(object);
  return status;
}

int32_t library_startup(CO_LIBRARY *record)
{
  return std_library_startup(record, &g_LibraryMutex);
}

#ifndef TEST_COMPONENT_INCOMPLETE
int32_t register_server(void)
{
  return 7;
}
#endif

int32_t unregister_server(void)
{
  return 0;
}

int32_t can_unload_now(CO_LIBRARY *record)
{
  return std_can_unload_now(record, g_LibraryRefCount);
}
