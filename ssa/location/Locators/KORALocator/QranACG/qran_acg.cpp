// The street-database candidate generator: set-up from the locator's
// properties, address and intersection searches with their retries by
// city and without the state, candidates and their shapes.
#include "QranACG/qran_acg.h"
#include "QranACG/qran_paths.h"

#include "korageo.h"
#include "korageo_mkey.h"
#include "korageo_routines.h"
#include "le_instance.h"
#include "le_property.h"
#include "le_shape.h"
#include "le_status.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace korageo
{
namespace
{

QranACGObject *of(IACG *self)
{
  return Component<QranACGClass>::from<0>(self);
}

int compare_names(const char *a, const char *b, void *threshold)
{
  return _strprox(a, b, *static_cast<int32_t *>(threshold));
}

struct KeyField {
  const char *address; // NULL: not filled for addresses
  const char *intersection;
  size_t offset;
  int32_t width;
};

const KeyField kKeyFields[] = {
    {"HN", nullptr, offsetof(_QRANGeocodeParams, house_number), 12},
    {"PD", "P1", offsetof(_QRANGeocodeParams, prefix_direction), 4},
    {"PT", "E1", offsetof(_QRANGeocodeParams, prefix_type), 8},
    {"SN", "S1", offsetof(_QRANGeocodeParams, street_name), 32},
    {"ST", "T1", offsetof(_QRANGeocodeParams, street_type), 8},
    {"SD", "D1", offsetof(_QRANGeocodeParams, suffix_direction), 4},
    {nullptr, "P2", offsetof(_QRANGeocodeParams, second_prefix_direction), 4},
    {nullptr, "E2", offsetof(_QRANGeocodeParams, second_prefix_type), 8},
    {nullptr, "S2", offsetof(_QRANGeocodeParams, second_street_name), 32},
    {nullptr, "T2", offsetof(_QRANGeocodeParams, second_street_type), 8},
    {nullptr, "D2", offsetof(_QRANGeocodeParams, second_suffix_direction), 4},
    {"CT", "CT", offsetof(_QRANGeocodeParams, city), 28},
    {"ZP", "ZP", offsetof(_QRANGeocodeParams, zip), 12},
    {"SA", "SA", offsetof(_QRANGeocodeParams, state), 24},
};

// The record of the key's fields and its search style (0: nothing to
// search by).
int32_t fill_parameters(MKey *key, int32_t intersection, _QRANGeocodeParams &record)
{
  record = _QRANGeocodeParams{};
  for (const KeyField &field : kKeyFields) {
    const char *name = intersection != 0 ? field.intersection : field.address;
    if (name != nullptr)
      MKey_get_field_value(key, name, reinterpret_cast<char *>(&record) + field.offset,
                           field.width);
  }
  if (std::strlen(record.zip) >= 5)
    return intersection != 0 ? QRAN_SEARCH_INTERSECTION_ZIP : QRAN_SEARCH_ADDRESS_ZIP;
  if (record.city[0] != '\0')
    return intersection != 0 ? QRAN_SEARCH_INTERSECTION_CITY : QRAN_SEARCH_ADDRESS_CITY;
  return 0;
}

void close_search(QranACGObject *acg)
{
  if (acg->search != nullptr && acg->lib != nullptr)
    acg->lib->GeocodeExClose(acg->db, &acg->search);
  acg->search = nullptr;
}

constexpr int32_t kFound = 1;

// One search: kFound, 0 for none, or the library's failure.
int32_t attempt(QranACGObject *acg, const _QRANGeocodeParams &record)
{
  close_search(acg);
  if (acg->lib->GeocodeEx(acg->db, &record, &acg->search) > 0)
    return kFound;
  const int32_t error = acg->lib->GetError(acg->db);
  if (error != 0 && error != 20) {
    char message[256] = "";
    acg->lib->GetExtendedErrorMessage(acg->db, message, sizeof message);
    message[sizeof message - 1] = '\0';
    return trace_failed_check(kQranACGLabel, __LINE__, "QRANGeocodeEx",
                              LE_QRANACG_GEOCODING_QUERY_ERROR, message);
  }
  return 0;
}

int32_t search(QranACGObject *acg, _QRANGeocodeParams &record, int32_t intersection)
{
  const int32_t zip_style =
      intersection != 0 ? QRAN_SEARCH_INTERSECTION_ZIP : QRAN_SEARCH_ADDRESS_ZIP;
  int32_t status = attempt(acg, record);
  if (status != 0)
    return status == kFound ? 0 : status;
  if (record.search_mode != zip_style)
    return LE_NO_MATCH;
  if (record.city[0] != '\0') {
    record.search_mode =
        intersection != 0 ? QRAN_SEARCH_INTERSECTION_CITY : QRAN_SEARCH_ADDRESS_CITY;
    if ((status = attempt(acg, record)) != 0)
      return status == kFound ? 0 : status;
  }
  if (record.state[0] != '\0') {
    record.search_mode = zip_style;
    std::memset(record.state, 0, sizeof record.state);
    if ((status = attempt(acg, record)) != 0)
      return status == kFound ? 0 : status;
  }
  return LE_NO_MATCH;
}

int32_t init(IACG *self, LE_INSTANCE *instance, int32_t count, LE_PROPERTY **properties)
{
  QranACGObject *acg = of(self);
  if (acg->lib != nullptr)
    return trace_failed_check(kQranACGLabel, __LINE__, "self->lib", -1);
  acg->instance = instance;
  int32_t status = QRANLibrary_init(&acg->lib);
  if (status != 0)
    return status;
  if ((status = acg->lib->LibInit(&acg->libctx)) != 0)
    return trace_failed_call(kQranACGLabel, __LINE__, "QRANLibInit", status);
  if ((status = street_database_path(count, properties, acg->file, acg->given_file)) != 0)
    return status;
  int32_t coordsys = 0;
  if (acg->lib->GetCoordsysIDByFilename(acg->libctx, acg->file, &coordsys) != 0)
    return trace_failed_check(kQranACGLabel, __LINE__, "QRANGetCoordsysIDByFilename",
                              LE_QRANACG_CANNOT_LOAD_QRN_FILE, acg->given_file);
  const VL_ENVELOPE extent{-200.0, -100.0, 200.0, 100.0};
  if ((status = LE_coordref_create(instance, &acg->coordref)) != 0 ||
      (status = LE_coordref_set_by_id(acg->coordref, coordsys)) != 0 ||
      (status = LE_coordref_set_xy_by_envelope(acg->coordref, &extent)) != 0)
    return trace_failed_call(kQranACGLabel, __LINE__, "coordref", status);
  if ((status = LE_shape_create(instance, acg->coordref, &acg->rev_shape)) != 0)
    return trace_failed_call(kQranACGLabel, __LINE__, "LE_shape_create", status);
  acg->rev_chain_list = ListNew();
  if (acg->rev_chain_list == nullptr)
    return trace_failed_check(kQranACGLabel, __LINE__, "rev_chain_list", -12);
  return 0;
}

int32_t get_shape_parameters(IACG *self, int32_t *shape_type, LE_COORDREF *coordref, int32_t *has_z,
                             int32_t *has_measure)
{
  QranACGObject *acg = of(self);
  if (shape_type == nullptr || coordref == nullptr || has_z == nullptr || has_measure == nullptr)
    return -65;
  if (acg->coordref == nullptr)
    return trace_failed_check(kQranACGLabel, __LINE__, "self->coordref", -1);
  *shape_type = 1;
  *has_z = 0;
  *has_measure = 0;
  return LE_coordref_duplicate(acg->coordref, coordref);
}

int32_t return_candidate_len(IACG *, int32_t intersection, int16_t *length)
{
  if (length == nullptr)
    return 1;
  *length = static_cast<int16_t>(intersection != 0 ? kIntersectionCandidateLength
                                                   : kAddressCandidateLength);
  return 0;
}

int32_t find(IACG *self, int32_t intersection, MKey *key, MatchPref *)
{
  QranACGObject *acg = of(self);
  if (key == nullptr)
    return -65;
  if (acg->lib == nullptr)
    return trace_failed_check(kQranACGLabel, __LINE__, "self->lib", -1);
  acg->intersection = intersection;
  close_search(acg);
  _QRANGeocodeParams record{};
  record.search_mode = fill_parameters(key, intersection, record);
  if (record.search_mode == 0)
    return LE_NO_MATCH;
  const int32_t status = QranACG_open_database(acg);
  if (status != 0)
    return status;
  return search(acg, record, intersection);
}

int32_t get_next_candidate(IACG *self, char **candidate)
{
  QranACGObject *acg = of(self);
  if (candidate == nullptr)
    return -65;
  if (acg->search == nullptr)
    return -4;
  char *text = nullptr;
  const int status = acg->intersection != 0
                         ? acg->lib->GeocodeExGetIntersectionCandidate(acg->db, acg->search, &text)
                         : acg->lib->GeocodeExGetCandidate(acg->db, acg->search, &text);
  if (status != 0 || text == nullptr)
    return -4;
  *candidate = text;
  return 0;
}

// The decimal number of `width` characters at `position` of a text that
// must reach that far.
bool number_at(const char *text, size_t position, size_t width, int32_t *value)
{
  if (strnlen(text, position + width) < position + width)
    return false;
  const std::string digits(text + position, width);
  char *end = nullptr;
  const long number = std::strtol(digits.c_str(), &end, 10);
  *value = static_cast<int32_t>(number);
  return end != digits.c_str() && number >= INT32_MIN && number <= INT32_MAX;
}

int32_t point_shape(const _ESIPoint &point, LE_SHAPE *shape)
{
  const VL_POINT at{point.x / 1e6, point.y / 1e6};
  return LE_shape_generate_point(1, &at, nullptr, nullptr, shape);
}

int32_t get_candidate_parameters(IACG *self, const char *text, LE_SHAPE *shape,
                                 int32_t *reference_id, int32_t *at_end)
{
  QranACGObject *acg = of(self);
  if (text == nullptr || shape == nullptr || reference_id == nullptr || at_end == nullptr)
    return -65;
  if (acg->search == nullptr)
    return trace_failed_check(kQranACGLabel, __LINE__, "self->search", -1);
  *at_end = 0;
  if (acg->intersection != 0) {
    if (!number_at(text, 140, 12, reference_id) || strnlen(text, 330) < 330)
      return trace_failed_check(kQranACGLabel, __LINE__, "candidate", -1);
    *at_end = text[329] == '1' ? 1 : 0;
    _ESIPoint point{};
    if (acg->lib->GeocodeExGetIntersectionCandidateLocation(acg->db, acg->search, text, &point) !=
        0)
      return 0;
    return point_shape(point, shape);
  }
  if (!number_at(text, 188, 12, reference_id))
    return trace_failed_check(kQranACGLabel, __LINE__, "candidate", -1);
  _QRANArc arc{};
  if (acg->lib->GeocodeExGetShape(acg->db, acg->search, text, &arc) != 0 || arc.count < 1 ||
      arc.points == nullptr)
    return 0;
  return guarded([&] {
    std::vector<VL_POINT> points;
    for (int32_t i = 0; i < arc.count; ++i)
      points.push_back({arc.points[i].x / 1e6, arc.points[i].y / 1e6});
    const int32_t starts[] = {0};
    if (arc.count > 1 &&
        LE_shape_generate_line(arc.count, 1, starts, points.data(), nullptr, nullptr, shape) == 0)
      return 0;
    return point_shape(arc.points[0], shape);
  });
}

int32_t free_candidates(IACG *self)
{
  close_search(of(self));
  return 0;
}

int32_t reusable(IACG *self, LE_INSTANCE *, int32_t count, LE_PROPERTY **properties)
{
  char path[256] = "";
  const int32_t status = get_ref_file_from_properties(count, properties, path, sizeof path);
  if (status != 0)
    return status;
  return std::strcmp(path, of(self)->file) == 0 ? 0 : -1;
}

int32_t update_properties(IACG *self, LE_INSTANCE *, int32_t count, LE_PROPERTY **properties)
{
  char value[LE_PROPERTY_VALUE_BUFFER] = "";
  int32_t sensitivity = 0;
  if (_LE_get_single_property(count, properties, "SpellingSensitivity", value) == 0) {
    const long whole = std::strtol(value, nullptr, 10);
    sensitivity = whole < INT32_MIN   ? INT32_MIN
                  : whole > INT32_MAX ? INT32_MAX
                                      : static_cast<int32_t>(whole);
  }
  of(self)->threshold = PROX_SetMaxCompareWeight(sensitivity);
  return 0;
}

int32_t validate(IACG *self)
{
  QranACGObject *acg = of(self);
  if (acg->lib == nullptr)
    return trace_failed_check(kQranACGLabel, __LINE__, "self->lib", -1);
  int32_t coordsys = 0;
  if (acg->lib->GetCoordsysIDByFilename(acg->libctx, acg->file, &coordsys) != 0)
    return trace_failed_check(kQranACGLabel, __LINE__, "QRANGetCoordsysIDByFilename",
                              LE_QRANACG_CANNOT_LOAD_QRN_FILE, acg->given_file);
  return 0;
}

const IACGVtbl kGenerator = {
    KORAGEO_UNKNOWN_SLOTS(QranACGClass, 0, IACG),
    init,
    get_shape_parameters,
    return_candidate_len,
    find,
    get_next_candidate,
    get_candidate_parameters,
    free_candidates,
    reusable,
    update_properties,
    does_nothing,
    does_nothing,
    validate,
};

const IReverseACGVtbl kReverse = {
    KORAGEO_UNKNOWN_SLOTS(QranACGClass, 1, IReverseACG),
    QranACG_reverse_query,
    QranACG_reverse_next,
    does_nothing,
};

} // namespace

int32_t QranACG_open_database(QranACGObject *acg)
{
  if (acg->db != nullptr)
    return 0;
  if (acg->lib == nullptr || acg->libctx == nullptr)
    return trace_failed_check(kQranACGLabel, __LINE__, "self->lib", -1);
  QRANDatabase *db = nullptr;
  if (acg->lib->Init(acg->libctx, &db, acg->file) != 0) {
    if (db != nullptr)
      acg->lib->Close(&db);
    char message[256] = "";
    acg->lib->LibGetErrorMessage(acg->libctx, message, sizeof message);
    message[sizeof message - 1] = '\0';
    const std::string line = std::string(message) + " : " + acg->file + "\n";
    LE_error_log(acg->instance, line.c_str());
    return trace_failed_check(kQranACGLabel, __LINE__, "QRANInit", LE_QRANACG_CANNOT_LOAD_QRN_FILE,
                              acg->given_file);
  }
  acg->db = db;
  acg->lib->SetGeocodeComparisonFunc(db, compare_names, &acg->threshold);
  return 0;
}

void QranACG_destroy(void *object)
{
  auto *acg = static_cast<QranACGObject *>(object);
  if (acg->lib != nullptr) {
    close_search(acg);
    if (acg->db != nullptr)
      acg->lib->Close(&acg->db);
    if (acg->libctx != nullptr)
      acg->lib->LibFree(&acg->libctx);
  }
  if (acg->coordref != nullptr)
    LE_coordref_free(acg->coordref);
  if (acg->rev_shape != nullptr)
    LE_shape_free(acg->rev_shape);
  ListDelete(acg->rev_chain_list);
  QRANLibrary_free(acg->lib);
}

// The street database a street locator names can be opened.
int32_t VerifyQRANFile(LE_INSTANCE *instance, int32_t count, LE_PROPERTY **properties)
{
  char path[256] = "";
  char given[256] = "";
  int32_t status = street_database_path(count, properties, path, given);
  QRANLibrary *lib = nullptr;
  if (status == 0)
    status = QRANLibrary_init(&lib);
  if (status != 0)
    return status;
  QRANLib *context = nullptr;
  if ((status = lib->LibInit(&context)) != 0) {
    QRANLibrary_free(lib);
    return trace_failed_call(kQranACGLabel, __LINE__, "QRANLibInit", status);
  }
  QRANDatabase *db = nullptr;
  if (lib->Init(context, &db, path) != 0) {
    char message[256] = "";
    lib->LibGetErrorMessage(context, message, sizeof message);
    message[sizeof message - 1] = '\0';
    const std::string line = std::string(message) + " : " + path + "\n";
    LE_error_log(instance, line.c_str());
    status = trace_failed_check(kQranACGLabel, __LINE__, "QRANInit",
                                LE_QRANACG_CANNOT_LOAD_QRN_FILE, given);
  }
  if (db != nullptr)
    lib->Close(&db);
  lib->LibFree(&context);
  QRANLibrary_free(lib);
  return status;
}

IUnknown *QranACG_Make()
{
  auto *object = Component<QranACGClass>::allocate();
  if (object == nullptr)
    return nullptr;
  object->tables[0] = &kGenerator;
  object->tables[1] = &kReverse;
  return reinterpret_cast<IUnknown *>(object);
}

} // namespace korageo
