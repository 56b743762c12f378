/* The interfaces of the locator library's components: candidate generators
 * (IACG, IReverseACG), query engines (IQueryEngine, IDynamicQE,
 * IReverseQE) and database environments (IDBEnv). Slots after the three
 * IUnknown slots in order; every operation returns an i32 status. */
#ifndef KORAGEO_INTERFACES_H
#define KORAGEO_INTERFACES_H

#include "le_interfaces.h"
#include "vlm_table_records.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct MKey MKey;
/* The geocoder's matching preferences. */
typedef struct MatchPref MatchPref;

typedef struct IACG {
  const struct IACGVtbl *vtbl;
} IACG;
typedef struct IACGVtbl {
  LE_IUNKNOWN_SLOTS(IACG);
  int32_t (*init)(IACG *this_, LE_INSTANCE *instance, int32_t num_properties,
                  LE_PROPERTY **properties);
  int32_t (*get_shape_parameters)(IACG *this_, int32_t *shape_type, LE_COORDREF *coordref,
                                  int32_t *has_z, int32_t *has_measure);
  int32_t (*return_candidate_len)(IACG *this_, int32_t intersection, int16_t *length);
  /* LE_NO_MATCH when there are no candidates. */
  int32_t (*find)(IACG *this_, int32_t intersection, MKey *key, MatchPref *preferences);
  /* 0 and the next candidate text, -4 when there are no more. */
  int32_t (*get_next_candidate)(IACG *this_, char **candidate);
  int32_t (*get_candidate_parameters)(IACG *this_, const char *candidate, LE_SHAPE *shape,
                                      int32_t *reference_id, int32_t *at_end);
  int32_t (*free_candidates)(IACG *this_);
  /* 0 when the generator serves these properties as it is. */
  int32_t (*reusable)(IACG *this_, LE_INSTANCE *instance, int32_t num_properties,
                      LE_PROPERTY **properties);
  int32_t (*update_properties)(IACG *this_, LE_INSTANCE *instance, int32_t num_properties,
                               LE_PROPERTY **properties);
  int32_t (*batch_start)(IACG *this_);
  int32_t (*batch_finish)(IACG *this_);
  int32_t (*validate)(IACG *this_);
} IACGVtbl;

typedef struct IReverseACG {
  const struct IReverseACGVtbl *vtbl;
} IReverseACG;
typedef struct IReverseACGVtbl {
  LE_IUNKNOWN_SLOTS(IReverseACG);
  int32_t (*reverse_query)(IReverseACG *this_, const double *point, double tolerance,
                           int32_t intersection, MatchPref *preferences);
  /* 0 and the next result, -4 when there are no more. */
  int32_t (*reverse_next)(IReverseACG *this_, char **candidate, LE_SHAPE *shape,
                          int32_t *reference_id);
  int32_t (*reverse_reserved)(IReverseACG *this_);
} IReverseACGVtbl;

/* A parameter of a prepared clause: its column type and size. */
typedef struct DynParamDesc {
  int32_t column_type;
  int32_t size;
} DynParamDesc;

typedef struct IQueryEngine {
  const struct IQueryEngineVtbl *vtbl;
} IQueryEngine;
typedef struct IQueryEngineVtbl {
  LE_IUNKNOWN_SLOTS(IQueryEngine);
  int32_t (*init)(IQueryEngine *this_, LE_INSTANCE *instance, int32_t num_tables, char **tables,
                  int32_t num_columns, char **columns, int32_t num_properties,
                  LE_PROPERTY **properties);
  int32_t (*update_properties)(IQueryEngine *this_, LE_INSTANCE *instance, int32_t num_properties,
                               LE_PROPERTY **properties);
  int32_t (*select)(IQueryEngine *this_, const char *where_clause);
  int32_t (*insert)(IQueryEngine *this_);
  int32_t (*update)(IQueryEngine *this_, const char *condition);
  int32_t (*execute)(IQueryEngine *this_);
  int32_t (*describe)(IQueryEngine *this_, int16_t *count, VL_COLUMN_DEF **columns);
  int32_t (*free_description)(IQueryEngine *this_, VL_COLUMN_DEF *columns);
  int32_t (*get_shape_parameters)(IQueryEngine *this_, int32_t *shape_type, LE_COORDREF *coordref,
                                  int32_t *has_z, int32_t *has_measure);
  /* -4 at the end. */
  int32_t (*fetch)(IQueryEngine *this_);
  int32_t (*get_value)(IQueryEngine *this_, int16_t column, void **value);
  int32_t (*get_string_value)(IQueryEngine *this_, int16_t column, char *buffer, int32_t size);
  int32_t (*set_value)(IQueryEngine *this_, int16_t column, const void *value);
  int32_t (*close)(IQueryEngine *this_);
  int32_t (*batch_start)(IQueryEngine *this_);
  int32_t (*batch_finish)(IQueryEngine *this_);
} IQueryEngineVtbl;

typedef struct IDynamicQE {
  const struct IDynamicQEVtbl *vtbl;
} IDynamicQE;
typedef struct IDynamicQEVtbl {
  LE_IUNKNOWN_SLOTS(IDynamicQE);
  /* The value buffers stay the caller's and are read at each execution. */
  int32_t (*register_clause)(IDynamicQE *this_, const char *clause_id, const char *where_clause,
                             int32_t num_parameters, const DynParamDesc *parameters, void **values);
  /* 1 when no clause has that id. */
  int32_t (*select_by_clause_id)(IDynamicQE *this_, const char *clause_id);
} IDynamicQEVtbl;

typedef struct IReverseQE {
  const struct IReverseQEVtbl *vtbl;
} IReverseQE;
typedef struct IReverseQEVtbl {
  LE_IUNKNOWN_SLOTS(IReverseQE);
  int32_t (*select)(IReverseQE *this_, LE_SHAPE *shape, int32_t method, const char *where_clause);
} IReverseQEVtbl;

typedef struct IDBEnv {
  const struct IDBEnvVtbl *vtbl;
} IDBEnv;
typedef struct IDBEnvVtbl {
  LE_IUNKNOWN_SLOTS(IDBEnv);
  int32_t (*init)(IDBEnv *this_, LE_INSTANCE *instance, int32_t num_properties,
                  LE_PROPERTY **properties, const char *workspace);
  int32_t (*update_connection)(IDBEnv *this_, LE_INSTANCE *instance);
  int32_t (*table_describe)(IDBEnv *this_, const char *table, int16_t *count,
                            VL_COLUMN_DEF **columns);
  int32_t (*table_free_descriptions)(IDBEnv *this_, VL_COLUMN_DEF *columns);
  int32_t (*table_create)(IDBEnv *this_, const char *table, int16_t count, VL_COLUMN_DEF *columns);
  int32_t (*table_delete)(IDBEnv *this_, const char *table);
  /* Flags: "U"/"u" unique (not on a multiversioned table), "D"/"d" descending. */
  int32_t (*table_create_index)(IDBEnv *this_, const char *table, const char *column,
                                const char *index_name, const char *flags);
  int32_t (*table_delete_index)(IDBEnv *this_, const char *table, const char *index_name);
  int32_t (*table_parse_qualified_name)(IDBEnv *this_, const char *name, char *database,
                                        char *owner, char *table, char *column, int32_t is_column);
  int32_t (*table_make_qualified_name)(IDBEnv *this_, const char *database, const char *owner,
                                       const char *table, const char *column, char *name);
  int32_t (*return_query_engine)(IDBEnv *this_, int32_t num_properties, LE_PROPERTY **properties,
                                 IQueryEngine **engine);
  int32_t (*start_transaction)(IDBEnv *this_);
  int32_t (*commit_transaction)(IDBEnv *this_);
  int32_t (*rollback_transaction)(IDBEnv *this_);
} IDBEnvVtbl;

#ifdef __cplusplus
}
#endif

#endif
