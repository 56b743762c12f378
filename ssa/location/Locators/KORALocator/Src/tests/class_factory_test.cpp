#include "korageo_fixture.h"

#include "korageo_interfaces.h"
#include "le_property.h"

#include <vector>

namespace class_factory_test
{

class ClassFactory : public EngineTest
{
protected:
  int32_t create(const GUID *clsid, const GUID *iid, void **out)
  {
    return CO_create_instance_from_lib(KORAGEO_LIBRARY_NAME, clsid, iid, out);
  }
};

// The IUnknown slots of an interface, called through its own type.
struct Slots {
  int32_t (*query)(void *self, const GUID *iid, void **out);
  int32_t (*release)(void *self);
};
template <class I> Slots slots_of()
{
  return {[](void *self, const GUID *iid, void **out) {
            auto *typed = static_cast<I *>(self);
            return typed->vtbl->query_interface(typed, iid, out);
          },
          [](void *self) {
            auto *typed = static_cast<I *>(self);
            return typed->vtbl->release(typed);
          }};
}

TEST_F(ClassFactory, EveryClassOfTheTableIsMadeWithItsInterfaces)
{
  // {00000000-0000-0000-0000-000000000001}: a class id no class has.
  const GUID unknown_class = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
  struct Pair {
    const char *name;
    const GUID *clsid;
    const GUID *iid;
    Slots slots;
    const GUID *also; // another interface the object answers, or NULL
    Slots also_slots;
  };
  const std::vector<Pair> pairs = {
      {"geocoder, any class", &unknown_class, &IID_ILocate, slots_of<ILocate>(),
       &IID_IReverseLocate, slots_of<IReverseLocate>()},
      {"geocoder, own class", &CLSID_KORAGeocoder, &IID_ILocate, slots_of<ILocate>(),
       &IID_IReverseLocate, slots_of<IReverseLocate>()},
      {"street generator", &CLSID_QranACG, &IID_IACG, slots_of<IACG>(), &IID_IReverseACG,
       slots_of<IReverseACG>()},
      {"table generator", &CLSID_TableACG, &IID_IACG, slots_of<IACG>(), &IID_IReverseACG,
       slots_of<IReverseACG>()},
      {"dummy generator", &CLSID_DummyACG, &IID_IACG, slots_of<IACG>(), nullptr, {}},
      {"query engine", &CLSID_VlmQueryEngine, &IID_IQueryEngine, slots_of<IQueryEngine>(),
       &IID_IReverseQE, slots_of<IReverseQE>()},
      {"query engine, prepared clauses", &CLSID_VlmQueryEngine, &IID_IQueryEngine,
       slots_of<IQueryEngine>(), &IID_IDynamicQE, slots_of<IDynamicQE>()},
      {"environment", &CLSID_VlmDBEnv, &IID_IDBEnv, slots_of<IDBEnv>(), nullptr, {}},
      {"locator factory",
       &CLSID_KORALocatorFactory,
       &IID_ILocatorFactory,
       slots_of<ILocatorFactory>(),
       nullptr,
       {}},
      {"null factory",
       &CLSID_NullLocatorFactory,
       &IID_ILocatorFactory,
       slots_of<ILocatorFactory>(),
       nullptr,
       {}},
      {"evaluator", &CLSID_ExprEval, &IID_IExprEval, slots_of<IExprEval>(), nullptr, {}},
  };
  for (const Pair &pair : pairs) {
    SCOPED_TRACE(pair.name);
    void *object = nullptr;
    ASSERT_EQ(create(pair.clsid, pair.iid, &object), 0);
    ASSERT_NE(object, nullptr);
    IUnknown *unknown = nullptr;
    ASSERT_EQ(pair.slots.query(object, &IID_IUnknown, reinterpret_cast<void **>(&unknown)), 0);
    if (pair.also != nullptr) {
      void *other = nullptr;
      ASSERT_EQ(unknown->vtbl->query_interface(unknown, pair.also, &other), 0);
      // The other interface's own slots reach the same object.
      void *back = nullptr;
      ASSERT_EQ(pair.also_slots.query(other, pair.iid, &back), 0);
      EXPECT_EQ(back, object);
      pair.slots.release(back);
      pair.also_slots.release(other);
    }
    void *none = nullptr;
    EXPECT_EQ(unknown->vtbl->query_interface(unknown, &IID_IRow, &none), -1);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(unknown->vtbl->release(unknown), 0);
    EXPECT_EQ(pair.slots.release(object), 0);
  }
}

TEST_F(ClassFactory, PairsNoClassAnswersFailAndLeaveTheOutputAlone)
{
  struct Pair {
    const char *name;
    const GUID *clsid;
    const GUID *iid;
  };
  const std::vector<Pair> pairs = {
      {"generator interface, geocoder class", &CLSID_KORAGeocoder, &IID_IACG},
      {"reverse interfaces are asked through the primary one", &CLSID_KORAGeocoder,
       &IID_IReverseLocate},
      {"reverse generator", &CLSID_TableACG, &IID_IReverseACG},
      {"dynamic query engine", &CLSID_VlmQueryEngine, &IID_IDynamicQE},
      {"environment interface, query engine class", &CLSID_VlmQueryEngine, &IID_IDBEnv},
      {"row", &CLSID_VlmDBEnv, &IID_IRow},
  };
  for (const Pair &pair : pairs) {
    SCOPED_TRACE(pair.name);
    LE_instance_clean_errors(instance_);
    void *out = nullptr;
    EXPECT_EQ(create(pair.clsid, pair.iid, &out), LE_CREATE_INSTANCE_FAILED);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(last_error(), std::make_pair(LE_CREATE_INSTANCE_FAILED, std::string("korageo")));
  }
}

TEST_F(ClassFactory, FactoryOperationsAnswerByTheGeneratorClass)
{
  ILocatorFactory *factory = nullptr;
  ASSERT_EQ(
      create(&CLSID_NullLocatorFactory, &IID_ILocatorFactory, reinterpret_cast<void **>(&factory)),
      0);
  EXPECT_EQ(factory->vtbl->define_locator(factory, instance_, 0, nullptr, "T"), 0);
  EXPECT_EQ(factory->vtbl->refresh_locator(factory, instance_, 0, nullptr, "T"), 0);
  factory->vtbl->release(factory);

  ASSERT_EQ(
      create(&CLSID_KORALocatorFactory, &IID_ILocatorFactory, reinterpret_cast<void **>(&factory)),
      0);
  // The generator class named by the properties decides what is built; a
  // table locator without its database environment is refused.
  struct Definition {
    const char *clsid; // NULL: no "Query.CLSID"
    int32_t status;
  };
  for (const Definition &d : {Definition{"{0CD74639-E97C-4ABB-B627-AFFF13F2210E}", -1},
                              Definition{"{1845B140-FC3B-11D2-AAFA-00C04FA379E3}", -1},
                              Definition{nullptr, LE_PROPERTY_NOT_FOUND}}) {
    SCOPED_TRACE(d.clsid != nullptr ? d.clsid : "none");
    LE_PROPERTY *property = nullptr;
    ASSERT_EQ(LE_property_create(instance_, &property), 0);
    LE_property_set_property(property, d.clsid != nullptr ? "Query.CLSID" : "Other");
    LE_property_set_value(property, d.clsid != nullptr ? d.clsid : "x");
    EXPECT_EQ(factory->vtbl->define_locator(factory, instance_, 1, &property, ""), d.status);
    EXPECT_EQ(factory->vtbl->delete_locator(factory, instance_, 1, &property, ""), 0);
    LE_property_free(property);
  }
  factory->vtbl->release(factory);

  IACG *generator = nullptr;
  ASSERT_EQ(create(&CLSID_TableACG, &IID_IACG, reinterpret_cast<void **>(&generator)), 0);
  IReverseACG *reverse = nullptr;
  ASSERT_EQ(generator->vtbl->query_interface(generator, &IID_IReverseACG,
                                             reinterpret_cast<void **>(&reverse)),
            0);
  EXPECT_EQ(reverse->vtbl->reverse_reserved(reverse), 0);
  EXPECT_EQ(reverse->vtbl->reverse_next(reverse, nullptr, nullptr, nullptr), -65);
  reverse->vtbl->release(reverse);
  generator->vtbl->release(generator);
}

TEST(LibraryEntryPoints, AnswerAsTheEngineExpects)
{
  void *library = dlopen(korageo_library_file().c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(library, nullptr);
  auto can_unload = reinterpret_cast<CO_CAN_UNLOAD_NOW_FUNC>(dlsym(library, "can_unload_now"));
  auto do_register = reinterpret_cast<CO_REGISTER_SERVER_FUNC>(dlsym(library, "register_server"));
  auto do_unregister =
      reinterpret_cast<CO_UNREGISTER_SERVER_FUNC>(dlsym(library, "unregister_server"));
  ASSERT_NE(can_unload, nullptr);
  EXPECT_EQ(can_unload(nullptr), -1);
  EXPECT_EQ(do_register(), 0);
  EXPECT_EQ(do_unregister(), 0);
  dlclose(library);
}

} // namespace class_factory_test
