// Reference counting and interface look-up shared by every class of every
// component library.
#include "le_com.h"
#include "le_interfaces.h"

#include <cstdlib>

namespace
{

void count_library_reference(int32_t *library_count, VLS_MUTEX *mutex, int32_t step)
{
  if (library_count == nullptr)
    return;
  const bool locked = mutex != nullptr && VLS_Mutex_Lock(mutex) == 0;
  *library_count += step;
  if (locked)
    VLS_Mutex_UnLock(mutex);
}

} // namespace

extern "C" int32_t std_unknown_query_interface_loop(CO_FILL_MEMBERS fill, int32_t *initialized,
                                                    int32_t base, const CO_MEMBER *members,
                                                    int32_t count, void *self, const GUID *iid,
                                                    void **out, VLS_MUTEX *mutex)
{
  if (out == nullptr)
    return -65;
  *out = nullptr;
  if (self == nullptr || iid == nullptr || members == nullptr || initialized == nullptr)
    return -65;
  if (*initialized == 0) {
    const bool locked = mutex != nullptr && VLS_Mutex_Lock(mutex) == 0;
    if (*initialized == 0 && fill != nullptr)
      fill();
    *initialized = 1;
    if (locked)
      VLS_Mutex_UnLock(mutex);
  }
  for (int32_t i = 0; i < count; ++i) {
    if (CO_guid_equal(&members[i].iid, iid) != 0) {
      *out = static_cast<char *>(self) - base + members[i].offset;
      auto *object = static_cast<IUnknown *>(self);
      object->vtbl->add_ref(object);
      return 0;
    }
  }
  return -1;
}

extern "C" int32_t std_unknown_add_ref(void *object, int32_t *library_count, VLS_MUTEX *mutex)
{
  if (object == nullptr)
    return -65;
  ++static_cast<CO_OBJECT *>(object)->ref_count;
  count_library_reference(library_count, mutex, 1);
  return 0;
}

extern "C" int32_t std_unknown_release(void *object, void *block, void (*destroy)(void *block),
                                       int32_t *library_count, VLS_MUTEX *mutex)
{
  if (object == nullptr)
    return -65;
  const int32_t remaining = --static_cast<CO_OBJECT *>(object)->ref_count;
  count_library_reference(library_count, mutex, -1);
  if (remaining == 0) {
    if (destroy != nullptr)
      destroy(block);
    free(block);
  }
  return 0;
}

extern "C" int32_t std_can_unload_now(const void * /*ignored*/, int32_t library_count)
{
  return library_count == 0 ? 0 : -1;
}

extern "C" int32_t std_library_startup(CO_LIBRARY *record, VLS_MUTEX **mutex_variable)
{
  if (record == nullptr || mutex_variable == nullptr)
    return -65;
  const int32_t status = VLS_Mutex_Create(0, 0, mutex_variable);
  if (status == 0)
    record->mutex = mutex_variable;
  return status;
}
