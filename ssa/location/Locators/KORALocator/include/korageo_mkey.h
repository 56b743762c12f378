/* Match keys and standardisers over the matching library, and the
 * locator's view of a match rule file: the list of candidate fields
 * (MField) with their places in a candidate text, their interpolation
 * roles and the maximum score. */
#ifndef KORAGEO_MKEY_H
#define KORAGEO_MKEY_H

#include "kora.h"
#include "le_list.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct MKey {
  KORA_MK *mk;
  char *Name; /* the standardisation file name up to its first "." */
} MKey;

/* Flags of an MField. */
#define MFIELD_STRING          0x01 /* the type letter was "s" or "S" */
#define MFIELD_PARITY          0x02
#define MFIELD_SIDE_SHIFT      2 /* bits 2-4: 0 none, 1 left, 2 right */
#define MFIELD_SIDE_MASK       0x1C
#define MFIELD_RANGE_END_SHIFT 5 /* bits 5-7: 0 none, 1 low, 2 high */
#define MFIELD_RANGE_END_MASK  0xE0
#define MFIELD_SIDE_LEFT       1
#define MFIELD_SIDE_RIGHT      2
#define MFIELD_RANGE_LOW       1
#define MFIELD_RANGE_HIGH      2

typedef struct MField {
  char Name[32];
  int32_t Offset;
  int32_t Length;
  int32_t Spare;
  uint8_t Flags;
  int16_t InterpolateGroup;
  char MKeyField[4]; /* "XX" when the field has no key field of its own */
} MField;

/* Match keys. Callers hold the engine's master lock around MKey_init. */
int32_t MKey_init(KORA_LIB *library, MKey *key, const char *stan_file);
int32_t MKey_close(MKey *key, int32_t free_handle);
int32_t MKey_set_field_value(MKey *key, const char *field, const char *value);
int32_t MKey_get_field_value(MKey *key, const char *field, char *buffer, int32_t size);
int32_t MKey_reset(MKey *key);
int32_t MKey_save_values(MKey *key, char *buffer);
int32_t MKey_load_values(MKey *key, const char *buffer);
int32_t MKey_get_num_vars(MKey *key, int32_t *count);
int32_t MKey_get_var_info(MKey *key, int32_t index, char *name, int32_t *length);
int32_t MKey_output_mkey_fields(MKey *key, void **outputs, int16_t *indicators);

/* Standardisers. Callers hold the master lock around Stan_init. */
int32_t Stan_init(KORA_LIB *library, KORA_STAN **handle, MKey *key, const char *stan_file);
int32_t Stan_standardize(KORA_STAN *handle, MKey *key, const char *address);
int32_t Stan_close(KORA_STAN **handle);

/* Field lists. */
List *NewMFieldList(void);
/* Reads the match rule file `file`, a bare name (no "/", not "." or "..")
 * found along `search_path`, and appends its fields; adds the rules'
 * agreement weights to `*max_score` when it is not NULL. */
int32_t MFieldList_read_match_rules(List *list, const char *file, const char *search_path,
                                    int32_t *max_score);
int32_t MFieldList_add_mfield(List *list, const MField *model, int32_t *buffer_size);
int32_t MFieldList_calc_candidate_buffer(List *list, int32_t *size);
int32_t MFieldList_set_interpolate_fields(List *list, int32_t count, char **tokens,
                                          int32_t *next_group);
int32_t UpdateMaxScore(int32_t *max_score, int32_t count, char **tokens);
void MFieldListFreeElemFunc(void *item, int32_t index);
int MFieldListCompElemFunc(const void *item_slot, const void *key_slot);

#ifdef __cplusplus
}
#endif

#endif
