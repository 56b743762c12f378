// A candidate generator library of the geocoder tests, answering IACG and
// IReverseACG with the texts and shapes of scripted_acg_state().
#include "scripted_acg_control.h"

#include "korageo.h"
#include "le_com.h"
#include "le_shape.h"
#include "le_status.h"

#include <cstddef>
#include <cstdlib>

namespace
{

int32_t g_LibraryRefCount = 0;
VLS_MUTEX *g_LibraryMutex = nullptr;
ScriptedACGState g_state;

struct ScriptedObject {
  const IUnknownVtbl *primary;
  int32_t ref_count;
  const IACGVtbl *generator;
  const IReverseACGVtbl *reverse;
};

CO_MEMBER g_members[3];
int32_t g_members_initialized = 0;

void fill_members()
{
  g_members[0] = {IID_IUnknown, 0};
  g_members[1] = {IID_IACG, static_cast<int32_t>(offsetof(ScriptedObject, generator))};
  g_members[2] = {IID_IReverseACG, static_cast<int32_t>(offsetof(ScriptedObject, reverse))};
}

template <size_t Offset> ScriptedObject *object_of(void *self)
{
  return reinterpret_cast<ScriptedObject *>(static_cast<char *>(self) - Offset);
}

template <size_t Offset, class I> int32_t query(I *self, const GUID *iid, void **out)
{
  return std_unknown_query_interface_loop(fill_members, &g_members_initialized, 0, g_members, 3,
                                          object_of<Offset>(self), iid, out, g_LibraryMutex);
}
template <size_t Offset, class I> int32_t add_ref(I *self)
{
  return std_unknown_add_ref(object_of<Offset>(self), &g_LibraryRefCount, g_LibraryMutex);
}
template <size_t Offset, class I> int32_t release(I *self)
{
  ScriptedObject *object = object_of<Offset>(self);
  return std_unknown_release(object, object, nullptr, &g_LibraryRefCount, g_LibraryMutex);
}

constexpr size_t kGenerator = offsetof(ScriptedObject, generator);
constexpr size_t kReverse = offsetof(ScriptedObject, reverse);

const IUnknownVtbl kUnknown = {query<0, IUnknown>, add_ref<0, IUnknown>, release<0, IUnknown>};

int32_t make_shape(const scripted::Scripted &c, LE_SHAPE *shape)
{
  if (c.points.empty())
    return LE_shape_make_nil(shape);
  if (c.points.size() == 1)
    return LE_shape_generate_point(1, c.points.data(), nullptr, nullptr, shape);
  const int32_t parts[] = {0};
  return LE_shape_generate_line(static_cast<int32_t>(c.points.size()), 1, parts, c.points.data(),
                                nullptr, nullptr, shape);
}

const IACGVtbl kGenerator_ = {
    query<kGenerator, IACG>,
    add_ref<kGenerator, IACG>,
    release<kGenerator, IACG>,
    [](IACG *, LE_INSTANCE *, int32_t, LE_PROPERTY **) {
      ++g_state.inits;
      return int32_t{0};
    },
    [](IACG *, int32_t *type, LE_COORDREF *coordref, int32_t *z, int32_t *m) {
      if (!g_state.coordsys.empty())
        LE_coordref_set_by_description(coordref, g_state.coordsys.c_str());
      LE_coordref_set_xy(coordref, g_state.false_x, g_state.false_y, g_state.xy_units);
      *type = 2;
      *z = 0;
      *m = 0;
      return int32_t{0};
    },
    [](IACG *, int32_t, int16_t *length) {
      *length = g_state.length;
      return int32_t{0};
    },
    [](IACG *, int32_t, MKey *, MatchPref *) {
      g_state.next = 0;
      return int32_t{0};
    },
    [](IACG *, char **text) {
      if (g_state.next >= g_state.candidates.size())
        return int32_t{-4};
      *text = g_state.candidates[g_state.next++].text.data();
      return int32_t{0};
    },
    [](IACG *, const char *text, LE_SHAPE *shape, int32_t *id, int32_t *at_end) {
      for (size_t i = 0; i < g_state.candidates.size(); ++i) {
        const scripted::Scripted &c = g_state.candidates[i];
        if (c.text != text)
          continue;
        *id = static_cast<int32_t>(i + 1);
        *at_end = c.at_end;
        return make_shape(c, shape);
      }
      return int32_t{-1};
    },
    [](IACG *) { return int32_t{0}; },
    [](IACG *, LE_INSTANCE *, int32_t, LE_PROPERTY **) { return int32_t{0}; },
    [](IACG *, LE_INSTANCE *, int32_t, LE_PROPERTY **) { return int32_t{0}; },
    [](IACG *) {
      ++g_state.batch_starts;
      return int32_t{0};
    },
    [](IACG *) {
      ++g_state.batch_finishes;
      return int32_t{0};
    },
    [](IACG *) { return int32_t{0}; },
};

const IReverseACGVtbl kReverse_ = {
    query<kReverse, IReverseACG>,
    add_ref<kReverse, IReverseACG>,
    release<kReverse, IReverseACG>,
    [](IReverseACG *, const double *point, double tolerance, int32_t intersection, MatchPref *) {
      g_state.query_point[0] = point[0];
      g_state.query_point[1] = point[1];
      g_state.query_tolerance = tolerance;
      g_state.query_intersection = intersection;
      g_state.next_feature = 0;
      return int32_t{0};
    },
    [](IReverseACG *, char **text, LE_SHAPE *shape, int32_t *id) {
      if (g_state.next_feature >= g_state.features.size())
        return int32_t{-4};
      scripted::Scripted &c = g_state.features[g_state.next_feature++];
      *text = c.text.data();
      *id = static_cast<int32_t>(g_state.next_feature);
      return make_shape(c, shape);
    },
    [](IReverseACG *) { return int32_t{0}; },
};

} // namespace

extern "C" {

ScriptedACGState *scripted_acg_state()
{
  return &g_state;
}

int32_t create_instance(const GUID *, const GUID *iid, void **out)
{
  *out = nullptr;
  if (!CO_guid_equal(iid, &IID_IACG))
    return LE_CREATE_INSTANCE_FAILED;
  auto *object = static_cast<ScriptedObject *>(std::calloc(1, sizeof(ScriptedObject)));
  if (object == nullptr)
    return -12;
  object->primary = &kUnknown;
  object->generator = &kGenerator_;
  object->reverse = &kReverse_;
  void *generator = &object->generator;
  kGenerator_.add_ref(static_cast<IACG *>(generator));
  *out = generator;
  return 0;
}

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

int32_t can_unload_now(CO_LIBRARY *)
{
  return -1;
}

} // extern "C"
