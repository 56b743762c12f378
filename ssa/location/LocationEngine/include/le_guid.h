/* Identifiers of classes and interfaces of the location engine's component
 * model, their text form, and the identifiers the engine exports. */
#ifndef LE_GUID_H
#define LE_GUID_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A 16-byte class or interface identifier in host order. */
typedef struct GUID {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8]; /* the last two groups, in text order */
} GUID;

/* Characters of the text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}",
 * without its NUL. */
#define LE_GUID_TEXT_LENGTH 38

/* 1 when all 16 bytes are equal, else 0. */
int32_t CO_guid_equal(const GUID *a, const GUID *b);
/* Writes the text form in upper-case hexadecimal and its NUL into `buffer`
 * (LE_GUID_TEXT_LENGTH + 1 bytes); returns buffer + LE_GUID_TEXT_LENGTH. */
char *CO_convert_guid_to_string(char *buffer, const GUID *guid);
/* Reads the text form (hexadecimal digits of either case) into `out` and
 * returns `out`; NULL when `out` is NULL. Fields the text does not give in
 * that form are left zero; nothing past the text's NUL is read. */
GUID *CO_convert_string_to_guid(const char *text, GUID *out);

/* Interface identifiers. */
extern const GUID IID_IUnknown;
extern const GUID IID_IUNKNOWN; /* the same value under its second name */
extern const GUID IID_ILocate;
extern const GUID IID_IReverseLocate;
extern const GUID IID_ILocatorFactory;
extern const GUID IID_IExprEval;
extern const GUID IID_IProgressor;
extern const GUID IID_IStepProgressor;
extern const GUID IID_ITrackCancel;
extern const GUID IID_IRow;
extern const GUID IID_IVlmRow;

/* Keys of engine-instance attributes (LE_get_instance_attr). */
extern const GUID LE_ENV_CONNECTION;         /* the client connection (VL_CONNECTION *) */
extern const GUID LE_ENV_SSA_STREAM_INFO;    /* the server-side plug-in's stream information */
extern const GUID LE_ENV_PROGRESS_INDICATOR; /* exported key; not read by the engine */
extern const GUID LE_ENV_CANCEL_TRACKER;     /* an object answering ITrackCancel */

/* The text form of the engine's expression evaluator class. */
#define CLSID_ExprEval_TEXT "{70BB164D-BE6D-4956-B01B-8AD4C27BADFE}"

#ifdef __cplusplus
}
#endif

#endif
