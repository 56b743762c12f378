// Words the API trace shows for enumerated values and bit sets.
#ifndef VLM_TRACE_TRACE_NAMES_H
#define VLM_TRACE_TRACE_NAMES_H

#include <cstdint>
#include <string>

namespace vlm::trace
{

const char *column_type_name(int32_t type);
const char *shape_type_name(int32_t type);
// The words of the set bits, each followed by a blank; empty for none.
std::string shape_type_mask_words(int32_t mask);
std::string privilege_words(int32_t mask);
const char *concurrency_policy_name(int32_t policy);
const char *rowid_column_type_name(int32_t type);
const char *anno_justification_name(int32_t justification);
const char *rotation_type_name(int32_t type);
const char *build_mode_name(int32_t mode);
const char *stream_operation_name(int32_t operation);
const char *stream_state_name(int32_t state);
const char *instance_system_mode_name(int32_t mode);
const char *instance_layer_lock_name(int32_t type);
const char *state_lock_name(int16_t type);
const char *layer_lock_name(int32_t type);
const char *table_lock_name(int32_t type);
const char *object_lock_name(int16_t type);
const char *version_lock_name(int16_t type);
const char *search_method_name(int32_t method);
const char *query_type_name(int32_t type);
const char *transform_type_name(int32_t type);
const char *file_object_type_name(int32_t type);

} // namespace vlm::trace

#endif
