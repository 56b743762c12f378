// The candidate generator over reference tables: its configuration read
// from the "RD." properties, searches through the normal request's
// queries, candidates handed out one by one, and the reverse search.
#include "Src/component.h"

#include "korageo.h"
#include "korageo_expr.h"
#include "korageo_routines.h"
#include "le_property.h"
#include "le_shape.h"
#include "le_status.h"

#include <cstdlib>

namespace korageo
{
namespace
{

const char *const kTableACGLabel = "ssa/location/Locators/KORALocator/TableACG/TableACG";

struct TableACGObject {
  const IUnknownVtbl *primary;
  int32_t ref_count;
  const void *tables[2];
  TableACGCfg *Cfg;
  LE_INSTANCE *LeInstance;
  Request *Current;      // the request whose layout and shapes the candidates use
  List *CurrentList;     // the candidates handed out
  int32_t NextCandidate; // the next of them
};

void destroy(void *object)
{
  TableACGCfg_delete(static_cast<TableACGObject *>(object)->Cfg);
}

struct TableACGClass {
  using Object = TableACGObject;
  static constexpr int kInterfaces = 2;
  static const GUID *iid(int k)
  {
    return k == 0 ? &IID_IACG : &IID_IReverseACG;
  }
  static constexpr void (*destroy)(void *) = korageo::destroy;
};

TableACGObject *of(IACG *self)
{
  return Component<TableACGClass>::from<0>(self);
}

TableACGObject *of(IReverseACG *self)
{
  return Component<TableACGClass>::from<1>(self);
}

int32_t init(IACG *self, LE_INSTANCE *instance, int32_t count, LE_PROPERTY **properties)
{
  TableACGObject *acg = of(self);
  if (acg->Cfg != nullptr)
    return trace_failed_check(kTableACGLabel, __LINE__, "self->Cfg", -1);
  int32_t status = TableACGCfg_init(&acg->Cfg, instance);
  if (status == 0)
    status = TableACGCfg_read_properties(acg->Cfg, instance, count, properties);
  if (status == 0)
    status = TableACGCfg_set_variable_values(acg->Cfg, count, properties);
  if (status == 0)
    status = TableACGCfg_validate(acg->Cfg);
  if (status == 0)
    status = Request_prepare(&acg->Cfg->NormalRequest, instance, count, properties);
  for (int k = 0; status == 0 && acg->Cfg->SupportIntersections != 0 && k < 2; ++k)
    status = Request_prepare(&acg->Cfg->IntsecRequest[k], instance, count, properties);
  if (status != 0)
    return trace_failed_call(kTableACGLabel, __LINE__, "init", status);
  acg->LeInstance = instance;
  acg->Current = &acg->Cfg->NormalRequest;
  acg->CurrentList = acg->Current->Candidates;
  return 0;
}

int32_t get_shape_parameters(IACG *self, int32_t *shape_type, LE_COORDREF *coordref, int32_t *has_z,
                             int32_t *has_measure)
{
  return TableACGCfg_get_coordref(of(self)->Cfg, shape_type, coordref, has_z, has_measure);
}

int32_t return_candidate_len(IACG *self, int32_t intersection, int16_t *length)
{
  TableACGCfg *cfg = of(self)->Cfg;
  if (cfg == nullptr || length == nullptr)
    return -65;
  *length = static_cast<int16_t>(intersection != 0 ? cfg->IntsecRequest[0].CandBufferSize
                                                   : cfg->NormalRequest.CandBufferSize);
  return 0;
}

// An intersection search runs the left and right requests and joins their
// lines' end nodes; a node with more than 16 lines of one side is no match.
int32_t find(IACG *self, int32_t intersection, MKey *key, MatchPref *preferences)
{
  TableACGObject *acg = of(self);
  TableACGCfg *cfg = acg->Cfg;
  if (cfg == nullptr || key == nullptr || preferences == nullptr)
    return -65;
  cfg->IsIntersection = intersection;
  acg->NextCandidate = 0;
  if (intersection == 0) {
    acg->Current = &cfg->NormalRequest;
    acg->CurrentList = acg->Current->Candidates;
    const int32_t status = Request_run(acg->Current, key, 0, preferences->UseFallback);
    return status != 0 ? trace_failed_call(kTableACGLabel, __LINE__, "Request_run", status) : 0;
  }
  if (cfg->SupportIntersections == 0)
    return trace_failed_check(kTableACGLabel, __LINE__, "SupportIntersections",
                              LE_VLMACG_INTSEC_NOT_SUPPORTED);
  acg->Current = &cfg->IntsecRequest[0];
  acg->CurrentList = cfg->IntersectionCandidates;
  int32_t status = 0;
  for (int k = 0; status == 0 && k < 2; ++k)
    status = Request_run(&cfg->IntsecRequest[k], key, 1, preferences->UseFallback);
  if (status == 0)
    status = TableACGCfg_find_intersections(cfg, acg->LeInstance);
  if (status == LE_VLMACG_TOO_MANY_INTSEC_SEGMENTS) {
    trace_failed_call(kTableACGLabel, __LINE__, "TableACGCfg_find_intersections", status);
    return LE_NO_MATCH;
  }
  return status != 0 ? trace_failed_call(kTableACGLabel, __LINE__, "intersections", status) : 0;
}

int32_t get_next_candidate(IACG *self, char **candidate)
{
  TableACGObject *acg = of(self);
  if (candidate == nullptr || acg->CurrentList == nullptr)
    return -65;
  if (acg->NextCandidate >= ListGetCount(acg->CurrentList))
    return -4;
  *candidate = static_cast<char *>(ListGet(acg->CurrentList, acg->NextCandidate++));
  return 0;
}

int32_t get_candidate_parameters(IACG *self, const char *candidate, LE_SHAPE *shape,
                                 int32_t *reference_id, int32_t *at_end)
{
  TableACGObject *acg = of(self);
  if (acg->Current == nullptr)
    return -65;
  return Request_get_candidate_parameters(acg->Current, candidate, shape, reference_id, at_end);
}

int32_t free_candidates(IACG *self)
{
  TableACGObject *acg = of(self);
  if (acg->Cfg == nullptr)
    return -65;
  Request_free_candidates(&acg->Cfg->NormalRequest);
  Request_free_candidates(&acg->Cfg->IntsecRequest[0]);
  Request_free_candidates(&acg->Cfg->IntsecRequest[1]);
  TableACGCfg_free_intersections(acg->Cfg);
  acg->NextCandidate = 0;
  return 0;
}

int32_t reusable(IACG *self, LE_INSTANCE *, int32_t count, LE_PROPERTY **properties)
{
  return TableACGCfg_reusable(of(self)->Cfg, count, properties);
}

int32_t update_properties(IACG *self, LE_INSTANCE *instance, int32_t count,
                          LE_PROPERTY **properties)
{
  TableACGObject *acg = of(self);
  if (acg->Cfg == nullptr)
    return -65;
  char value[LE_PROPERTY_VALUE_BUFFER] = "";
  if (_LE_get_single_property(count, properties, "SpellingSensitivity", value) != 0)
    value[0] = '\0';
  const double sensitivity = std::strtod(value, nullptr);
  const int32_t weight = sensitivity >= -2147483648.0 && sensitivity <= 2147483647.0
                             ? static_cast<int32_t>(sensitivity)
                             : 0;
  acg->Cfg->SpellingThreshold = PROX_SetMaxCompareWeight(weight);
  acg->LeInstance = instance;
  int32_t status = Request_update_properties(&acg->Cfg->NormalRequest, instance, count, properties);
  for (int k = 0; status == 0 && acg->Cfg->SupportIntersections != 0 && k < 2; ++k)
    status = Request_update_properties(&acg->Cfg->IntsecRequest[k], instance, count, properties);
  return status;
}

template <int32_t (*Step)(Request *)> int32_t each_request(IACG *self)
{
  TableACGCfg *cfg = of(self)->Cfg;
  if (cfg == nullptr)
    return -65;
  int32_t status = Step(&cfg->NormalRequest);
  if (status == 0)
    status = Step(&cfg->IntsecRequest[0]);
  if (status == 0)
    status = Step(&cfg->IntsecRequest[1]);
  return status;
}

int32_t validate(IACG *self)
{
  return TableACGCfg_validate(of(self)->Cfg);
}

int32_t reverse_query(IReverseACG *self, const double *point, double tolerance,
                      int32_t intersection, MatchPref *preferences)
{
  TableACGObject *acg = of(self);
  TableACGCfg *cfg = acg->Cfg;
  if (cfg == nullptr || point == nullptr || preferences == nullptr)
    return -65;
  Request *request = intersection != 0 ? &cfg->IntsecRequest[0] : &cfg->NormalRequest;
  Request_free_candidates(request);
  int32_t shape_type = 0;
  int32_t has_z = 0;
  int32_t has_measure = 0;
  LE_COORDREF *coordref = nullptr;
  LE_SHAPE *search_point = nullptr;
  int32_t status = LE_coordref_create(acg->LeInstance, &coordref);
  if (status == 0)
    status = TableACGCfg_get_coordref(cfg, &shape_type, coordref, &has_z, &has_measure);
  if (status == 0)
    status = LE_shape_create(acg->LeInstance, coordref, &search_point);
  const VL_POINT at{point[0], point[1]};
  if (status == 0)
    status = LE_shape_generate_point(1, &at, nullptr, nullptr, search_point);
  if (status == 0)
    status = Request_run_reverse(request, acg->LeInstance, search_point, tolerance, intersection,
                                 preferences);
  LE_shape_free(search_point);
  LE_coordref_free(coordref);
  acg->Current = request;
  acg->CurrentList = request->Candidates;
  acg->NextCandidate = 0;
  cfg->IsIntersection = intersection;
  return status != 0 ? trace_failed_call(kTableACGLabel, __LINE__, "reverse_query", status) : 0;
}

int32_t reverse_next(IReverseACG *self, char **candidate, LE_SHAPE *shape, int32_t *reference_id)
{
  TableACGObject *acg = of(self);
  if (candidate == nullptr || shape == nullptr || reference_id == nullptr ||
      acg->CurrentList == nullptr)
    return -65;
  if (acg->NextCandidate >= ListGetCount(acg->CurrentList))
    return -4;
  *candidate = static_cast<char *>(ListGet(acg->CurrentList, acg->NextCandidate++));
  int32_t at_end = 0;
  return Request_get_candidate_parameters(acg->Current, *candidate, shape, reference_id, &at_end);
}

const IACGVtbl kGenerator = {
    KORAGEO_UNKNOWN_SLOTS(TableACGClass, 0, IACG),
    init,
    get_shape_parameters,
    return_candidate_len,
    find,
    get_next_candidate,
    get_candidate_parameters,
    free_candidates,
    reusable,
    update_properties,
    each_request<Request_batch_start>,
    each_request<Request_batch_finish>,
    validate,
};

const IReverseACGVtbl kReverse = {
    KORAGEO_UNKNOWN_SLOTS(TableACGClass, 1, IReverseACG),
    reverse_query,
    reverse_next,
    does_nothing,
};

} // namespace

IUnknown *TableACG_Make()
{
  auto *object = Component<TableACGClass>::allocate();
  if (object == nullptr)
    return nullptr;
  object->tables[0] = &kGenerator;
  object->tables[1] = &kReverse;
  return reinterpret_cast<IUnknown *>(object);
}

} // namespace korageo
