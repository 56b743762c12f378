// The locate, describe and reverse operations of a locator handle, and
// expression evaluators.
#include "le_com.h"
#include "le_locate.h"

#include "le_trace.h"

namespace
{

constexpr const char *LABEL = "ssa/location/LocationEngine/LocationEngine";
constexpr const char *EVALUATOR_LIBRARY = "korageo";

int32_t invalid_handle(int line)
{
  return le::trace_failed_check(LABEL, line, "locator_handle", LE_INVALID_LOCATOR_HANDLE);
}

bool bad(const LE_LOCATOR *handle)
{
  return handle == nullptr || handle->locator == nullptr;
}

} // namespace

extern "C" int32_t LE_locate(LE_LOCATOR *handle, int32_t num_inputs,
                             const LE_INPUT_DESC *input_desc, void **input_values)
{
  if (bad(handle))
    return invalid_handle(__LINE__);
  return handle->locator->vtbl->locate(handle->locator, num_inputs, input_desc, input_values);
}

extern "C" int32_t LE_locate_get_next_result(LE_LOCATOR *handle, void **output_values,
                                             int16_t *indicators)
{
  if (bad(handle))
    return invalid_handle(__LINE__);
  if (output_values == nullptr || indicators == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "output_values && indicators", -65);
  return handle->locator->vtbl->get_next_result(handle->locator, output_values, indicators);
}

extern "C" int32_t LE_locator_describe_input(LE_LOCATOR *handle, int32_t *count, char ***names,
                                             char ***aliases, int32_t **required, int32_t **sizes)
{
  if (bad(handle))
    return invalid_handle(__LINE__);
  if (count == nullptr || names == nullptr || required == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "num_inputs && names && required", -65);
  return handle->locator->vtbl->describe_input(handle->locator, count, names, aliases, required,
                                               sizes);
}

extern "C" int32_t LE_locator_free_input_descriptions(LE_LOCATOR *handle, int32_t count,
                                                      char **names, char **aliases,
                                                      int32_t *required, int32_t *sizes)
{
  if (bad(handle))
    return invalid_handle(__LINE__);
  return handle->locator->vtbl->free_input_descriptions(handle->locator, count, names, aliases,
                                                        required, sizes);
}

extern "C" int32_t LE_locator_describe_output(LE_LOCATOR *handle, int32_t *count,
                                              VL_COLUMN_DEF **columns)
{
  if (bad(handle))
    return invalid_handle(__LINE__);
  if (count == nullptr || columns == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "num_outputs && columns", -65);
  return handle->locator->vtbl->describe_output(handle->locator, count, columns);
}

extern "C" int32_t LE_locator_free_output_descriptions(LE_LOCATOR *handle, VL_COLUMN_DEF *columns)
{
  if (bad(handle))
    return invalid_handle(__LINE__);
  return handle->locator->vtbl->free_output_descriptions(handle->locator, columns);
}

extern "C" int32_t LE_locator_describe_shape_parameters(LE_LOCATOR *handle, int32_t *shape_type,
                                                        LE_COORDREF *coordref, int32_t *has_z,
                                                        int32_t *has_measure)
{
  if (bad(handle))
    return invalid_handle(__LINE__);
  if (shape_type == nullptr || coordref == nullptr || has_z == nullptr || has_measure == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "shape_type && coordref && has_z && has_m", -65);
  return handle->locator->vtbl->describe_shape_parameters(handle->locator, shape_type, coordref,
                                                          has_z, has_measure);
}

extern "C" int32_t LE_reverse_locate(LE_LOCATOR *handle, LE_SHAPE *shape, int32_t intersection)
{
  if (bad(handle))
    return invalid_handle(__LINE__);
  IReverseLocate *reverse = handle->reverse_locator;
  if (reverse == nullptr)
    return LE_NOT_IMPLEMENTED;
  const int32_t status = reverse->vtbl->reverse_locate(reverse, shape, intersection);
  if (status != 0)
    return le::trace_failed_call(
        LABEL, __LINE__,
        "IReverseLocate_reverse_locate(locator_handle->reverse_locator, shape, intersection)",
        status);
  return 0;
}

extern "C" int32_t LE_reverse_locate_get_next_result(LE_LOCATOR *handle, LE_SHAPE *shape,
                                                     char ***texts)
{
  if (bad(handle))
    return invalid_handle(__LINE__);
  IReverseLocate *reverse = handle->reverse_locator;
  if (reverse == nullptr)
    return LE_NOT_IMPLEMENTED;
  return reverse->vtbl->get_next_result(reverse, shape, texts);
}

extern "C" int32_t LE_evaluator_create(LE_INSTANCE * /*instance*/, int32_t count,
                                       LE_PROPERTY **properties, IExprEval **out)
{
  if (out == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "evaluator", -65);
  *out = nullptr;
  GUID clsid;
  CO_convert_string_to_guid(CLSID_ExprEval_TEXT, &clsid);
  void *object = nullptr;
  int32_t status = CO_create_instance_from_lib(EVALUATOR_LIBRARY, &clsid, &IID_IExprEval, &object);
  if (status != 0)
    return le::trace_failed_call(LABEL, __LINE__, "LE_create_instance_from_lib(ExprEval)", status);
  *out = static_cast<IExprEval *>(object);
  status = (*out)->vtbl->init(*out, count, properties);
  if (status != 0)
    return le::trace_failed_call(LABEL, __LINE__, "IExprEval_init(*evaluator, n, properties)",
                                 status);
  return 0;
}

extern "C" int32_t LE_evaluator_evaluate_expr(IExprEval *evaluator, const char *expression,
                                              VL_COLUMN_DEF *result_def, void **result_value)
{
  if (evaluator == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "evaluator", -66);
  return evaluator->vtbl->evaluate_expr(evaluator, expression, result_def, result_value);
}

extern "C" void LE_evaluator_free(IExprEval *evaluator)
{
  if (evaluator != nullptr)
    evaluator->vtbl->release(evaluator);
}
