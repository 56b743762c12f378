// The classes whose operations wait for parts of the locator not built yet
// (the geocoder, the candidate generators, the expression evaluator), and
// the factory that does nothing.
#include "Src/component.h"

#include "korageo.h"
#include "korageo_interfaces.h"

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

struct GeocoderClass {
  using Object = PlainObject<2>;
  static constexpr int kInterfaces = 2;
  static const GUID *iid(int k)
  {
    return k == 0 ? &IID_ILocate : &IID_IReverseLocate;
  }
  static constexpr void (*destroy)(void *) = nullptr;
};

const ILocateVtbl kGeocoderLocate = {
    KORAGEO_UNKNOWN_SLOTS(GeocoderClass, 0, ILocate),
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
const IReverseLocateVtbl kGeocoderReverse = {
    KORAGEO_UNKNOWN_SLOTS(GeocoderClass, 1, IReverseLocate),
    not_built,
    not_built,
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

struct DummyClass {
  using Object = PlainObject<1>;
  static constexpr int kInterfaces = 1;
  static const GUID *iid(int)
  {
    return &IID_IACG;
  }
  static constexpr void (*destroy)(void *) = nullptr;
};

const IACGVtbl kDummyGenerator = {
    KORAGEO_UNKNOWN_SLOTS(DummyClass, 0, IACG),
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

template <int Which> struct FactoryClass {
  using Object = PlainObject<1>;
  static constexpr int kInterfaces = 1;
  static const GUID *iid(int)
  {
    return &IID_ILocatorFactory;
  }
  static constexpr void (*destroy)(void *) = nullptr;
};

// The locator factory: defining and refreshing build index tables or check
// a street database; deleting does nothing.
const ILocatorFactoryVtbl kLocatorFactory = {
    KORAGEO_UNKNOWN_SLOTS(FactoryClass<0>, 0, ILocatorFactory),
    not_built,
    does_nothing,
    not_built,
};
const ILocatorFactoryVtbl kNullFactory = {
    KORAGEO_UNKNOWN_SLOTS(FactoryClass<1>, 0, ILocatorFactory),
    does_nothing,
    does_nothing,
    does_nothing,
};

struct EvaluatorClass {
  using Object = PlainObject<1>;
  static constexpr int kInterfaces = 1;
  static const GUID *iid(int)
  {
    return &IID_IExprEval;
  }
  static constexpr void (*destroy)(void *) = nullptr;
};

const IExprEvalVtbl kEvaluator = {
    KORAGEO_UNKNOWN_SLOTS(EvaluatorClass, 0, IExprEval),
    not_built,
    not_built,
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

IUnknown *KORAGeocoder_Make()
{
  return make<GeocoderClass>({&kGeocoderLocate, &kGeocoderReverse});
}

IUnknown *QranACG_Make()
{
  using Class = GeneratorClass<0>;
  return make<Class>({&Class::generator, &Class::reverse});
}

IUnknown *TableACG_Make()
{
  using Class = GeneratorClass<1>;
  return make<Class>({&Class::generator, &Class::reverse});
}

IUnknown *DummyACG_Make()
{
  return make<DummyClass>({&kDummyGenerator});
}

IUnknown *KORALocatorFactory_Make()
{
  return make<FactoryClass<0>>({&kLocatorFactory});
}

IUnknown *NullLocatorFactory_Make()
{
  return make<FactoryClass<1>>({&kNullFactory});
}

IUnknown *ExprEval_Make()
{
  return make<EvaluatorClass>({&kEvaluator});
}

} // namespace korageo
