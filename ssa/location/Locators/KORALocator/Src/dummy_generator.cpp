// The candidate generator without reference data: one candidate text "0",
// handed out on every call, with an empty shape. A search over it ends when
// the matching library's list is full.
#include "Src/component.h"

#include "korageo.h"
#include "korageo_interfaces.h"
#include "le_shape.h"

namespace korageo
{
namespace
{

struct DummyObject {
  const IUnknownVtbl *primary;
  int32_t ref_count;
  const void *tables[1];
};

struct DummyClass {
  using Object = DummyObject;
  static constexpr int kInterfaces = 1;
  static const GUID *iid(int)
  {
    return &IID_IACG;
  }
  static constexpr void (*destroy)(void *) = nullptr;
};

char g_candidate[] = "0";

int32_t get_shape_parameters(IACG *, int32_t *shape_type, LE_COORDREF *coordref, int32_t *has_z,
                             int32_t *has_measure)
{
  if (shape_type == nullptr || coordref == nullptr || has_z == nullptr || has_measure == nullptr)
    return -65;
  *shape_type = 0;
  *has_z = 0;
  *has_measure = 0;
  return 0;
}

int32_t return_candidate_len(IACG *, int32_t, int16_t *length)
{
  if (length == nullptr)
    return -65;
  *length = 1;
  return 0;
}

int32_t get_next_candidate(IACG *, char **candidate)
{
  if (candidate == nullptr)
    return -65;
  *candidate = g_candidate;
  return 0;
}

int32_t get_candidate_parameters(IACG *, const char *candidate, LE_SHAPE *shape,
                                 int32_t *reference_id, int32_t *at_end)
{
  if (candidate == nullptr)
    return -66;
  if (shape == nullptr || reference_id == nullptr || at_end == nullptr)
    return -65;
  const int32_t status = LE_shape_make_nil(shape);
  if (status != 0)
    return status;
  *reference_id = 1;
  *at_end = 0;
  return 0;
}

const IACGVtbl kDummyGenerator = {
    KORAGEO_UNKNOWN_SLOTS(DummyClass, 0, IACG),
    does_nothing, // init
    get_shape_parameters,
    return_candidate_len,
    does_nothing, // find
    get_next_candidate,
    get_candidate_parameters,
    does_nothing, // free_candidates
    does_nothing, // reusable
    does_nothing, // update_properties
    does_nothing, // batch_start
    does_nothing, // batch_finish
    does_nothing, // validate
};

} // namespace

IUnknown *DummyACG_Make()
{
  DummyObject *object = Component<DummyClass>::allocate();
  if (object == nullptr)
    return nullptr;
  object->tables[0] = &kDummyGenerator;
  return reinterpret_cast<IUnknown *>(object);
}

} // namespace korageo
