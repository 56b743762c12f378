// The query engine object over client streams, shared by its interfaces'
// files.
#ifndef KORAGEO_QUERY_ENGINE_H
#define KORAGEO_QUERY_ENGINE_H

#include "Src/component.h"
#include "TableACG/stream_information.h"

#include "korageo_interfaces.h"
#include "le_list.h"
#include "le_shape.h"
#include "vlm_queryinfo_api.h"

#include <string>
#include <vector>

namespace korageo
{

// One prepared clause: its own stream, its id, and the null indicator its
// bound parameters share.
struct DynClause {
  VL_STREAM *stream;
  char *clause_id;
  int16_t indicator;
  int32_t bound; // 1 once the row was bound to its stream
};

// The tables and columns the engine was made for.
struct EngineNames {
  std::vector<std::string> tables;
  std::vector<std::string> columns;
};

struct VlmQueryEngine {
  const IUnknownVtbl *primary;
  int32_t ref_count;
  const void *tables[3]; // IQueryEngine, IDynamicQE, IReverseQE
  LE_INSTANCE *le_instance;
  void *spare;
  VL_QUERYINFO *query_info;
  VL_STREAM *stream;
  VL_CONNECTION *connection;
  IRow *row;
  IVlmRow *vlm_row;
  int32_t row_on_stream;
  LE_COORDREF *coordref;
  List *dynamic_clauses;
  DynClause *curr_clause;
  char *shape_table;
  char *shape_column;
  int32_t coordref_taken;
  int32_t inserting; // the stream holds an insert with buffered writes
  StreamInformation stream_information;
  EngineNames *names;
};

struct QueryEngineClass {
  using Object = VlmQueryEngine;
  static constexpr int kInterfaces = 3;
  static const GUID *iid(int k);
  static void destroy(void *object);
};

using Engine = Component<QueryEngineClass>;

extern const char *const kQueryEngineLabel __attribute__((visibility("hidden")));

// Frees the stream, takes the connection and stream information from the
// instance again, makes a new stream in the instance's version state.
int32_t recreate_stream(VlmQueryEngine *self) __attribute__((visibility("hidden")));
// The stream ready for a new query: kept when idle, else made anew.
int32_t ready_stream(VlmQueryEngine *self) __attribute__((visibility("hidden")));
// Binds the row to `stream`, first initialising it on the first stream.
int32_t post_select(VlmQueryEngine *self, VL_STREAM *stream) __attribute__((visibility("hidden")));

// Prepared clauses.
int32_t DynClause_create(VlmQueryEngine *self, const char *clause_id, const char *where_clause,
                         int32_t num_parameters, const DynParamDesc *parameters, void **values,
                         DynClause **out) __attribute__((visibility("hidden")));
void DynClause_free(void *item, int32_t index) __attribute__((visibility("hidden")));
int DynClause_compare(const void *item_slot, const void *key_slot)
    __attribute__((visibility("hidden")));

extern const IDynamicQEVtbl kDynamicQE __attribute__((visibility("hidden")));
extern const IReverseQEVtbl kReverseQE __attribute__((visibility("hidden")));

} // namespace korageo

#endif
