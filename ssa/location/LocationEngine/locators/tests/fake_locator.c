/* A locator library for the tests: one locator class answering ILocate and
 * IReverseLocate (only ILocate when built with FAKE_LOCATOR_NO_REVERSE)
 * and one factory class. The property "Fake.Reusable" = FALSE makes a
 * locator refuse reuse, "Fake.SetFails" = TRUE its set_property fail.
 * fake_locator_calls gives the numbers of init, set_property and factory
 * calls so far. */
#include "fake_library_parts.h"
#include "le_com.h"
#include "le_interfaces.h"
#include "le_property.h"
#include "le_status.h"
#include "le_text.h"

#include <stddef.h>
#include <stdlib.h>

/* {5A0C1E2B-7D44-4B1F-8E21-6C3D9A7B1001} */
static const GUID CLSID_FakeLocator = {
    0x5A0C1E2B, 0x7D44, 0x4B1F, {0x8E, 0x21, 0x6C, 0x3D, 0x9A, 0x7B, 0x10, 0x01}};
/* {5A0C1E2B-7D44-4B1F-8E21-6C3D9A7B1002} */
static const GUID CLSID_FakeFactory = {
    0x5A0C1E2B, 0x7D44, 0x4B1F, {0x8E, 0x21, 0x6C, 0x3D, 0x9A, 0x7B, 0x10, 0x02}};

static int32_t g_inits = 0;
static int32_t g_set_properties = 0;
static int32_t g_factory_calls = 0;

void fake_locator_calls(int32_t *inits, int32_t *set_properties, int32_t *factory_calls)
{
  *inits = g_inits;
  *set_properties = g_set_properties;
  *factory_calls = g_factory_calls;
}

typedef struct FakeLocator {
  const IUnknownVtbl *primary;
  int32_t ref_count;
  const ILocateVtbl *locate;
  const IReverseLocateVtbl *reverse;
  int32_t reusable;
  int32_t set_fails;
  int32_t outputs;
  int32_t candidates;
  int32_t given;
  VL_COLUMN_DEF columns[8];
} FakeLocator;

#ifdef FAKE_LOCATOR_NO_REVERSE
#define MEMBER_COUNT 2
#else
#define MEMBER_COUNT 3
#endif
static CO_MEMBER g_members[MEMBER_COUNT];
static int32_t g_members_initialized = 0;

static void fill_members(void)
{
  g_members[0].iid = IID_IUnknown;
  g_members[0].offset = 0;
  g_members[1].iid = IID_ILocate;
  g_members[1].offset = (int32_t)offsetof(FakeLocator, locate);
#ifndef FAKE_LOCATOR_NO_REVERSE
  g_members[2].iid = IID_IReverseLocate;
  g_members[2].offset = (int32_t)offsetof(FakeLocator, reverse);
#endif
}

static int32_t query(FakeLocator *self, const GUID *iid, void **out)
{
  return std_unknown_query_interface_loop(fill_members, &g_members_initialized, 0, g_members,
                                          MEMBER_COUNT, self, iid, out, g_LibraryMutex);
}
static int32_t add_ref(FakeLocator *self)
{
  return std_unknown_add_ref(self, &g_LibraryRefCount, g_LibraryMutex);
}
static int32_t release(FakeLocator *self)
{
  return std_unknown_release(self, self, NULL, &g_LibraryRefCount, g_LibraryMutex);
}

#define FROM(field, pointer) ((FakeLocator *)((char *)(pointer)-offsetof(FakeLocator, field)))

FAKE_FORWARDERS(IUnknown, unknown, primary)

FAKE_FORWARDERS(ILocate, locate, locate)

static int32_t take_properties(FakeLocator *self, int32_t count, LE_PROPERTY **properties)
{
  self->reusable = flag(count, properties, "Fake.Reusable", 1);
  self->set_fails = flag(count, properties, "Fake.SetFails", 0);
  char value[LE_PROPERTY_VALUE_BUFFER];
  self->outputs = 1;
  if (_LE_get_single_property(count, properties, "Fake.Outputs", value) == 0)
    self->outputs = atoi(value);
  if (self->outputs < 1 || self->outputs > 8)
    return -1;
  for (int32_t i = 0; i < self->outputs; ++i)
    self->columns[i].vlm_type = 2;
  return 0;
}

static int32_t locate_locate(ILocate *self, int32_t num_inputs, const LE_INPUT_DESC *input_desc,
                             void **input_values)
{
  FakeLocator *locator = FROM(locate, self);
  if (num_inputs != 1 || input_desc[0].column_type != 2)
    return -1;
  locator->candidates = *(const int32_t *)input_values[0];
  locator->given = 0;
  if (locator->candidates < 0)
    return -1;
  return locator->candidates == 0 ? LE_NO_MATCH : 0;
}

static int32_t locate_get_next_result(ILocate *self, void **output_values, int16_t *indicators)
{
  FakeLocator *locator = FROM(locate, self);
  if (locator->given >= locator->candidates)
    return -4;
  ++locator->given;
  if (output_values[0] != NULL)
    *(int32_t *)output_values[0] = locator->given;
  indicators[0] = 2;
  return 0;
}

static int32_t locate_batch(ILocate *self, LE_INSTANCE *instance, void *batch_handle,
                            int32_t num_inputs, const LE_INPUT_DESC *input_desc,
                            void **input_values, LE_BATCH_INPUT_FUNC input_callback,
                            int32_t num_outputs, const LE_INPUT_DESC *output_desc,
                            void **output_values, int16_t *indicators,
                            LE_BATCH_OUTPUT_FUNC output_callback)
{
  (void)self, (void)instance, (void)batch_handle, (void)num_inputs, (void)input_desc;
  (void)input_values, (void)input_callback, (void)num_outputs, (void)output_desc;
  (void)output_values, (void)indicators, (void)output_callback;
  return LE_NOT_IMPLEMENTED;
}

static int32_t locate_describe_output(ILocate *self, int32_t *count, VL_COLUMN_DEF **columns)
{
  *count = FROM(locate, self)->outputs;
  *columns = FROM(locate, self)->columns;
  return 0;
}

static int32_t locate_free_output_descriptions(ILocate *self, VL_COLUMN_DEF *columns)
{
  (void)self;
  (void)columns;
  return 0;
}

static int32_t locate_set_property(ILocate *self, LE_INSTANCE *instance, int32_t count,
                                   LE_PROPERTY **properties)
{
  (void)instance;
  ++g_set_properties;
  if (FROM(locate, self)->set_fails)
    return -1;
  return take_properties(FROM(locate, self), count, properties);
}
static int32_t locate_init(ILocate *self, LE_INSTANCE *instance, int32_t count,
                           LE_PROPERTY **properties)
{
  (void)instance;
  ++g_inits;
  return take_properties(FROM(locate, self), count, properties);
}
static int32_t locate_validate(ILocate *self)
{
  (void)self;
  return 0;
}
static int32_t locate_reusable(ILocate *self, LE_INSTANCE *instance, int32_t count,
                               LE_PROPERTY **properties)
{
  (void)instance;
  (void)count;
  (void)properties;
  return FROM(locate, self)->reusable ? 0 : -1;
}

static const IUnknownVtbl g_unknown_table = {unknown_query, unknown_add_ref, unknown_release};
static const ILocateVtbl g_locate_table = {locate_query,
                                           locate_add_ref,
                                           locate_release,
                                           locate_locate,
                                           locate_get_next_result,
                                           locate_batch,
                                           NULL,
                                           NULL,
                                           locate_describe_output,
                                           locate_free_output_descriptions,
                                           NULL,
                                           locate_set_property,
                                           locate_init,
                                           locate_validate,
                                           locate_reusable};

#ifndef FAKE_LOCATOR_NO_REVERSE
FAKE_FORWARDERS(IReverseLocate, reverse, reverse)
static int32_t reverse_locate(IReverseLocate *self, LE_SHAPE *shape, int32_t intersection)
{
  (void)self;
  (void)intersection;
  return shape != NULL ? 0 : -66;
}
static int32_t reverse_get_next_result(IReverseLocate *self, LE_SHAPE *shape, char ***texts)
{
  (void)self;
  (void)shape;
  (void)texts;
  return -4;
}
static const IReverseLocateVtbl g_reverse_table = {reverse_query, reverse_add_ref, reverse_release,
                                                   reverse_locate, reverse_get_next_result};
#endif

/* The factory: counts its calls and answers 0. */
static int32_t factory_call(ILocatorFactory *self, LE_INSTANCE *instance, int32_t count,
                            LE_PROPERTY **properties, const char *locator_name)
{
  (void)self;
  (void)instance;
  (void)count;
  (void)properties;
  ++g_factory_calls;
  return locator_name != NULL && locator_name[0] != '\0' ? 0 : -66;
}
static const ILocatorFactoryVtbl g_factory_table = {factory_query, factory_add_ref, factory_release,
                                                    factory_call,  factory_call,    factory_call};

int32_t create_instance(const GUID *clsid, const GUID *iid, void **out)
{
  *out = NULL;
  int32_t status = LE_CREATE_INSTANCE_FAILED;
  if (CO_guid_equal(clsid, &CLSID_FakeLocator)) {
    FakeLocator *object = calloc(1, sizeof *object);
    if (object == NULL)
      return -12;
    object->primary = &g_unknown_table;
    object->locate = &g_locate_table;
#ifndef FAKE_LOCATOR_NO_REVERSE
    object->reverse = &g_reverse_table;
#endif
    status = query(object, iid, out);
    if (status != 0)
      free(object);
  } else if (CO_guid_equal(clsid, &CLSID_FakeFactory)) {
    FakeFactory *object = calloc(1, sizeof *object);
    if (object == NULL)
      return -12;
    object->primary = &g_factory_table;
    status = factory_query((ILocatorFactory *)object, iid, out);
    if (status != 0)
      free(object);
  }
  return status;
}
