// The geocoder's set-up: init, reuse, validation and freeing, and its
// class tables.
#include "Src/geocoder/geocoder.h"
#include "Src/property_lookup.h"

#include "korageo.h"
#include "korageo_routines.h"
#include "korageo_rule_files.h"
#include "kpproj.h"
#include "le_instance.h"
#include "le_property.h"
#include "le_shape.h"
#include "le_status.h"
#include "le_text.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace korageo
{
namespace
{

const char *const LABEL = "ssa/location/Locators/KORALocator/Src/KORAGeocoder";

struct GeocoderClass {
  using Object = Geocoder;
  static constexpr int kInterfaces = 2;
  static const GUID *iid(int k)
  {
    return k == 0 ? &IID_ILocate : &IID_IReverseLocate;
  }
  static constexpr void (*destroy)(void *) = geocoder_destroy;
};

const ILocateVtbl kGeocoderLocate = {
    KORAGEO_UNKNOWN_SLOTS(GeocoderClass, 0, ILocate),
    geocoder_locate,
    geocoder_get_next_result,
    geocoder_batch_locate,
    geocoder_describe_input,
    geocoder_free_input_descriptions,
    geocoder_describe_output,
    geocoder_free_output_descriptions,
    geocoder_describe_shape_parameters,
    geocoder_set_property,
    geocoder_init,
    geocoder_validate,
    geocoder_reusable,
};
const IReverseLocateVtbl kGeocoderReverse = {
    KORAGEO_UNKNOWN_SLOTS(GeocoderClass, 1, IReverseLocate),
    geocoder_reverse_locate,
    geocoder_reverse_next,
};

void *allocate_zeroed(KORA_LIB *, uint32_t size)
{
  return std::calloc(1, size);
}
void *reallocate(KORA_LIB *, void *block, uint32_t size)
{
  return std::realloc(block, size);
}
void release_block(KORA_LIB *, void *block)
{
  std::free(block);
}
// Rule files along the geocoder's search path.
void *open_on_path(KORA_LIB *library, const char *name, const char *mode)
{
  auto *g = static_cast<Geocoder *>(KORA_LibGetClientData(library));
  if (g == nullptr || name == nullptr)
    return nullptr;
  return fopen_with_search_path(name, mode, g->GeocodePath);
}

int32_t install_callbacks(Geocoder *g, bool rule_tables)
{
  KORA_cbSet(g->KoraLib, KORA_CB_ALLOC, reinterpret_cast<KORA_CALLBACK>(allocate_zeroed));
  KORA_cbSet(g->KoraLib, KORA_CB_REALLOC, reinterpret_cast<KORA_CALLBACK>(reallocate));
  KORA_cbSet(g->KoraLib, KORA_CB_FREE, reinterpret_cast<KORA_CALLBACK>(release_block));
  if (rule_tables)
    return tbl_install_callbacks(g->KoraLib);
  return KORA_cbSet(g->KoraLib, KORA_CB_OPEN, reinterpret_cast<KORA_CALLBACK>(open_on_path));
}

// The number of k >= 0 with 10^k < value.
int32_t powers_below(double value)
{
  int32_t count = 0;
  for (double power = 1; power < value && count < 400; power *= 10)
    ++count;
  return count;
}

int32_t derive_reference_parameters(Geocoder *g)
{
  int16_t lengths[2] = {0, 0};
  for (int32_t k = 0; k < 2; ++k) {
    const int32_t status = g->ACG->vtbl->return_candidate_len(g->ACG, k, &lengths[k]);
    if (status != 0)
      return trace_failed_call(LABEL, __LINE__, "return_candidate_len", status);
  }
  int32_t status = Candidate_create(&g->result, lengths[0] > lengths[1] ? lengths[0] : lengths[1]);
  if (status != 0)
    return trace_failed_check(LABEL, __LINE__, "Candidate_create", status);
  status = LE_coordref_create(g->LeInstance, &g->Coordref);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "LE_coordref_create", status);
  int32_t shape_type = 0;
  int32_t has_z = 0;
  int32_t has_measure = 0;
  status = g->ACG->vtbl->get_shape_parameters(g->ACG, &shape_type, g->Coordref, &has_z,
                                               &has_measure);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "get_shape_parameters", status);

  g->Pref.UseGeoOffset = 0;
  g->Pref.UnitFactor = 1.0;
  KP_COORDSYS cs = nullptr;
  if (LE_coordref_get_coordsys(g->Coordref, &cs) == 0 && cs != nullptr) {
    if (kp_geogcs_p(cs)) {
      g->Pref.UseGeoOffset = 1;
      g->Pref.UnitFactor = kp_unit_factor(kp_geogcs_unit(static_cast<KP_GEOGCS>(cs)));
    } else if (kp_projcs_p(cs)) {
      g->Pref.UnitFactor = kp_unit_factor(kp_projcs_unit(static_cast<KP_PROJCS>(cs)));
    }
    kp_coordsys_del(cs);
  }
  if (!(g->Pref.UnitFactor > 0) || !std::isfinite(g->Pref.UnitFactor))
    g->Pref.UnitFactor = 1.0;

  status = LE_shape_create(g->LeInstance, g->Coordref, &g->result->Shape);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "LE_shape_create", status);
  if (g->RevACG != nullptr) {
    status = LE_shape_create(g->LeInstance, g->Coordref, &g->RevShape);
    if (status == 0)
      status = LE_shape_create(g->LeInstance, g->Coordref, &g->RevResultShape);
    if (status != 0)
      return trace_failed_call(LABEL, __LINE__, "LE_shape_create", status);
  }

  LFLOAT false_x = 0;
  LFLOAT false_y = 0;
  LFLOAT units = 1;
  VL_ENVELOPE envelope{};
  LE_coordref_get_xy(g->Coordref, &false_x, &false_y, &units);
  LE_coordref_get_xy_envelope(g->Coordref, &envelope);
  g->XYDecimalDigits = powers_below(units) + 2;
  double largest = 0;
  for (double bound : {envelope.minx, envelope.miny, envelope.maxx, envelope.maxy})
    if (std::fabs(bound) > largest)
      largest = std::fabs(bound);
  g->XYColumnSize = powers_below(largest) + g->XYDecimalDigits + 2;
  return 0;
}

int32_t start(Geocoder *g, LE_INSTANCE *instance, int32_t count, LE_PROPERTY **properties)
{
  char path[LE_PROPERTY_VALUE_BUFFER];
  if (get_geocode_path_by_property(count, properties, path, sizeof path) != 0 ||
      std::strlen(path) > static_cast<size_t>(kGeocodePathLength))
    return trace_failed_check(LABEL, __LINE__, "get_geocode_path_by_property",
                              LE_INVALID_PROPERTY_VALUE, "GeocodePath");
  std::strcpy(g->GeocodePath, path);

  if (KORA_LibInit(&g->KoraLib) == 0 || g->KoraLib == nullptr)
    return trace_failed_check(LABEL, __LINE__, "KORA_LibInit", -1);
  char value[LE_PROPERTY_VALUE_BUFFER];
  const bool rule_tables =
      _LE_get_single_property(count, properties, "UseRuleTables", value) == 0 &&
      STRICMP(Trim(value), "TRUE") == 0;
  install_callbacks(g, rule_tables);
  KORA_LibSetClientData(g->KoraLib, g);

  char library[LE_PROPERTY_VALUE_BUFFER];
  if (_LE_get_single_property(count, properties, "Query.Library", library) != 0)
    return trace_failed_check(LABEL, __LINE__, "Query.Library", -1);
  if (_LE_get_single_property(count, properties, "Query.CLSID", value) != 0)
    return trace_failed_check(LABEL, __LINE__, "Query.CLSID", -1);
  CO_convert_string_to_guid(value, &g->acg_clsid);
  void *generator = nullptr;
  int32_t status = CO_create_instance_from_lib(Trim(library), &g->acg_clsid, &IID_IACG, &generator);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "CO_create_instance_from_lib", status);
  if (generator == nullptr)
    return trace_failed_check(LABEL, __LINE__, "self->ACG", -1);
  g->ACG = static_cast<IACG *>(generator);

  status = g->ACG->vtbl->init(g->ACG, instance, count, properties);
  if (status != 0)
    return LE_check_error(nullptr, nullptr, status, "IACG::init");
  void *reverse = nullptr;
  if (g->ACG->vtbl->query_interface(g->ACG, &IID_IReverseACG, &reverse) == 0)
    g->RevACG = static_cast<IReverseACG *>(reverse);

  int32_t intersections = 0;
  if (_LE_get_single_property(count, properties, "SupportIntersections", value) == 0)
    intersections = STRICMP(Trim(value), "TRUE") == 0;
  g->SupportIntersections = intersections;
  char files[4][LE_PROPERTY_VALUE_BUFFER] = {"", "", "", ""};
  const char *const names[4] = {"FileMAT", "FileSTN", "IntFileMAT", "IntFileSTN"};
  for (int32_t k = 0; k < 4; ++k)
    if (_LE_get_single_property(count, properties, names[k], files[k]) == 0)
      Trim(files[k]);
  status = Matcher_init(&g->Matchers[0], instance, g->KoraLib, files[0], files[1], g->GeocodePath,
                        g->ACG, 0);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "Matcher_init", status);
  if (g->SupportIntersections) {
    status = Matcher_init(&g->Matchers[1], instance, g->KoraLib, files[2], files[3],
                          g->GeocodePath, g->ACG, 1);
    if (status != 0)
      return trace_failed_call(LABEL, __LINE__, "Matcher_init", status);
  }

  status = derive_reference_parameters(g);
  if (status != 0)
    return status;
  g->ReverseBuffers = ListNew();
  if (g->ReverseBuffers == nullptr)
    return trace_failed_check(LABEL, __LINE__, "self->ReverseBuffers", -12);
  status = geocoder_set_property(reinterpret_cast<ILocate *>(&g->tables[0]), instance, count,
                                 properties);
  if (status != 0)
    return LE_check_error(nullptr, nullptr, status, "KORAGeocoder::set_property");
  geocoder_copy_output_descriptors(g);
  return 0;
}

bool files_equal(int32_t count, LE_PROPERTY **properties, const char *name, const char *kept)
{
  char value[LE_PROPERTY_VALUE_BUFFER] = "";
  if (_LE_get_single_property(count, properties, name, value) != 0)
    value[0] = '\0';
  Trim(value);
  char cut[32];
  std::strncpy(cut, value, 31);
  cut[31] = '\0';
  return STRICMP(cut, kept) == 0;
}

} // namespace

void free_texts(char **texts, int32_t count)
{
  if (texts == nullptr)
    return;
  for (int32_t i = 0; i < count; ++i)
    std::free(texts[i]);
  std::free(texts);
}

Geocoder *geocoder_of_locate(ILocate *self)
{
  return Component<GeocoderClass>::from<0>(self);
}

Geocoder *geocoder_of_reverse(IReverseLocate *self)
{
  return Component<GeocoderClass>::from<1>(self);
}

int32_t geocoder_init(ILocate *self, LE_INSTANCE *instance, int32_t count,
                      LE_PROPERTY **properties)
{
  Geocoder *g = geocoder_of_locate(self);
  if (g->Initialized) {
    LE_error_log(instance, "attempt to initialize geocoder twice!\n");
    return trace_failed_check(LABEL, __LINE__, "self->Initialized", -1);
  }
  g->Initialized = 1;
  g->LeInstance = instance;
  return guarded([&] { return start(g, instance, count, properties); });
}

int32_t geocoder_validate(ILocate *self)
{
  Geocoder *g = geocoder_of_locate(self);
  if (g->ACG == nullptr)
    return trace_failed_check(LABEL, __LINE__, "self->ACG", -1);
  return g->ACG->vtbl->validate(g->ACG);
}

int32_t geocoder_reusable(ILocate *self, LE_INSTANCE *instance, int32_t count,
                          LE_PROPERTY **properties)
{
  Geocoder *g = geocoder_of_locate(self);
  if (g->ACG == nullptr)
    return -1;
  char value[LE_PROPERTY_VALUE_BUFFER];
  if (_LE_get_single_property(count, properties, "Query.CLSID", value) != 0) {
    LE_error_log(instance, "KORAGeocoder::reusable: no Query.CLSID\n");
    return -1;
  }
  GUID clsid{};
  CO_convert_string_to_guid(value, &clsid);
  if (!CO_guid_equal(&clsid, &g->acg_clsid))
    return -1;
  // FALSE when absent; more than one, or a value other than TRUE or FALSE,
  // is no match.
  int32_t intersections = 0;
  const int32_t given = count_named(count, properties, "SupportIntersections");
  if (given > 1 || (given == 1 && _LE_get_single_bool_property(count, properties,
                                                               "SupportIntersections",
                                                               &intersections) != 0))
    return -1;
  if (intersections != g->SupportIntersections)
    return -1;
  char path[LE_PROPERTY_VALUE_BUFFER];
  if (get_geocode_path_by_property(count, properties, path, sizeof path) != 0 ||
      std::strcmp(path, g->GeocodePath) != 0)
    return -1;
  if (!files_equal(count, properties, "FileMAT", g->Matchers[0].FilenameMAT) ||
      !files_equal(count, properties, "FileSTN", g->Matchers[0].FilenameSTN))
    return -1;
  if (g->SupportIntersections &&
      (!files_equal(count, properties, "IntFileMAT", g->Matchers[1].FilenameMAT) ||
       !files_equal(count, properties, "IntFileSTN", g->Matchers[1].FilenameSTN)))
    return -1;
  return g->ACG->vtbl->reusable(g->ACG, instance, count, properties);
}

int32_t geocoder_describe_shape_parameters(ILocate *self, int32_t *shape_type,
                                           LE_COORDREF *coordref, int32_t *has_z,
                                           int32_t *has_measure)
{
  Geocoder *g = geocoder_of_locate(self);
  if (shape_type == nullptr || coordref == nullptr || has_z == nullptr || has_measure == nullptr)
    return -65;
  if (g->ACG == nullptr)
    return trace_failed_check(LABEL, __LINE__, "self->ACG", -1);
  return g->ACG->vtbl->get_shape_parameters(g->ACG, shape_type, coordref, has_z, has_measure);
}

void geocoder_destroy(void *object)
{
  auto *g = static_cast<Geocoder *>(object);
  Matcher_close(&g->Matchers[0]);
  Matcher_close(&g->Matchers[1]);
  Candidate_free(g->result);
  if (g->RevACG != nullptr)
    g->RevACG->vtbl->release(g->RevACG);
  if (g->ACG != nullptr)
    g->ACG->vtbl->release(g->ACG);
  if (g->RevShape != nullptr)
    LE_shape_free(g->RevShape);
  if (g->RevResultShape != nullptr)
    LE_shape_free(g->RevResultShape);
  if (g->Coordref != nullptr)
    LE_coordref_free(g->Coordref);
  free_texts(g->MKeyFields, g->NumMKeyFields);
  free_texts(g->StandMKeyFields, g->NumStandMKeyFields);
  free_texts(g->IntsecConnectors, g->NumIntsecConnectors);
  _LE_free_input_desc_from_properties(g->NumDefaultInputFields, g->DefaultInputFields,
                                      g->DefaultInputAliases, g->DefaultInputFieldsRequired,
                                      g->DefaultInputFieldSizes);
  LE_free_property(g->NumMKeyAliasProperties, g->MKeyAliasProperties);
  PAT_free(g->PlacenameAlias);
  for (char *text : g->ReverseFMT)
    std::free(text);
  ListDelete(g->ReverseBuffers);
  if (g->KoraLib != nullptr)
    KORA_LibFree(g->KoraLib);
}

IUnknown *KORAGeocoder_Make()
{
  Geocoder *g = Component<GeocoderClass>::allocate();
  if (g == nullptr)
    return nullptr;
  g->tables[0] = &kGeocoderLocate;
  g->tables[1] = &kGeocoderReverse;
  g->MKeyXXInd = -1;
  return reinterpret_cast<IUnknown *>(g);
}

} // namespace korageo
