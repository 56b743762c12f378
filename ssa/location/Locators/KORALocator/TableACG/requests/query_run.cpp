// Running a request's queries: rows through the query engine, the row
// filter, and candidate texts whose shape field names an entry of the
// request's own table of shapes.
#include "Src/korageo_library.h"
#include "TableACG/requests/query_label.h"

#include "korageo_expr.h"
#include "le_shape.h"
#include "le_status.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace korageo
{
namespace
{

constexpr int32_t kEnd = -4;
constexpr int32_t kShapeFieldLength = 10;
constexpr int32_t kIdFieldLength = 12;

// Keeps `shape` in the request's table; its number (from 1) is what the
// candidate text holds.
int32_t keep_shape(Request *request, LE_SHAPE *shape, int32_t *number)
{
  if (request->NumShapes == request->ShapesCapacity) {
    const int32_t capacity = request->ShapesCapacity > 0 ? request->ShapesCapacity * 2 : 16;
    auto *grown = static_cast<LE_SHAPE **>(
        std::realloc(request->Shapes, static_cast<size_t>(capacity) * sizeof(LE_SHAPE *)));
    if (grown == nullptr)
      return -12;
    request->Shapes = grown;
    request->ShapesCapacity = capacity;
  }
  request->Shapes[request->NumShapes++] = shape;
  *number = request->NumShapes;
  return 0;
}

void write_field(Request *request, const MField &field, const std::string &value)
{
  if (field.Offset < 0 || field.Length <= 0 ||
      field.Offset + field.Length > request->CandBufferSize)
    return;
  char *target = request->CandBuffer + field.Offset;
  std::memset(target, ' ', static_cast<size_t>(field.Length));
  std::memcpy(target, value.data(),
              value.size() < static_cast<size_t>(field.Length) ? value.size()
                                                               : static_cast<size_t>(field.Length));
}

// The first and last vertex of the row's line as end nodes of the
// candidate about to be added.
int32_t add_end_nodes(Request *request, const LE_SHAPE *shape)
{
  int32_t count = 0;
  int32_t parts = 0;
  int32_t subparts = 0;
  int32_t status = LE_shape_get_num_parts(shape, &parts, &subparts);
  if (status == 0)
    status = LE_shape_get_num_points(shape, 0, 0, &count);
  if (status != 0)
    return status;
  if (count < 1)
    return -1;
  std::vector<int32_t> part_offsets(static_cast<size_t>(parts) + 1);
  std::vector<int32_t> subpart_offsets(static_cast<size_t>(subparts > parts ? subparts : parts) +
                                       1);
  std::vector<VL_POINT> points(static_cast<size_t>(count));
  status = LE_shape_get_all_points(shape, VL_DEFAULT_ROTATION, part_offsets.data(),
                                   subpart_offsets.data(), points.data(), nullptr, nullptr);
  if (status != 0)
    return status;
  const int32_t position = ListGetCount(request->Candidates);
  for (const auto &[vertex, flag] :
       {std::pair{points.front(), '0'}, std::pair{points.back(), '1'}}) {
    auto *node = static_cast<IntNodeInfo *>(ListAddNew(request->IntNodes, sizeof(IntNodeInfo), 0));
    if (node == nullptr)
      return trace_failed_check(kQueryLabel, __LINE__, "node", -12);
    node->Pt[0] = vertex.x;
    node->Pt[1] = vertex.y;
    node->NumSegs[0] = 1;
    node->Segs[0][0] = position;
    node->EndFlags[0][0] = flag;
  }
  return 0;
}

// The value of the column at `column` of the current row, as candidate text.
int32_t column_text(Query *query, int16_t column, int32_t intersection, std::string &value)
{
  IQueryEngine *engine = query->Engine;
  const VL_COLUMN_DEF &definition = query->ColumnDefs[column];
  if (definition.vlm_type == 8) {
    void *row_shape = query->RowShape;
    int32_t status = row_shape != nullptr ? 0 : engine->vtbl->get_value(engine, column, &row_shape);
    if (status != 0)
      return status;
    if (intersection != 0) {
      value = "0";
      return add_end_nodes(query->Owner, static_cast<LE_SHAPE *>(row_shape));
    }
    LE_SHAPE *shape = nullptr;
    if ((status =
             LE_shape_create_by_example(static_cast<LE_SHAPE *>(row_shape), nullptr, &shape)) != 0)
      return status;
    if ((status = LE_shape_duplicate(static_cast<LE_SHAPE *>(row_shape), shape)) != 0) {
      LE_shape_free(shape);
      return status;
    }
    int32_t number = 0;
    if ((status = keep_shape(query->Owner, shape, &number)) != 0) {
      LE_shape_free(shape);
      return status;
    }
    value = std::to_string(number);
    return 0;
  }
  char text[256] = "";
  const int32_t status = engine->vtbl->get_string_value(engine, column, text, sizeof text);
  if (status != 0 && status != -1004)
    return status;
  if (status == -1004)
    text[0] = '\0';
  const char *start = text;
  if (definition.vlm_type == 5) {
    while (*start == ' ')
      ++start;
    for (char *c = text; *c != '\0'; ++c)
      *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  }
  value = start;
  return 0;
}

// True when the row filter lets the current row through.
int32_t filtered_in(Query *query, bool *keep)
{
  *keep = true;
  if (query->Filter == nullptr || ListGetCount(query->Filter) == 0)
    return 0;
  void *values[1] = {nullptr};
  auto *first = static_cast<ExprEntry *>(ListGet(query->Filter, 0));
  if (first->GetFilterValue == nullptr)
    return 0;
  const int32_t status = first->GetFilterValue(first, query, &values[0]);
  if (status != 0)
    return status;
  int32_t value = 0;
  if (values[0] != nullptr)
    std::memcpy(&value, values[0], sizeof value);
  *keep = value != 0;
  return 0;
}

} // namespace
} // namespace korageo

extern "C" {

int32_t Query_build_candidate(Query *query, int32_t intersection)
{
  using namespace korageo;
  Request *request = query->Owner;
  if (request == nullptr || request->CandBuffer == nullptr)
    return -65;
  return guarded([&] {
    // Blank between candidates: no field keeps an earlier row's text.
    std::memset(request->CandBuffer, ' ', static_cast<size_t>(request->CandBufferSize));
    int16_t column = 0;
    for (int32_t i = 0; i < ListGetCount(query->MFields); ++i) {
      const auto *mapped = static_cast<const QueryField *>(ListGet(query->MFields, i));
      std::string value;
      if (mapped->Column != nullptr && mapped->Column->Value[0] != '\0') {
        if (column >= query->NumColumns)
          return trace_failed_check(kQueryLabel, __LINE__, "column", -1, mapped->Field.Name);
        const int32_t status = column_text(query, column++, intersection, value);
        if (status != 0)
          return trace_failed_call(kQueryLabel, __LINE__, mapped->Field.Name, status);
      }
      write_field(request, mapped->Field, value);
    }
    if (StrListAdd(request->Candidates, request->CandBuffer) != 0)
      return trace_failed_check(kQueryLabel, __LINE__, "Candidates", -12);
    return 0;
  });
}

int32_t Query_run(Query *query, int32_t intersection, int32_t type_mask)
{
  using namespace korageo;
  if (query == nullptr || query->Engine == nullptr)
    return -65;
  IQueryEngine *engine = query->Engine;
  int32_t status = 0;
  if (query->DynQE != nullptr) {
    status = Query_select_prepared(query, type_mask);
  } else {
    char *clause = Query_build_string(query, type_mask, &status);
    if (clause != nullptr)
      status = engine->vtbl->select(engine, clause);
    std::free(clause);
  }
  if (status == 0)
    status = engine->vtbl->execute(engine);
  if (status == 0 && query->ColumnDefs == nullptr)
    status = engine->vtbl->describe(engine, &query->NumColumns, &query->ColumnDefs);
  if (status != 0) {
    engine->vtbl->close(engine);
    return trace_failed_call(kQueryLabel, __LINE__, "select", status);
  }
  Expr_new_address(query->Filter);
  while ((status = engine->vtbl->fetch(engine)) == 0) {
    bool keep = true;
    if ((status = filtered_in(query, &keep)) != 0)
      break;
    // A row that cannot be built is left out; the run goes on.
    if (keep)
      Query_build_candidate(query, intersection);
  }
  engine->vtbl->close(engine);
  if (status == kEnd)
    return 0;
  return trace_failed_check(kQueryLabel, __LINE__, "VL_FINISHED == rc", status);
}

int32_t Request_run(Request *request, MKey *key, int32_t intersection, int32_t use_fallback)
{
  using namespace korageo;
  if (request == nullptr || request->Queries == nullptr)
    return -65;
  request->MatchKey = key;
  const int32_t queries = ListGetCount(request->Queries);
  for (int32_t i = 0; i < queries; ++i) {
    const int32_t status =
        Query_run(static_cast<Query *>(ListGet(request->Queries, i)), intersection,
                  WHERE_EXPR_TYPE_NORMAL | WHERE_EXPR_TYPE_INVARIANT | WHERE_EXPR_TYPE_COND);
    if (status != 0)
      return trace_failed_call(kTableQueryLabel, __LINE__, "Query_run", status);
  }
  if (use_fallback == 0 || queries == 0 || ListGetCount(request->Candidates) > 0)
    return 0;
  for (int32_t i = 0; i < queries; ++i) {
    const int32_t status =
        Query_run(static_cast<Query *>(ListGet(request->Queries, i)), intersection,
                  WHERE_EXPR_TYPE_FALLBACK | WHERE_EXPR_TYPE_INVARIANT);
    if (status != 0)
      return trace_failed_call(kTableQueryLabel, __LINE__, "Query_run", status);
  }
  return 0;
}

int32_t Request_get_candidate_parameters(Request *request, const char *candidate, LE_SHAPE *shape,
                                         int32_t *reference_id, int32_t *at_end)
{
  using namespace korageo;
  if (request == nullptr || candidate == nullptr || reference_id == nullptr || at_end == nullptr)
    return -65;
  if (static_cast<int32_t>(std::strlen(candidate)) < request->CandBufferSize)
    return trace_failed_check(kTableQueryLabel, __LINE__, "candidate", -1);
  const std::string id(candidate + request->IDValueOffset, kIdFieldLength);
  *reference_id = static_cast<int32_t>(std::strtol(id.c_str(), nullptr, 10));
  *at_end = candidate[request->CandBufferSize - 1] == '1' ? 1 : 0;
  const std::string handle(candidate + request->ShapeValueOffset, kShapeFieldLength);
  char *end = nullptr;
  const long number = std::strtol(handle.c_str(), &end, 10);
  if (number <= 0)
    return -1;
  // Only a number of the request's own table names a shape.
  if (number > request->NumShapes)
    return trace_failed_check(kTableQueryLabel, __LINE__, "shape number", -1);
  if (shape == nullptr)
    return 0;
  const int32_t status = LE_shape_duplicate(request->Shapes[number - 1], shape);
  return status != 0 ? trace_failed_call(kTableQueryLabel, __LINE__, "LE_shape_duplicate", status)
                     : 0;
}

void Request_free_candidates(Request *request)
{
  if (request == nullptr)
    return;
  for (int32_t i = 0; i < request->NumShapes; ++i)
    LE_shape_free(request->Shapes[i]);
  request->NumShapes = 0;
  if (request->Candidates != nullptr)
    ListRemoveAll(request->Candidates);
  if (request->IntNodes != nullptr)
    ListRemoveAll(request->IntNodes);
}

} // extern "C"
