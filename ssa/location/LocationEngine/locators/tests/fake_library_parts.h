/* What the test locator libraries share, for the one source of each: the
 * library's reference count and mutex with its four exported entries, the
 * flag properties, the forwarders of an object's interfaces, and the
 * factory object (the library gives its calls and vtable). */
#ifndef FAKE_LIBRARY_PARTS_H
#define FAKE_LIBRARY_PARTS_H

#include "le_com.h"
#include "le_interfaces.h"
#include "le_property.h"
#include "le_text.h"

#include <stddef.h>

static int32_t g_LibraryRefCount = 0;
static VLS_MUTEX *g_LibraryMutex = NULL;

int32_t library_startup(CO_LIBRARY *record)
{
  return std_library_startup(record, &g_LibraryMutex);
}
int32_t register_server(void)
{
  return 0;
}
int32_t unregister_server(void)
{
  return 0;
}
int32_t can_unload_now(CO_LIBRARY *record)
{
  return std_can_unload_now(record, g_LibraryRefCount);
}

/* The property as TRUE (case aside) or not; `absent` when it is missing. */
static int32_t flag(int32_t count, LE_PROPERTY **properties, const char *name, int32_t absent)
{
  char value[LE_PROPERTY_VALUE_BUFFER];
  if (_LE_get_single_property(count, properties, name, value) != 0)
    return absent;
  return STRICMP(value, "TRUE") == 0;
}

/* PREFIX_query, PREFIX_add_ref and PREFIX_release of the interface at
 * `field` of the object, forwarded to the object's query, add_ref and
 * release; FROM(field, pointer) gives the object. */
#define FAKE_FORWARDERS(Interface, PREFIX, field)                                                  \
  static int32_t PREFIX##_query(Interface *self, const GUID *iid, void **out)                      \
  {                                                                                                \
    return query(FROM(field, self), iid, out);                                                     \
  }                                                                                                \
  static int32_t PREFIX##_add_ref(Interface *self)                                                 \
  {                                                                                                \
    return add_ref(FROM(field, self));                                                             \
  }                                                                                                \
  static int32_t PREFIX##_release(Interface *self)                                                 \
  {                                                                                                \
    return release(FROM(field, self));                                                             \
  }

typedef struct FakeFactory {
  const ILocatorFactoryVtbl *primary;
  int32_t ref_count;
} FakeFactory;

static CO_MEMBER g_factory_members[2];
static int32_t g_factory_members_initialized = 0;

static void fill_factory_members(void)
{
  g_factory_members[0].iid = IID_IUnknown;
  g_factory_members[0].offset = 0;
  g_factory_members[1].iid = IID_ILocatorFactory;
  g_factory_members[1].offset = 0;
}
static int32_t factory_query(ILocatorFactory *self, const GUID *iid, void **out)
{
  return std_unknown_query_interface_loop(fill_factory_members, &g_factory_members_initialized, 0,
                                          g_factory_members, 2, self, iid, out, g_LibraryMutex);
}
static int32_t factory_add_ref(ILocatorFactory *self)
{
  return std_unknown_add_ref(self, &g_LibraryRefCount, g_LibraryMutex);
}
static int32_t factory_release(ILocatorFactory *self)
{
  return std_unknown_release(self, self, NULL, &g_LibraryRefCount, g_LibraryMutex);
}

#endif
