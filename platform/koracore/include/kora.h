/* The address standardising and matching library: match keys (named sets
 * of fields), standardisers that fill a key from address text by the rules
 * of a standardisation file (.stn), and matchers that score candidate texts
 * against a key by the rules of a match rule file (.mat). Handles are
 * opaque; every call returns a status, 0 for success, unless said
 * otherwise. File formats and scoring: README.md beside this folder. */
#ifndef KORA_H
#define KORA_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct KORA_LIB KORA_LIB;       /* one context per caller */
typedef struct KORA_MK KORA_MK;         /* the match keys of a context */
typedef struct KORA_STAN KORA_STAN;     /* compiled standardisation rules bound to one key */
typedef struct KORA_MT KORA_MT;         /* a matcher over the keys of one KORA_MK */
typedef struct KORA_RULES KORA_RULES;   /* compiled match rules */
typedef struct KORA_LIST KORA_LIST;     /* the candidates of one search */
typedef struct KORA_RESULT KORA_RESULT; /* the ranked candidates of one match */

/* Statuses. */
#define KORA_OK                0
#define KORA_ERR_ARGUMENT      2 /* a NULL handle or buffer, or a value out of range */
#define KORA_ERR_MEMORY        3
#define KORA_ERR_OPEN          4 /* a rule file cannot be opened */
#define KORA_ERR_SYNTAX        5 /* a rule file line is malformed */
#define KORA_ERR_UNKNOWN_KEY   6
#define KORA_ERR_UNKNOWN_FIELD 7
#define KORA_ERR_RANK          8  /* a rank beyond the ranked candidates */
#define KORA_NO_CANDIDATES     12 /* a match of an empty list: success */
#define KORA_LIST_FULL         28 /* a list holds KORA_MAX_CANDIDATES */

#define KORA_MAX_CANDIDATES 1000
/* Characters of a rule file line, and of a key field's value. */
#define KORA_MAX_LINE  511
#define KORA_MAX_VALUE 255
/* Characters of a key or field name. */
#define KORA_MAX_NAME 31

/* Callback codes of KORA_cbSet. Each callback gets the context first. */
#define KORA_CB_ALLOC   0  /* void *(lib, size): zero-filled block, NULL when out of memory */
#define KORA_CB_REALLOC 1  /* void *(lib, block, size) */
#define KORA_CB_FREE    2  /* void (lib, block) */
#define KORA_CB_OPEN    3  /* void *(lib, name, mode): a file handle, NULL on failure */
#define KORA_CB_CLOSE   4  /* int (lib, f) */
#define KORA_CB_FLUSH   5  /* int (lib, f) */
#define KORA_CB_EOF     6  /* int (lib, f) */
#define KORA_CB_SEEK    7  /* int (lib, f, long offset, int whence) */
#define KORA_CB_REWIND  8  /* void (lib, f) */
#define KORA_CB_GETC    9  /* int (lib, f) */
#define KORA_CB_GETS    10 /* char *(lib, buffer, int size, f): NULL at the end */
#define KORA_CB_READ    11 /* size_t (lib, buffer, size, n, f) */
#define KORA_CB_WRITE   12 /* size_t (lib, buffer, size, n, f) */
#define KORA_CB_COUNT   13

typedef void (*KORA_CALLBACK)(void);
typedef void *(*KORA_ALLOC_FUNC)(KORA_LIB *lib, uint32_t size);
typedef void *(*KORA_REALLOC_FUNC)(KORA_LIB *lib, void *block, uint32_t size);
typedef void (*KORA_FREE_FUNC)(KORA_LIB *lib, void *block);
typedef void *(*KORA_OPEN_FUNC)(KORA_LIB *lib, const char *name, const char *mode);
typedef int32_t (*KORA_CLOSE_FUNC)(KORA_LIB *lib, void *file);
typedef char *(*KORA_GETS_FUNC)(KORA_LIB *lib, char *buffer, int32_t size, void *file);

/* Context. KORA_LibInit answers nonzero on success. */
int32_t KORA_LibInit(KORA_LIB **lib);
/* Frees a context made by KORA_LibInit; NULL is ignored. */
void KORA_LibFree(KORA_LIB *lib);
/* Installs (or with NULL removes) the callback of `code`. */
int32_t KORA_cbSet(KORA_LIB *lib, int32_t code, KORA_CALLBACK function);
int32_t KORA_LibSetClientData(KORA_LIB *lib, void *data);
void *KORA_LibGetClientData(KORA_LIB *lib);

/* Match keys. A key is defined by the FIELD lines of a standardisation file
 * (KORA_asStanComp) and named after that file. */
int32_t KORA_mkInit(KORA_LIB *lib, KORA_MK **mk);
/* Frees the keys and the handle. */
int32_t KORA_mkClose(KORA_MK *mk);
/* Forgets the key `key`. */
int32_t KORA_mkFree(KORA_MK *mk, const char *key);
/* Empties every field of the key. */
int32_t KORA_mkClear(KORA_MK *mk, const char *key);
/* Stores `value` cut to the field's length. */
int32_t KORA_mkSet(KORA_MK *mk, const char *key, const char *field, const char *value);
/* The value into `buffer`, which holds the field's length and a NUL. */
int32_t KORA_mkGet(KORA_MK *mk, const char *key, const char *field, char *buffer);
/* The value cut to size-1 characters into `buffer`; size at least 1. */
int32_t KORA_mkGetBuf(KORA_MK *mk, const char *key, const char *field, char *buffer, int16_t size);
int32_t KORA_mkGetNumFields(KORA_MK *mk, const char *key, int16_t *count);
/* Field `index` (from 1): its name (KORA_MAX_NAME + 1 bytes), its role
 * code and its offset in the copy text (either may be NULL), its length. */
int32_t KORA_mkGetFieldDef(KORA_MK *mk, const char *key, int16_t index, char *name, int16_t *role,
                           int16_t *offset, int16_t *length);
/* All values, each padded with blanks to its field's length, into one text
 * (the sum of the lengths and a NUL), and back (trailing blanks dropped). */
int32_t KORA_mkCopy(KORA_MK *mk, const char *key, char *buffer);
int32_t KORA_mkCopyFromString(KORA_MK *mk, const char *key, const char *buffer);

/* Standardisers. KORA_asStanComp reads the standardisation file `file`,
 * defines (or redefines) in `mk` the key named after the file (its base
 * name up to the first ".") and binds the new standardiser to it;
 * `*reserved` is set to 0. */
int32_t KORA_asStanComp(const char *file, KORA_STAN **stan, KORA_MK *mk, int16_t *reserved);
/* Kept for callers of the older formats; the rules are always the new ones. */
int32_t KORA_asSetNewFormats(KORA_STAN *stan);
/* Fills the bound key from `text` (see README): its fields other than the
 * zones are cleared first.
 * `tokens` receives the tokens joined by blanks and `classes` one class
 * letter per token (both 256 bytes, cut); `*flag` is not changed; `original`
 * is not read. */
int32_t KORA_asProcStan(KORA_STAN *stan, const char *text, char *tokens, char *classes,
                        int16_t *flag, const char *original);
int32_t KORA_asCloseStan(KORA_STAN *stan);

/* Matching. */
int32_t KORA_mtInit(KORA_MT **mt, KORA_MK *mk);
/* Reads the match rule file `file` for the key `key`; `options` must be 0. */
int32_t KORA_mtLoad(KORA_MT *mt, const char *file, const char *key, int32_t options,
                    KORA_RULES **rules);
/* A list of candidate texts of `length` characters (1 to 32767). */
int32_t KORA_mtNewList(KORA_MT *mt, int16_t length, KORA_LIST **list);
/* Adds a copy of the text (cut or padded with blanks to the list's
 * length); KORA_LIST_FULL when the list holds KORA_MAX_CANDIDATES. */
int32_t KORA_mtNewCand(KORA_MT *mt, KORA_LIST *list, const char *text);
/* Scores every candidate and ranks them: raw score descending, equal
 * scores in the order added. KORA_NO_CANDIDATES (a result without
 * candidates) for an empty list. */
int32_t KORA_mtMatch(KORA_MT *mt, KORA_RULES *rules, KORA_LIST *list, KORA_RESULT **result);
/* The candidate of rank ~rank (-1 the best): its text (the list's length
 * and a NUL), raw score, side ('L', 'R' or ' ', one character written) and
 * position in percent along its matched range (-1 without a range rule). */
int32_t KORA_mtGetCand(KORA_MT *mt, KORA_RESULT *result, int32_t rank, char *candidate,
                       int16_t *score, char *side, float *position);
/* The free calls take the handle by reference and clear it. */
int32_t KORA_mtEndMatch(KORA_MT *mt, KORA_RESULT **result);
int32_t KORA_mtFreeCands(KORA_MT *mt, KORA_LIST **list);
int32_t KORA_mtFreeRules(KORA_RULES **rules);
int32_t KORA_mtClose(KORA_MT *mt);

/* Weights of a rule with probabilities m and u: agreement
 * trunc(ln(m/u) * 144.2695040888954 + 0.5) and disagreement
 * trunc(ln((1-m)/(1-u)) * 144.2695040888954 + 0.5), cut toward zero. */
int32_t KORA_weight_agreement(double m, double u);
int32_t KORA_weight_disagreement(double m, double u);
/* The proximity score of two texts, 0 to 900 (900 equal). */
int32_t KORA_proximity(const char *a, const char *b);

#ifdef __cplusplus
}
#endif

#endif
