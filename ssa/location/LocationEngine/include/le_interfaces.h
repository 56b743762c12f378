/* The interfaces of the location engine's component model, each an
 * operation table whose first three slots are those of IUnknown, with the
 * interface's own slots after them in order. An interface pointer is the
 * address of a word holding the table's address; every operation takes it
 * first and returns a status (0 success) unless said otherwise. */
#ifndef LE_INTERFACES_H
#define LE_INTERFACES_H

#include "le_guid.h"
#include "vlm_connection.h"
#include "vlm_table_records.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct LE_INSTANCE LE_INSTANCE;
/* Value handles of the service packages. */
typedef struct LE_PROPERTY LE_PROPERTY;
typedef struct LE_SHAPE LE_SHAPE;
typedef struct LE_COORDREF LE_COORDREF;

/* One input of a locate: the column type and size of its value. */
typedef struct LE_INPUT_DESC {
  int32_t column_type;
  int32_t size;
} LE_INPUT_DESC;

/* The batch callbacks: the next input record made current (0, -4 when
 * there are no more), and each result (result_status 0) and the end of a
 * record's results (-4). */
typedef int32_t (*LE_BATCH_INPUT_FUNC)(void *batch_handle, void **row_handle);
typedef int32_t (*LE_BATCH_OUTPUT_FUNC)(void *batch_handle, void *row_handle,
                                        int32_t result_status);

/* The three IUnknown slots of an interface whose pointer type is `self`. */
#define LE_IUNKNOWN_SLOTS(self)                                                                    \
  int32_t (*query_interface)(self * this_, const GUID *iid, void **out);                           \
  int32_t (*add_ref)(self * this_);                                                                \
  int32_t (*release)(self * this_)

typedef struct IUnknown {
  const struct IUnknownVtbl *vtbl;
} IUnknown;
typedef struct IUnknownVtbl {
  LE_IUNKNOWN_SLOTS(IUnknown);
} IUnknownVtbl;

/* A locator. */
typedef struct ILocate {
  const struct ILocateVtbl *vtbl;
} ILocate;
typedef struct ILocateVtbl {
  LE_IUNKNOWN_SLOTS(ILocate);
  int32_t (*locate)(ILocate *this_, int32_t num_inputs, const LE_INPUT_DESC *input_desc,
                    void **input_values);
  /* 0 for a result, -4 when there are no more. */
  int32_t (*get_next_result)(ILocate *this_, void **output_values, int16_t *indicators);
  /* LE_NOT_IMPLEMENTED asks the engine to run its own loop. */
  int32_t (*batch_locate)(ILocate *this_, LE_INSTANCE *instance, void *batch_handle,
                          int32_t num_inputs, const LE_INPUT_DESC *input_desc, void **input_values,
                          LE_BATCH_INPUT_FUNC input_callback, int32_t num_outputs,
                          const LE_INPUT_DESC *output_desc, void **output_values,
                          int16_t *indicators, LE_BATCH_OUTPUT_FUNC output_callback);
  int32_t (*describe_input)(ILocate *this_, int32_t *count, char ***names, char ***aliases,
                            int32_t **required, int32_t **sizes);
  int32_t (*free_input_descriptions)(ILocate *this_, int32_t count, char **names, char **aliases,
                                     int32_t *required, int32_t *sizes);
  int32_t (*describe_output)(ILocate *this_, int32_t *count, VL_COLUMN_DEF **columns);
  int32_t (*free_output_descriptions)(ILocate *this_, VL_COLUMN_DEF *columns);
  int32_t (*describe_shape_parameters)(ILocate *this_, int32_t *shape_type, LE_COORDREF *coordref,
                                       int32_t *has_z, int32_t *has_measure);
  int32_t (*set_property)(ILocate *this_, LE_INSTANCE *instance, int32_t num_properties,
                          LE_PROPERTY **properties);
  int32_t (*init)(ILocate *this_, LE_INSTANCE *instance, int32_t num_properties,
                  LE_PROPERTY **properties);
  int32_t (*validate)(ILocate *this_);
  /* 0 when the object can serve a request with these properties. */
  int32_t (*reusable)(ILocate *this_, LE_INSTANCE *instance, int32_t num_properties,
                      LE_PROPERTY **properties);
} ILocateVtbl;

/* Reverse geocoding, answered by the same locator object. */
typedef struct IReverseLocate {
  const struct IReverseLocateVtbl *vtbl;
} IReverseLocate;
typedef struct IReverseLocateVtbl {
  LE_IUNKNOWN_SLOTS(IReverseLocate);
  int32_t (*reverse_locate)(IReverseLocate *this_, LE_SHAPE *shape, int32_t intersection);
  /* Fills `shape` with the candidate's location; `texts` (one per input
   * field of the locator) belong to the locator. 0, or -4 at the end. */
  int32_t (*get_next_result)(IReverseLocate *this_, LE_SHAPE *shape, char ***texts);
} IReverseLocateVtbl;

/* Builds the index tables of a locator. */
typedef struct ILocatorFactory {
  const struct ILocatorFactoryVtbl *vtbl;
} ILocatorFactory;
typedef struct ILocatorFactoryVtbl {
  LE_IUNKNOWN_SLOTS(ILocatorFactory);
  int32_t (*define_locator)(ILocatorFactory *this_, LE_INSTANCE *instance, int32_t num_properties,
                            LE_PROPERTY **properties, const char *locator_name);
  int32_t (*delete_locator)(ILocatorFactory *this_, LE_INSTANCE *instance, int32_t num_properties,
                            LE_PROPERTY **properties, const char *locator_name);
  int32_t (*refresh_locator)(ILocatorFactory *this_, LE_INSTANCE *instance, int32_t num_properties,
                             LE_PROPERTY **properties, const char *locator_name);
} ILocatorFactoryVtbl;

/* The expression evaluator. */
typedef struct IExprEval {
  const struct IExprEvalVtbl *vtbl;
} IExprEval;
typedef struct IExprEvalVtbl {
  LE_IUNKNOWN_SLOTS(IExprEval);
  int32_t (*init)(IExprEval *this_, int32_t num_properties, LE_PROPERTY **properties);
  int32_t (*evaluate_expr)(IExprEval *this_, const char *expression, VL_COLUMN_DEF *result_def,
                           void **result_value);
} IExprEvalVtbl;

/* A row of typed column values. */
typedef struct IRow {
  const struct IRowVtbl *vtbl;
} IRow;
typedef struct IRowVtbl {
  LE_IUNKNOWN_SLOTS(IRow);
  int32_t (*get_value)(IRow *this_, int16_t column, void **value);
  int32_t (*set_value)(IRow *this_, int16_t column, const void *value);
  int32_t (*get_fields)(IRow *this_, int16_t *count, VL_COLUMN_DEF **columns);
  int32_t (*get_string_value)(IRow *this_, int16_t column, char *buffer, int32_t length);
} IRowVtbl;

/* A row bound to client streams. */
typedef struct IVlmRow {
  const struct IVlmRowVtbl *vtbl;
} IVlmRow;
typedef struct IVlmRowVtbl {
  LE_IUNKNOWN_SLOTS(IVlmRow);
  int32_t (*init)(IVlmRow *this_, LE_INSTANCE *instance, int32_t num_arrays, const int16_t *counts,
                  VL_COLUMN_DEF **column_arrays);
  int32_t (*init_on_desc)(IVlmRow *this_, LE_INSTANCE *instance, int32_t count,
                          const LE_INPUT_DESC *input_desc);
  int32_t (*copy_row)(IVlmRow *this_, IRow *source, int16_t first_column);
  int32_t (*copy_columns)(IVlmRow *this_, IRow *source, int16_t first_column, int16_t count);
  int32_t (*init_on_stream)(IVlmRow *this_, LE_INSTANCE *instance, VL_STREAM *stream);
  int32_t (*bind_to_stream_as_input)(IVlmRow *this_, VL_STREAM *stream);
  int32_t (*bind_to_stream_as_output)(IVlmRow *this_, VL_STREAM *stream);
  int32_t (*get_value_direct)(IVlmRow *this_, int16_t column, void **value);
  int32_t (*get_indicators_direct)(IVlmRow *this_, int16_t **indicators);
  int32_t (*set_value_convert)(IVlmRow *this_, int16_t column, const void *value,
                               const VL_COLUMN_DEF *value_def);
} IVlmRowVtbl;

/* Interfaces the caller's cancel tracker supplies; the engine calls only
 * the slots named here, the others keep their places. */
typedef void (*LE_UNCALLED_SLOT)(void);

typedef struct ITrackCancel {
  const struct ITrackCancelVtbl *vtbl;
} ITrackCancel;
typedef struct ITrackCancelVtbl {
  LE_IUNKNOWN_SLOTS(ITrackCancel);
  LE_UNCALLED_SLOT slots_3_to_5[3];
  /* The progress object. */
  int32_t (*get_progressor)(ITrackCancel *this_, IUnknown **progressor);
  LE_UNCALLED_SLOT slots_7_to_8[2];
  /* `*keep_going` is 1 on the call; the object sets it to 0 to cancel. */
  int32_t (*continue_)(ITrackCancel *this_, int32_t *keep_going);
} ITrackCancelVtbl;

typedef struct IStepProgressor {
  const struct IStepProgressorVtbl *vtbl;
} IStepProgressor;
typedef struct IStepProgressorVtbl {
  LE_IUNKNOWN_SLOTS(IStepProgressor);
  LE_UNCALLED_SLOT slots_3_to_4[2];
  /* Called once before the loop. */
  int32_t (*show)(IStepProgressor *this_);
  LE_UNCALLED_SLOT slots_6_to_8[3];
  int32_t (*get_min_range)(IStepProgressor *this_, int32_t *low);
  LE_UNCALLED_SLOT slot_10;
  int32_t (*get_max_range)(IStepProgressor *this_, int32_t *high);
  int32_t (*set_step_value)(IStepProgressor *this_, int32_t step);
  LE_UNCALLED_SLOT slot_13;
  /* Called once at the end with the count of rows done. */
  int32_t (*set_position)(IStepProgressor *this_, int32_t rows_done);
} IStepProgressorVtbl;

#ifdef __cplusplus
}
#endif

#endif
