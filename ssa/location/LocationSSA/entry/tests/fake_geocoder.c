/* A locator library for the plug-in's tests, installed under a test home
 * folder's lib (and as "korageo", for its expression evaluator).
 *
 * The geocoder takes the input fields of its "Fields" properties; the
 * first input is the street. A street that is missing, empty or begins
 * with "Nowhere" matches nothing (LE_NO_MATCH); one beginning with "Twin"
 * has two candidates, any other one. Its outputs are "Shape" (a point at
 * (10 * candidate, street length)), "Score" (100 - candidate) and "Match"
 * (the street in upper case, "Fake.MatchSize" characters, 40 by default);
 * "Fake.NoShape" = TRUE leaves out the shape. Its shape parameters are
 * "Fake.ShapeType" (1 by default), "Fake.HasZ", and the extent (10, 20) to
 * (110, 70). Reverse locate gives one candidate: the query point and the
 * texts "Main St" and "Z1" for the first two input fields ("" for more).
 *
 * The factory records each call and its locator name (a refresh may
 * also write it to a file, see factory_refresh); the evaluator
 * turns "'text" into a text, "shape" into a shape result and any other
 * expression into the integer it starts with. fake_geocoder_calls gives
 * the counts of locator inits and factory calls and the last name. */
#include "fake_library_parts.h"
#include "le_com.h"
#include "le_interfaces.h"
#include "le_property.h"
#include "le_shape.h"
#include "le_status.h"
#include "le_text.h"

#include <ctype.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* {6B1D2C3E-4F50-4A61-9B72-8C93A4B5C001} */
static const GUID CLSID_FakeGeocoder = {
    0x6B1D2C3E, 0x4F50, 0x4A61, {0x9B, 0x72, 0x8C, 0x93, 0xA4, 0xB5, 0xC0, 0x01}};
/* {6B1D2C3E-4F50-4A61-9B72-8C93A4B5C002} */
static const GUID CLSID_FakeGeocoderFactory = {
    0x6B1D2C3E, 0x4F50, 0x4A61, {0x9B, 0x72, 0x8C, 0x93, 0xA4, 0xB5, 0xC0, 0x02}};

static int32_t g_inits = 0;
static int32_t g_factory_calls = 0;
static char g_last_name[256] = "";

void fake_geocoder_calls(int32_t *inits, int32_t *factory_calls, char *last_name)
{
  *inits = g_inits;
  *factory_calls = g_factory_calls;
  strcpy(last_name, g_last_name);
}

#define MAX_OUTPUTS 3
#define MATCH_ROOM  256

typedef struct FakeGeocoder {
  const IUnknownVtbl *primary;
  int32_t ref_count;
  const ILocateVtbl *locate;
  const IReverseLocateVtbl *reverse;
  int32_t reusable;
  int32_t shape_type;
  int32_t has_z;
  int32_t with_shape;
  int32_t num_outputs;
  VL_COLUMN_DEF columns[MAX_OUTPUTS];
  int32_t num_inputs;
  char **names, **aliases;
  int32_t *required, *sizes;
  char street[MATCH_ROOM];
  int32_t candidates;
  int32_t given;
  LE_SHAPE *query;
  int32_t reverse_given;
  char *texts[8];
} FakeGeocoder;

static CO_MEMBER g_members[3];
static int32_t g_members_initialized = 0;

static void fill_members(void)
{
  g_members[0].iid = IID_IUnknown;
  g_members[0].offset = 0;
  g_members[1].iid = IID_ILocate;
  g_members[1].offset = (int32_t)offsetof(FakeGeocoder, locate);
  g_members[2].iid = IID_IReverseLocate;
  g_members[2].offset = (int32_t)offsetof(FakeGeocoder, reverse);
}

static void destroy(void *block)
{
  FakeGeocoder *self = block;
  if (self->names != NULL)
    _LE_free_input_desc_from_properties(self->num_inputs, self->names, self->aliases,
                                        self->required, self->sizes);
}

static int32_t query(FakeGeocoder *self, const GUID *iid, void **out)
{
  return std_unknown_query_interface_loop(fill_members, &g_members_initialized, 0, g_members, 3,
                                          self, iid, out, g_LibraryMutex);
}
static int32_t add_ref(FakeGeocoder *self)
{
  return std_unknown_add_ref(self, &g_LibraryRefCount, g_LibraryMutex);
}
static int32_t release(FakeGeocoder *self)
{
  return std_unknown_release(self, self, destroy, &g_LibraryRefCount, g_LibraryMutex);
}

#define FROM(field, pointer) ((FakeGeocoder *)((char *)(pointer)-offsetof(FakeGeocoder, field)))

FAKE_FORWARDERS(IUnknown, unknown, primary)
FAKE_FORWARDERS(ILocate, locate, locate)

static int32_t number(int32_t count, LE_PROPERTY **properties, const char *name, int32_t absent)
{
  char value[LE_PROPERTY_VALUE_BUFFER];
  if (_LE_get_single_property(count, properties, name, value) != 0)
    return absent;
  return atoi(value);
}

static void set_column(VL_COLUMN_DEF *column, const char *name, int32_t type, int32_t size)
{
  memset(column, 0, sizeof *column);
  snprintf(column->column_name, sizeof column->column_name, "%s", name);
  column->vlm_type = type;
  column->size = size;
  column->nulls_allowed = 1;
  column->row_id_type = 3;
}

static int32_t take_properties(FakeGeocoder *self, int32_t count, LE_PROPERTY **properties)
{
  self->reusable = flag(count, properties, "Fake.Reusable", 1);
  self->shape_type = number(count, properties, "Fake.ShapeType", 1);
  self->has_z = flag(count, properties, "Fake.HasZ", 0);
  self->with_shape = !flag(count, properties, "Fake.NoShape", 0);
  int32_t match_size = number(count, properties, "Fake.MatchSize", 40);
  if (match_size < 1 || match_size >= MATCH_ROOM)
    return -1;
  self->num_outputs = 0;
  if (self->with_shape)
    set_column(&self->columns[self->num_outputs++], "Shape", 8, 0);
  set_column(&self->columns[self->num_outputs++], "Score", 2, 4);
  set_column(&self->columns[self->num_outputs++], "Match", 5, match_size);
  if (self->names != NULL)
    _LE_free_input_desc_from_properties(self->num_inputs, self->names, self->aliases,
                                        self->required, self->sizes);
  self->names = NULL;
  /* Locators without fields (the manager's requests) have no inputs. */
  if (_LE_get_input_desc_from_properties(count, properties, &self->num_inputs, &self->names,
                                         &self->aliases, &self->required, &self->sizes) != 0) {
    self->num_inputs = 0;
    self->names = NULL;
    LE_clean_errors();
  }
  return 0;
}

static int32_t locate_locate(ILocate *self_, int32_t num_inputs, const LE_INPUT_DESC *input_desc,
                             void **input_values)
{
  FakeGeocoder *self = FROM(locate, self_);
  self->candidates = 0;
  self->given = 0;
  self->street[0] = '\0';
  if (num_inputs >= 1 && input_desc[0].column_type == 5 && input_values[0] != NULL)
    snprintf(self->street, sizeof self->street, "%s", (const char *)input_values[0]);
  if (self->street[0] == '\0' || strncmp(self->street, "Nowhere", 7) == 0) {
    LE_set_error(LE_NO_MATCH, "");
    return LE_NO_MATCH;
  }
  self->candidates = strncmp(self->street, "Twin", 4) == 0 ? 2 : 1;
  return 0;
}

static int32_t locate_get_next_result(ILocate *self_, void **output_values, int16_t *indicators)
{
  FakeGeocoder *self = FROM(locate, self_);
  if (self->given >= self->candidates)
    return -4;
  int32_t candidate = ++self->given;
  int32_t at = 0;
  if (self->with_shape) {
    if (output_values[at] != NULL) {
      VL_POINT point = {10.0 * candidate, (double)strlen(self->street)};
      int32_t status = LE_shape_generate_point(1, &point, NULL, NULL, output_values[at]);
      if (status != 0)
        return status;
    }
    indicators[at++] = 2;
  }
  if (output_values[at] != NULL)
    *(int32_t *)output_values[at] = 100 - candidate;
  indicators[at++] = 2;
  if (output_values[at] != NULL) {
    char *match = output_values[at];
    int32_t size = self->columns[at].size;
    int32_t i = 0;
    for (; self->street[i] != '\0' && i < size; ++i)
      match[i] = (char)toupper((unsigned char)self->street[i]);
    match[i] = '\0';
  }
  indicators[at] = 2;
  return 0;
}

static int32_t locate_batch(ILocate *self, LE_INSTANCE *instance, void *batch_handle,
                            int32_t num_inputs, const LE_INPUT_DESC *input_desc,
                            void **input_values, LE_BATCH_INPUT_FUNC input_callback,
                            int32_t num_outputs, const LE_INPUT_DESC *output_desc,
                            void **output_values, int16_t *indicators,
                            LE_BATCH_OUTPUT_FUNC output_callback)
{
  (void)self, (void)instance, (void)batch_handle, (void)num_inputs, (void)input_desc;
  (void)input_values, (void)input_callback, (void)num_outputs, (void)output_desc;
  (void)output_values, (void)indicators, (void)output_callback;
  return LE_NOT_IMPLEMENTED;
}

static int32_t locate_describe_input(ILocate *self_, int32_t *count, char ***names, char ***aliases,
                                     int32_t **required, int32_t **sizes)
{
  FakeGeocoder *self = FROM(locate, self_);
  *count = self->num_inputs;
  *names = self->names;
  if (aliases != NULL)
    *aliases = self->aliases;
  *required = self->required;
  if (sizes != NULL)
    *sizes = self->sizes;
  return 0;
}

static int32_t locate_free_input_descriptions(ILocate *self, int32_t count, char **names,
                                              char **aliases, int32_t *required, int32_t *sizes)
{
  (void)self, (void)count, (void)names, (void)aliases, (void)required, (void)sizes;
  return 0;
}

static int32_t locate_describe_output(ILocate *self, int32_t *count, VL_COLUMN_DEF **columns)
{
  *count = FROM(locate, self)->num_outputs;
  *columns = FROM(locate, self)->columns;
  return 0;
}

static int32_t locate_free_output_descriptions(ILocate *self, VL_COLUMN_DEF *columns)
{
  (void)self;
  (void)columns;
  return 0;
}

static int32_t locate_describe_shape_parameters(ILocate *self_, int32_t *shape_type,
                                                LE_COORDREF *coordref, int32_t *has_z,
                                                int32_t *has_measure)
{
  FakeGeocoder *self = FROM(locate, self_);
  *shape_type = self->shape_type;
  *has_z = self->has_z;
  *has_measure = 0;
  VL_ENVELOPE extent = {10.0, 20.0, 110.0, 70.0};
  int32_t status = LE_coordref_set_xy_by_envelope(coordref, &extent);
  if (status == 0 && self->has_z)
    status = LE_coordref_set_z_by_range(coordref, 0.0, 50.0);
  return status;
}

static int32_t locate_set_property(ILocate *self, LE_INSTANCE *instance, int32_t count,
                                   LE_PROPERTY **properties)
{
  (void)instance;
  return take_properties(FROM(locate, self), count, properties);
}
static int32_t locate_init(ILocate *self, LE_INSTANCE *instance, int32_t count,
                           LE_PROPERTY **properties)
{
  (void)instance;
  ++g_inits;
  return take_properties(FROM(locate, self), count, properties);
}
static int32_t locate_validate(ILocate *self)
{
  (void)self;
  return 0;
}
static int32_t locate_reusable(ILocate *self, LE_INSTANCE *instance, int32_t count,
                               LE_PROPERTY **properties)
{
  (void)instance, (void)count, (void)properties;
  return FROM(locate, self)->reusable ? 0 : -1;
}

static const IUnknownVtbl g_unknown_table = {unknown_query, unknown_add_ref, unknown_release};
static const ILocateVtbl g_locate_table = {locate_query,
                                           locate_add_ref,
                                           locate_release,
                                           locate_locate,
                                           locate_get_next_result,
                                           locate_batch,
                                           locate_describe_input,
                                           locate_free_input_descriptions,
                                           locate_describe_output,
                                           locate_free_output_descriptions,
                                           locate_describe_shape_parameters,
                                           locate_set_property,
                                           locate_init,
                                           locate_validate,
                                           locate_reusable};

FAKE_FORWARDERS(IReverseLocate, reverse, reverse)
static int32_t reverse_locate(IReverseLocate *self_, LE_SHAPE *shape, int32_t intersection)
{
  (void)intersection;
  FakeGeocoder *self = FROM(reverse, self_);
  self->query = shape;
  self->reverse_given = 0;
  return shape != NULL ? 0 : -66;
}
static int32_t reverse_get_next_result(IReverseLocate *self_, LE_SHAPE *shape, char ***texts)
{
  FakeGeocoder *self = FROM(reverse, self_);
  static char main_street[] = "Main St", zone[] = "Z1", empty[] = "";
  if (self->query == NULL || self->reverse_given++ > 0)
    return -4;
  int32_t status = LE_shape_duplicate(self->query, shape);
  if (status != 0)
    return status;
  for (int32_t i = 0; i < 8; ++i)
    self->texts[i] = i == 0 ? main_street : i == 1 ? zone : empty;
  *texts = self->texts;
  return 0;
}
static const IReverseLocateVtbl g_reverse_table = {reverse_query, reverse_add_ref, reverse_release,
                                                   reverse_locate, reverse_get_next_result};

/* The factory. */
static int32_t factory_call(ILocatorFactory *self, LE_INSTANCE *instance, int32_t count,
                            LE_PROPERTY **properties, const char *locator_name)
{
  (void)self, (void)instance, (void)count, (void)properties;
  ++g_factory_calls;
  snprintf(g_last_name, sizeof g_last_name, "%s", locator_name != NULL ? locator_name : "(null)");
  return 0;
}
/* A refresh is recorded like the other calls; when "Fake.RefreshLog" names
 * a file, "refresh <name>" is added to it as a line, so that a refresh in
 * another process can be seen. A name beginning with "Stale" is refused. */
static int32_t factory_refresh(ILocatorFactory *self, LE_INSTANCE *instance, int32_t count,
                               LE_PROPERTY **properties, const char *locator_name)
{
  factory_call(self, instance, count, properties, locator_name);
  const char *name = locator_name != NULL ? locator_name : "";
  if (strncmp(name, "Stale", 5) == 0)
    return LE_INVALID_PROPERTY_VALUE;
  char path[LE_PROPERTY_VALUE_BUFFER];
  if (_LE_get_single_property(count, properties, "Fake.RefreshLog", path) != 0 || path[0] == '\0')
    return 0;
  FILE *log = fopen(path, "a");
  if (log == NULL)
    return LE_INVALID_PROPERTY_VALUE;
  fprintf(log, "refresh %s\n", name);
  return fclose(log) == 0 ? 0 : LE_INVALID_PROPERTY_VALUE;
}
static const ILocatorFactoryVtbl g_factory_table = {
    factory_query, factory_add_ref, factory_release, factory_call, factory_call, factory_refresh};

/* The expression evaluator. */
typedef struct FakeEvaluator {
  const IExprEvalVtbl *primary;
  int32_t ref_count;
  int32_t number;
  char text[MATCH_ROOM];
} FakeEvaluator;

static CO_MEMBER g_evaluator_members[2];
static int32_t g_evaluator_members_initialized = 0;

static void fill_evaluator_members(void)
{
  g_evaluator_members[0].iid = IID_IUnknown;
  g_evaluator_members[0].offset = 0;
  g_evaluator_members[1].iid = IID_IExprEval;
  g_evaluator_members[1].offset = 0;
}
static int32_t evaluator_query(IExprEval *self, const GUID *iid, void **out)
{
  return std_unknown_query_interface_loop(fill_evaluator_members, &g_evaluator_members_initialized,
                                          0, g_evaluator_members, 2, self, iid, out,
                                          g_LibraryMutex);
}
static int32_t evaluator_add_ref(IExprEval *self)
{
  return std_unknown_add_ref(self, &g_LibraryRefCount, g_LibraryMutex);
}
static int32_t evaluator_release(IExprEval *self)
{
  return std_unknown_release(self, self, NULL, &g_LibraryRefCount, g_LibraryMutex);
}
static int32_t evaluator_init(IExprEval *self, int32_t count, LE_PROPERTY **properties)
{
  (void)self, (void)count, (void)properties;
  return 0;
}
static int32_t evaluator_evaluate(IExprEval *self_, const char *expression,
                                  VL_COLUMN_DEF *result_def, void **result_value)
{
  FakeEvaluator *self = (FakeEvaluator *)self_;
  memset(result_def, 0, sizeof *result_def);
  if (expression[0] == '\'') {
    snprintf(self->text, sizeof self->text, "%s", expression + 1);
    result_def->vlm_type = 5;
    result_def->size = (int32_t)strlen(self->text);
    *result_value = self->text;
  } else if (strcmp(expression, "shape") == 0) {
    result_def->vlm_type = 8;
    *result_value = self->text;
  } else {
    self->number = atoi(expression);
    result_def->vlm_type = 2;
    result_def->size = 4;
    *result_value = &self->number;
  }
  return 0;
}
static const IExprEvalVtbl g_evaluator_table = {
    evaluator_query, evaluator_add_ref, evaluator_release, evaluator_init, evaluator_evaluate};

int32_t create_instance(const GUID *clsid, const GUID *iid, void **out)
{
  *out = NULL;
  GUID evaluator_class;
  CO_convert_string_to_guid(CLSID_ExprEval_TEXT, &evaluator_class);
  int32_t status = LE_CREATE_INSTANCE_FAILED;
  if (CO_guid_equal(clsid, &CLSID_FakeGeocoder)) {
    FakeGeocoder *object = calloc(1, sizeof *object);
    if (object == NULL)
      return -12;
    object->primary = &g_unknown_table;
    object->locate = &g_locate_table;
    object->reverse = &g_reverse_table;
    status = query(object, iid, out);
    if (status != 0)
      free(object);
  } else if (CO_guid_equal(clsid, &CLSID_FakeGeocoderFactory)) {
    FakeFactory *object = calloc(1, sizeof *object);
    if (object == NULL)
      return -12;
    object->primary = &g_factory_table;
    status = factory_query((ILocatorFactory *)object, iid, out);
    if (status != 0)
      free(object);
  } else if (CO_guid_equal(clsid, &evaluator_class)) {
    FakeEvaluator *object = calloc(1, sizeof *object);
    if (object == NULL)
      return -12;
    object->primary = &g_evaluator_table;
    status = evaluator_query((IExprEval *)object, iid, out);
    if (status != 0)
      free(object);
  }
  return status;
}
