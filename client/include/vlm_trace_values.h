/* API trace formatters of plain values and handles. Each writes one line
 * group to the trace stream for the argument `name`: the direction label
 * chosen by `flags`, the kind's type word and the name, then the value (its
 * address for flags with 128 or 256, "NULL" for a null pointer). Callers hold
 * the trace lock; nothing is written while tracing is off. */
#ifndef VLM_TRACE_VALUES_H
#define VLM_TRACE_VALUES_H

#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Direction flags. */
#define VLS_TRACE_INPUT_VALUE    32
#define VLS_TRACE_OUTPUT_VALUE   64
#define VLS_TRACE_INPUT_ADDRESS  128
#define VLS_TRACE_OUTPUT_ADDRESS 256

struct VL_CAD;

/* The NULL form with the caller's type word. */
void VLS_apitrace_null(const char *name, const char *type, int32_t flags);
/* Any handle by its address; flags 32 count as 128, else 64 as 256. */
void VLS_apitrace_opaque(const char *name, const char *type, const void *value, int32_t flags);

void VLS_apitrace_bool(const char *name, const int32_t *value, int32_t flags);
void VLS_apitrace_short(const char *name, const int16_t *value, int32_t flags);
void VLS_apitrace_long(const char *name, const int32_t *value, int32_t flags);
void VLS_apitrace_log(const char *name, const int32_t *value, int32_t flags);
void VLS_apitrace_ulong(const char *name, const uint32_t *value, int32_t flags);
void VLS_apitrace_int64(const char *name, const int64_t *value, int32_t flags);
void VLS_apitrace_float(const char *name, const float *value, int32_t flags);
void VLS_apitrace_lfloat(const char *name, const double *value, int32_t flags);
void VLS_apitrace_string(const char *name, const char *value, int32_t flags);
/* A password argument: the STRING line with the value masked. */
void VLS_apitrace_password(const char *name, const char *value, int32_t flags);
void VLS_apitrace_uuid(const char *name, const char *value, int32_t flags);
void VLS_apitrace_build_mode(const char *name, const int32_t *value, int32_t flags);
void VLS_apitrace_rotation_type(const char *name, const int32_t *value, int32_t flags);
/* Header only in the value form. */
void VLS_apitrace_cad(const char *name, const struct VL_CAD *value, int32_t flags);
void VLS_apitrace_file(const char *name, const FILE *value, int32_t flags);
void VLS_apitrace_func(const char *name, const void *value, int32_t flags);
void VLS_apitrace_void(const char *name, const void *value, int32_t flags);
/* Wide texts: only the NULL and address forms are written. */
void VLS_apitrace_nstring(const char *name, const uint16_t *value, int32_t flags);
void VLS_apitrace_nclob_info(const char *name, const void *value, int32_t flags);

#ifdef __cplusplus
}
#endif

#endif
