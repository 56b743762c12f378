// The street-database candidate generator, whose operations wait for the
// generator over the street library.
#include "Src/component.h"

#include "korageo.h"
#include "korageo_interfaces.h"
#include "le_property.h"

#include <initializer_list>

namespace korageo
{
namespace
{

template <int N> struct PlainObject {
  const IUnknownVtbl *primary;
  int32_t ref_count;
  const void *tables[N];
};

// The generators answering IACG and IReverseACG; their reserved slot
// answers 0 as in every generator.
template <int Which> struct GeneratorClass {
  using Object = PlainObject<2>;
  static constexpr int kInterfaces = 2;
  static const GUID *iid(int k)
  {
    return k == 0 ? &IID_IACG : &IID_IReverseACG;
  }
  static constexpr void (*destroy)(void *) = nullptr;
  static inline const IACGVtbl generator = {
      KORAGEO_UNKNOWN_SLOTS(GeneratorClass, 0, IACG),
      not_built,
      not_built,
      not_built,
      not_built,
      not_built,
      not_built,
      not_built,
      not_built,
      not_built,
      not_built,
      not_built,
      not_built,
  };
  static inline const IReverseACGVtbl reverse = {
      KORAGEO_UNKNOWN_SLOTS(GeneratorClass, 1, IReverseACG),
      not_built,
      not_built,
      does_nothing,
  };
};

template <class Class> IUnknown *make(std::initializer_list<const void *> tables)
{
  auto *object = Component<Class>::allocate();
  if (object == nullptr)
    return nullptr;
  int k = 0;
  for (const void *table : tables)
    object->tables[k++] = table;
  return reinterpret_cast<IUnknown *>(object);
}

} // namespace

int32_t VerifyQRANFile(LE_INSTANCE *, int32_t, LE_PROPERTY **)
{
  return KORAGEO_NOT_BUILT;
}

IUnknown *QranACG_Make()
{
  using Class = GeneratorClass<0>;
  return make<Class>({&Class::generator, &Class::reverse});
}

} // namespace korageo
