/* Geocoding through a locator handle: one record and its candidates, the
 * locator's descriptions, batches through callbacks with progress and
 * cancellation, reverse geocoding, and expression evaluators. A null
 * handle gives LE_INVALID_LOCATOR_HANDLE. */
#ifndef LE_LOCATE_H
#define LE_LOCATE_H

#include "le_locator.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

int32_t LE_locate(LE_LOCATOR *handle, int32_t num_inputs, const LE_INPUT_DESC *input_desc,
                  void **input_values);
/* 0 for a result, -4 when the current record has no more. */
int32_t LE_locate_get_next_result(LE_LOCATOR *handle, void **output_values, int16_t *indicators);
int32_t LE_locator_describe_input(LE_LOCATOR *handle, int32_t *count, char ***names,
                                  char ***aliases, int32_t **required, int32_t **sizes);
int32_t LE_locator_free_input_descriptions(LE_LOCATOR *handle, int32_t count, char **names,
                                           char **aliases, int32_t *required, int32_t *sizes);
int32_t LE_locator_describe_output(LE_LOCATOR *handle, int32_t *count, VL_COLUMN_DEF **columns);
int32_t LE_locator_free_output_descriptions(LE_LOCATOR *handle, VL_COLUMN_DEF *columns);
int32_t LE_locator_describe_shape_parameters(LE_LOCATOR *handle, int32_t *shape_type,
                                             LE_COORDREF *coordref, int32_t *has_z,
                                             int32_t *has_measure);

/* The locator's own batch, or LE_default_batch_locate_loop when it has
 * none (LE_NOT_IMPLEMENTED). */
int32_t LE_batch_locate(LE_INSTANCE *instance, LE_LOCATOR *handle, void *batch_handle,
                        int32_t num_inputs, const LE_INPUT_DESC *input_desc, void **input_values,
                        LE_BATCH_INPUT_FUNC input_callback, int32_t num_outputs,
                        const LE_INPUT_DESC *output_desc, void **output_values, int16_t *indicators,
                        LE_BATCH_OUTPUT_FUNC output_callback);
/* Locates each record the input callback makes current and hands each
 * result, then -4, to the output callback. With the instance's cancel
 * tracker: asks it to go on every 2^k records (about one percent of its
 * progressor's range) and reports the records done at the end. */
int32_t LE_default_batch_locate_loop(ILocate *locator, LE_INSTANCE *instance, void *batch_handle,
                                     int32_t num_inputs, const LE_INPUT_DESC *input_desc,
                                     void **input_values, LE_BATCH_INPUT_FUNC input_callback,
                                     int32_t num_outputs, const LE_INPUT_DESC *output_desc,
                                     void **output_values, int16_t *indicators,
                                     LE_BATCH_OUTPUT_FUNC output_callback);
/* The instance's cancel tracker (one reference, when `out_track_cancel` is
 * given) and its step progressor (one reference); NULL when missing. */
int32_t LE_instance_get_step_progressor(LE_INSTANCE *instance, ITrackCancel **out_track_cancel,
                                        IStepProgressor **out_step_progressor);
int32_t LE_IStepProgressor_put_message(IStepProgressor *progressor, const char *message);

/* LE_NOT_IMPLEMENTED when the locator has no reverse interface. */
int32_t LE_reverse_locate(LE_LOCATOR *handle, LE_SHAPE *shape, int32_t intersection);
int32_t LE_reverse_locate_get_next_result(LE_LOCATOR *handle, LE_SHAPE *shape, char ***texts);

/* The expression evaluator of the address-matching locator library. */
int32_t LE_evaluator_create(LE_INSTANCE *instance, int32_t count, LE_PROPERTY **properties,
                            IExprEval **out);
int32_t LE_evaluator_evaluate_expr(IExprEval *evaluator, const char *expression,
                                   VL_COLUMN_DEF *result_def, void **result_value);
void LE_evaluator_free(IExprEval *evaluator);

#ifdef __cplusplus
}
#endif

#endif
