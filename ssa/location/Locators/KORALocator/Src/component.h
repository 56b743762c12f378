// The component-object plumbing the library's classes share: an object of
// N interface tables after its IUnknown table and reference count, the
// class's member table, and the IUnknown slots of each interface.
#ifndef KORAGEO_COMPONENT_H
#define KORAGEO_COMPONENT_H

#include "Src/korageo_library.h"

#include <cstddef>
#include <cstdlib>

namespace korageo
{

// `Class` supplies: `Object` (a standard-layout record starting with
// `const IUnknownVtbl *primary; int32_t ref_count; const void *tables[N];`),
// `kInterfaces` (N), `static const GUID *iid(int k)`, and
// `static void destroy(void *object)` (NULL when it owns nothing).
template <class Class> struct Component {
  using Object = typename Class::Object;
  static constexpr int N = Class::kInterfaces;

  static inline CO_MEMBER members[N + 1];
  static inline int32_t initialized = 0;

  static void fill()
  {
    members[0].iid = IID_IUnknown;
    members[0].offset = 0;
    for (int k = 0; k < N; ++k) {
      members[k + 1].iid = *Class::iid(k);
      members[k + 1].offset = static_cast<int32_t>(offsetof(Object, tables) +
                                                   static_cast<std::size_t>(k) * sizeof(void *));
    }
  }

  // The object of interface K's pointer (K = -1 for the IUnknown table).
  template <int K> static Object *from(void *pointer)
  {
    const std::size_t offset =
        K < 0 ? 0 : offsetof(Object, tables) + static_cast<std::size_t>(K) * sizeof(void *);
    return object_of<Object>(pointer, offset);
  }

  static int32_t query(Object *object, const GUID *iid, void **out)
  {
    return std_unknown_query_interface_loop(fill, &initialized, 0, members, N + 1, object, iid, out,
                                            g_LibraryMutex);
  }
  static int32_t add_ref(Object *object)
  {
    return std_unknown_add_ref(object, &g_LibraryRefCount, g_LibraryMutex);
  }
  static int32_t release(Object *object)
  {
    return std_unknown_release(object, object, Class::destroy, &g_LibraryRefCount, g_LibraryMutex);
  }

  template <int K, class I> static int32_t query_slot(I *self, const GUID *iid, void **out)
  {
    return query(from<K>(self), iid, out);
  }
  template <int K, class I> static int32_t add_ref_slot(I *self)
  {
    return add_ref(from<K>(self));
  }
  template <int K, class I> static int32_t release_slot(I *self)
  {
    return release(from<K>(self));
  }

  static inline const IUnknownVtbl unknown_table = {
      query_slot<-1, IUnknown>, add_ref_slot<-1, IUnknown>, release_slot<-1, IUnknown>};

  // A zero-filled object with the IUnknown table set; the caller sets the
  // interface tables and its own fields.
  static Object *allocate()
  {
    auto *object = static_cast<Object *>(std::calloc(1, sizeof(Object)));
    if (object != nullptr)
      object->primary = &unknown_table;
    return object;
  }
};

// The three IUnknown slots of interface K of a component class.
#define KORAGEO_UNKNOWN_SLOTS(Class, K, I)                                                         \
  Component<Class>::template query_slot<K, I>, Component<Class>::template add_ref_slot<K, I>,      \
      Component<Class>::template release_slot<K, I>

template <class... Args> int32_t does_nothing(Args...)
{
  return 0;
}

} // namespace korageo

#endif
