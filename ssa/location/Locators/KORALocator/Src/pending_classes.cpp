// The classes whose operations wait for parts of the locator not built yet
// (the street-database candidate generator), and the locator factories.
#include "Src/component.h"

#include "korageo.h"
#include "korageo_interfaces.h"
#include "le_property.h"

#include <initializer_list>

namespace korageo
{
namespace
{

const char *const kFactoryLabel = "ssa/location/Locators/KORALocator/Src/KORALocatorFactory";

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

template <int Which> struct FactoryClass {
  using Object = PlainObject<1>;
  static constexpr int kInterfaces = 1;
  static const GUID *iid(int)
  {
    return &IID_ILocatorFactory;
  }
  static constexpr void (*destroy)(void *) = nullptr;
};

// The factory body: the generator class named by "Query.CLSID" decides.
// Checking a street database and building index tables wait for the
// street-database generator and the reference-data configuration.
int32_t build_locator(LE_INSTANCE *instance, int32_t count, LE_PROPERTY **properties)
{
  (void)instance;
  char text[LE_PROPERTY_VALUE_BUFFER];
  if (_LE_get_single_property(count, properties, "Query.CLSID", text) != 0)
    return trace_failed_check(kFactoryLabel, __LINE__, "_LE_get_single_property(Query.CLSID)",
                              LE_PROPERTY_NOT_FOUND, "Query.CLSID");
  GUID clsid{};
  CO_convert_string_to_guid(text, &clsid);
  if (CO_guid_equal(&clsid, &CLSID_QranACG) || CO_guid_equal(&clsid, &CLSID_TableACG))
    return KORAGEO_NOT_BUILT;
  return -1;
}

int32_t define_locator(ILocatorFactory *, LE_INSTANCE *instance, int32_t count,
                       LE_PROPERTY **properties, const char *)
{
  return build_locator(instance, count, properties);
}

// The locator factory: defining and refreshing build index tables or check
// a street database; deleting does nothing.
const ILocatorFactoryVtbl kLocatorFactory = {
    KORAGEO_UNKNOWN_SLOTS(FactoryClass<0>, 0, ILocatorFactory),
    define_locator,
    does_nothing,
    define_locator,
};
const ILocatorFactoryVtbl kNullFactory = {
    KORAGEO_UNKNOWN_SLOTS(FactoryClass<1>, 0, ILocatorFactory),
    does_nothing,
    does_nothing,
    does_nothing,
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

IUnknown *QranACG_Make()
{
  using Class = GeneratorClass<0>;
  return make<Class>({&Class::generator, &Class::reverse});
}

IUnknown *KORALocatorFactory_Make()
{
  return make<FactoryClass<0>>({&kLocatorFactory});
}

IUnknown *NullLocatorFactory_Make()
{
  return make<FactoryClass<1>>({&kNullFactory});
}

} // namespace korageo
