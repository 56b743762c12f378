// Batches of records located through callbacks, with progress and
// cancellation through the instance's cancel tracker.
#include "le_locate.h"

#include "le_trace.h"

namespace
{

constexpr const char *LABEL = "ssa/location/LocationEngine/LocationEngine";
constexpr int32_t END_OF_RESULTS = -4;

// The largest power of two not above a hundredth of the progressor's
// range; 1 for a range below 200.
int32_t check_interval(IStepProgressor *progressor)
{
  int32_t low = 0;
  int32_t high = 0;
  progressor->vtbl->get_min_range(progressor, &low);
  progressor->vtbl->get_max_range(progressor, &high);
  const int64_t hundredth = (static_cast<int64_t>(high) - low) / 100;
  int32_t interval = 1;
  while (static_cast<int64_t>(interval) * 2 <= hundredth && interval < (1 << 30))
    interval *= 2;
  return interval;
}

// The locator's output columns must match the caller's: the same number,
// and the same type wherever the caller gives a value buffer.
int32_t check_outputs(ILocate *locator, int32_t num_outputs, const LE_INPUT_DESC *output_desc,
                      void **output_values)
{
  int32_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  int32_t status = locator->vtbl->describe_output(locator, &count, &columns);
  if (status != 0)
    return le::trace_failed_call(
        LABEL, __LINE__, "ILocate_describe_output(locator, &num_locate_columns, &locate_columns)",
        status);
  if (num_outputs != count) {
    status = le::trace_failed_check(LABEL, __LINE__, "num_outputs == num_locate_columns",
                                    LE_LOCATOR_OUTPUT_MISMATCH);
  } else {
    for (int32_t i = 0; i < count && status == 0; ++i)
      if ((output_values == nullptr || output_values[i] != nullptr) &&
          (output_desc == nullptr || output_desc[i].column_type != columns[i].vlm_type))
        status = le::trace_failed_check(
            LABEL, __LINE__, "output_desc[i].vlm_type == locate_columns[i].vlm_type || !outputs[i]",
            LE_LOCATOR_OUTPUT_MISMATCH);
  }
  locator->vtbl->free_output_descriptions(locator, columns);
  return status;
}

bool no_candidate(int32_t status)
{
  return status == LE_NO_MATCH || status == LE_CAND_LOW_SCORE || status == LE_TOO_MANY_CANDIDATES;
}

} // namespace

extern "C" int32_t LE_instance_get_step_progressor(LE_INSTANCE *instance,
                                                   ITrackCancel **out_track_cancel,
                                                   IStepProgressor **out_step_progressor)
{
  if (out_step_progressor == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "step_progressor", -65);
  *out_step_progressor = nullptr;
  if (out_track_cancel != nullptr)
    *out_track_cancel = nullptr;
  void *attribute = nullptr;
  if (instance == nullptr ||
      LE_get_instance_attr(instance, &LE_ENV_CANCEL_TRACKER, &attribute) != 0 ||
      attribute == nullptr)
    return 0;
  auto *object = static_cast<IUnknown *>(attribute);
  void *tracker_object = nullptr;
  if (object->vtbl->query_interface(object, &IID_ITrackCancel, &tracker_object) != 0)
    return 0;
  auto *tracker = static_cast<ITrackCancel *>(tracker_object);
  IUnknown *progress = nullptr;
  if (tracker->vtbl->get_progressor(tracker, &progress) == 0 && progress != nullptr) {
    void *step = nullptr;
    if (progress->vtbl->query_interface(progress, &IID_IStepProgressor, &step) == 0)
      *out_step_progressor = static_cast<IStepProgressor *>(step);
    progress->vtbl->release(progress);
  }
  if (out_track_cancel != nullptr)
    *out_track_cancel = tracker;
  else
    tracker->vtbl->release(tracker);
  return 0;
}

extern "C" int32_t LE_IStepProgressor_put_message(IStepProgressor * /*progressor*/,
                                                  const char * /*message*/)
{
  return 0;
}

extern "C" int32_t LE_default_batch_locate_loop(
    ILocate *locator, LE_INSTANCE *instance, void *batch_handle, int32_t num_inputs,
    const LE_INPUT_DESC *input_desc, void **input_values, LE_BATCH_INPUT_FUNC input_callback,
    int32_t num_outputs, const LE_INPUT_DESC *output_desc, void **output_values,
    int16_t *indicators, LE_BATCH_OUTPUT_FUNC output_callback)
{
  if (locator == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "locator", LE_INVALID_LOCATOR_HANDLE);
  if (input_callback == nullptr || output_callback == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "input_callback && output_callback", -65);
  ITrackCancel *tracker = nullptr;
  IStepProgressor *progressor = nullptr;
  LE_instance_get_step_progressor(instance, &tracker, &progressor);

  int32_t status = check_outputs(locator, num_outputs, output_desc, output_values);
  int32_t interval = 1;
  if (status == 0 && progressor != nullptr) {
    interval = check_interval(progressor);
    progressor->vtbl->show(progressor);
    progressor->vtbl->set_step_value(progressor, interval);
  }
  int32_t records = 0;
  void *row = nullptr;
  bool record_open = false;
  while (status == 0) {
    status = input_callback(batch_handle, &row);
    if (status == END_OF_RESULTS) {
      status = 0;
      break;
    }
    if (status != 0) {
      le::trace_failed_check(LABEL, __LINE__, "VL_SUCCESS == rc", status);
      break;
    }
    record_open = true;
    status = locator->vtbl->locate(locator, num_inputs, input_desc, input_values);
    if (no_candidate(status)) {
      LE_instance_clean_errors(instance);
      status = 0;
    }
    if (status != 0) {
      le::trace_failed_check(LABEL, __LINE__,
                             "rc == VL_SUCCESS || rc == LE_NO_MATCH || rc == LE_CAND_LOW_SCORE || "
                             "rc == LE_TOO_MANY_CANDIDATES",
                             status);
      break;
    }
    int32_t fetched = 0;
    while ((fetched = locator->vtbl->get_next_result(locator, output_values, indicators)) == 0) {
      status = output_callback(batch_handle, row, 0);
      if (status != 0)
        break;
    }
    if (status != 0) {
      le::trace_failed_check(LABEL, __LINE__,
                             "output_callback(batch_locate_handle, row_handle, locate_rc)", status);
      break;
    }
    if (fetched != END_OF_RESULTS) {
      status = le::trace_failed_check(LABEL, __LINE__,
                                      "VL_SUCCESS == locate_rc || VL_FINISHED == locate_rc",
                                      LE_ERROR_FETCHING_LOCATOR_RESULT);
      break;
    }
    record_open = false;
    status = output_callback(batch_handle, row, END_OF_RESULTS);
    if (status != 0) {
      le::trace_failed_check(LABEL, __LINE__,
                             "output_callback(batch_locate_handle, row_handle, locate_rc)", status);
      break;
    }
    ++records;
    if (progressor != nullptr && tracker != nullptr && records % interval == 0) {
      int32_t keep_going = 1;
      tracker->vtbl->continue_(tracker, &keep_going);
      if (keep_going == 0)
        status = LE_OPERATION_CANCELLED;
    }
  }
  if (progressor != nullptr)
    progressor->vtbl->set_position(progressor, records);
  if (record_open)
    output_callback(batch_handle, row, END_OF_RESULTS);
  if (progressor != nullptr)
    progressor->vtbl->release(progressor);
  if (tracker != nullptr)
    tracker->vtbl->release(tracker);
  return status;
}

extern "C" int32_t LE_batch_locate(LE_INSTANCE *instance, LE_LOCATOR *handle, void *batch_handle,
                                   int32_t num_inputs, const LE_INPUT_DESC *input_desc,
                                   void **input_values, LE_BATCH_INPUT_FUNC input_callback,
                                   int32_t num_outputs, const LE_INPUT_DESC *output_desc,
                                   void **output_values, int16_t *indicators,
                                   LE_BATCH_OUTPUT_FUNC output_callback)
{
  if (handle == nullptr || handle->locator == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "locator_handle", LE_INVALID_LOCATOR_HANDLE);
  ILocate *locator = handle->locator;
  const int32_t status = locator->vtbl->batch_locate(
      locator, instance, batch_handle, num_inputs, input_desc, input_values, input_callback,
      num_outputs, output_desc, output_values, indicators, output_callback);
  if (status != LE_NOT_IMPLEMENTED)
    return status;
  return LE_default_batch_locate_loop(locator, instance, batch_handle, num_inputs, input_desc,
                                      input_values, input_callback, num_outputs, output_desc,
                                      output_values, indicators, output_callback);
}
