// One index table's builder: its columns and their expressions, the one
// source table they read, the source and output queries, the output
// table, and the copy of rows with progress and cancellation.
#include "Src/korageo_library.h"
#include "TableACG/builder/builder_label.h"

#include "korageo_expr.h"
#include "korageo_index_tables.h"
#include "korageo_routines.h"
#include "le_instance.h"
#include "le_locate.h"
#include "le_status.h"
#include "le_text.h"
#include "vlm_table_api.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace korageo
{
namespace
{

constexpr int32_t kProgressStep = 256;

// The part of a variable name before its last ".", or the whole name.
std::string table_part(const char *name)
{
  const char *dot = std::strrchr(name, '.');
  return dot != nullptr ? std::string(name, static_cast<size_t>(dot - name)) : std::string(name);
}

void free_dst_column(void *item, int32_t)
{
  auto *column = static_cast<DstColumn *>(item);
  if (column != nullptr)
    ListDelete(column->Expr);
  std::free(column);
}

void release(IQueryEngine *&engine)
{
  if (engine != nullptr)
    engine->vtbl->release(engine);
  engine = nullptr;
}

std::string simple_column_of(IDBEnv *environment, const char *qualified)
{
  char column[VL_QUALIFIED_PART_SIZE] = "";
  if (simple_column_name(environment, qualified, column) != 0)
    return {};
  return column;
}

// Init with one table and a list of column names.
int32_t init_engine(IQueryEngine *engine, LE_INSTANCE *instance, const std::string &table,
                    std::vector<std::string> &columns, int32_t count, LE_PROPERTY **properties)
{
  std::string table_copy = table;
  char *tables[] = {table_copy.data()};
  std::vector<char *> names;
  for (std::string &column : columns)
    names.push_back(column.data());
  return engine->vtbl->init(engine, instance, 1, tables, static_cast<int32_t>(names.size()),
                            names.data(), count, properties);
}

// The slots of the caller's step progressor that set the range ends: its
// interface names only the slots the engine calls itself.
using RangeSlot = int32_t (*)(IStepProgressor *, int32_t);
void set_min_range(IStepProgressor *progressor, int32_t low)
{
  if (progressor->vtbl->slots_6_to_8[2] != nullptr)
    reinterpret_cast<RangeSlot>(progressor->vtbl->slots_6_to_8[2])(progressor, low);
}
void set_max_range(IStepProgressor *progressor, int32_t high)
{
  if (progressor->vtbl->slot_10 != nullptr)
    reinterpret_cast<RangeSlot>(progressor->vtbl->slot_10)(progressor, high);
}

// The source rows the builder will copy, read through a second engine.
// The query engine takes checked column names only, so the rows of the
// source's first column are counted rather than asking for COUNT(*).
int32_t count_source_rows(IdxTableBuilder *builder, LE_INSTANCE *instance, int32_t *rows)
{
  *rows = 0;
  IDBEnv *environment = builder->Cfg->DBEnv;
  IQueryEngine *counter = nullptr;
  int32_t status = environment->vtbl->return_query_engine(environment, 0, nullptr, &counter);
  if (status != 0)
    return trace_failed_call(kBuilderLabel, __LINE__, "return_query_engine", status);
  std::vector<std::string> columns;
  if (ListGetCount(builder->SrcColumnRefs) > 0)
    columns.emplace_back(
        static_cast<SrcColumnRef *>(ListGet(builder->SrcColumnRefs, 0))->Var->Value);
  status = init_engine(counter, instance, builder->SrcTable->Value, columns, 0, nullptr);
  if (status == 0)
    status = counter->vtbl->select(counter, "");
  if (status == 0)
    status = counter->vtbl->execute(counter);
  while (status == 0 && (status = counter->vtbl->fetch(counter)) == 0)
    ++*rows;
  if (status == -4)
    status = 0;
  counter->vtbl->close(counter);
  counter->vtbl->release(counter);
  return status != 0 ? trace_failed_call(kBuilderLabel, __LINE__, "count", status) : 0;
}

int32_t setup_build_indicator(IdxTableBuilder *builder, LE_INSTANCE *instance,
                              IStepProgressor *progressor)
{
  set_min_range(progressor, 0);
  progressor->vtbl->set_position(progressor, 0);
  progressor->vtbl->set_step_value(progressor, kProgressStep);
  progressor->vtbl->show(progressor);
  const std::string message =
      std::string("Building ") + builder->DstTable->ExData1 + ": " + builder->DstTable->Value;
  LE_IStepProgressor_put_message(progressor, message.c_str());
  int32_t rows = 0;
  const int32_t status = count_source_rows(builder, instance, &rows);
  if (status == 0)
    set_max_range(progressor, rows);
  return status;
}

int32_t copy_rows(IdxTableBuilder *builder, ITrackCancel *tracker, IStepProgressor *progressor,
                  int32_t *rows_done)
{
  IQueryEngine *source = builder->SrcQE;
  IQueryEngine *output = builder->DstQE;
  int32_t status = source->vtbl->execute(source);
  if (status != 0)
    return trace_failed_call(kBuilderLabel, __LINE__, "SrcQE->execute", status);
  while ((status = source->vtbl->fetch(source)) == 0) {
    for (int32_t i = 0; i < ListGetCount(builder->DstColumns); ++i) {
      auto *column = static_cast<DstColumn *>(ListGet(builder->DstColumns, i));
      void *value = nullptr;
      if ((status = Expr_get_value(column->Expr, source, &value)) != 0)
        return trace_failed_call(kBuilderLabel, __LINE__, "Expr_get_value", status);
      if ((status = output->vtbl->set_value(output, static_cast<int16_t>(i), value)) != 0)
        return trace_failed_call(kBuilderLabel, __LINE__, "DstQE->set_value", status);
    }
    if ((status = output->vtbl->execute(output)) != 0)
      return trace_failed_call(kBuilderLabel, __LINE__, "DstQE->execute", status);
    ++*rows_done;
    if (progressor != nullptr && tracker != nullptr && *rows_done % kProgressStep == 0) {
      int32_t keep_going = 1;
      tracker->vtbl->continue_(tracker, &keep_going);
      if (keep_going == 0)
        return trace_failed_check(kBuilderLabel, __LINE__, "continue", LE_OPERATION_CANCELLED);
    }
  }
  if (status != -4)
    return trace_failed_call(kBuilderLabel, __LINE__, "SrcQE->fetch", status);
  return 0;
}

} // namespace
} // namespace korageo

extern "C" {

int32_t IdxTableBuilder_init(IdxTableBuilder **out, TableACGCfg *cfg, CfgVar *table)
{
  using namespace korageo;
  if (out == nullptr || cfg == nullptr || table == nullptr)
    return -65;
  auto *builder = static_cast<IdxTableBuilder *>(std::calloc(1, sizeof(IdxTableBuilder)));
  *out = builder;
  if (builder == nullptr)
    return trace_failed_check(kBuilderLabel, __LINE__, "builder", -12);
  builder->Cfg = cfg;
  builder->DstTable = table;
  builder->SrcColumnRefs = NewSrcColumnList();
  builder->DstColumns = ListBasicNew(free_dst_column, nullptr);
  if (builder->SrcColumnRefs == nullptr || builder->DstColumns == nullptr) {
    IdxTableBuilder_delete(builder);
    *out = nullptr;
    return trace_failed_check(kBuilderLabel, __LINE__, "columns", -12);
  }
  return 0;
}

void IdxTableBuilder_delete(IdxTableBuilder *builder)
{
  if (builder == nullptr)
    return;
  ListDelete(builder->DstColumns);
  ListDelete(builder->SrcColumnRefs);
  korageo::release(builder->SrcQE);
  korageo::release(builder->DstQE);
  std::free(builder);
}

int32_t IdxTableBuilder_collect_columns(IdxTableBuilder *builder)
{
  using namespace korageo;
  if (builder == nullptr)
    return -65;
  return guarded([&] {
    TableACGCfg *cfg = builder->Cfg;
    for (int32_t i = 0; i < ListGetCount(cfg->Vars); ++i) {
      auto *var = static_cast<CfgVar *>(ListGet(cfg->Vars, i));
      if (var->type != CFG_VARTYPE_IDXCOLUMN ||
          STRICMP(table_part(var->Name).c_str(), builder->DstTable->Name) != 0)
        continue;
      auto *column = static_cast<DstColumn *>(std::calloc(1, sizeof(DstColumn)));
      if (column == nullptr)
        return trace_failed_check(kBuilderLabel, __LINE__, "dst_column", -12);
      column->Column = var;
      column->Expr = NewExprList();
      if (column->Expr == nullptr || ListAdd(builder->DstColumns, column) != 0) {
        free_dst_column(column, 0);
        return trace_failed_check(kBuilderLabel, __LINE__, "dst_column", -12);
      }
      const int32_t status = Expr_init_from_string(column->Expr, cfg->Vars, cfg, var->ExData1);
      if (status != 0)
        return trace_failed_call(kBuilderLabel, __LINE__, "Expr_init_from_string", status);
    }
    if (ListGetCount(builder->DstColumns) == 0)
      return trace_failed_check(kBuilderLabel, __LINE__, "ListGetCount(self->DstColumns)", -1,
                                builder->DstTable->Name);
    return 0;
  });
}

int32_t IdxTableBuilder_prepare_src(IdxTableBuilder *builder)
{
  using namespace korageo;
  if (builder == nullptr)
    return -65;
  return guarded([&] {
    for (int32_t i = 0; i < ListGetCount(builder->DstColumns); ++i) {
      auto *column = static_cast<DstColumn *>(ListGet(builder->DstColumns, i));
      const int32_t status =
          Expr_get_src_columns(column->Expr, builder->SrcColumnRefs, builder->Cfg);
      if (status != 0)
        return trace_failed_call(kBuilderLabel, __LINE__, "Expr_get_src_columns", status);
    }
    std::string table;
    for (int32_t i = 0; i < ListGetCount(builder->SrcColumnRefs); ++i) {
      auto *reference = static_cast<SrcColumnRef *>(ListGet(builder->SrcColumnRefs, i));
      reference->ColumnInd = i;
      const std::string owner = table_part(reference->Var->Name);
      if (i == 0)
        table = owner;
      else if (STRICMP(owner.c_str(), table.c_str()) != 0)
        return trace_failed_check(kBuilderLabel, __LINE__, "same table", LE_VLMACG_INVALID_EXPR,
                                  table.c_str());
    }
    builder->SrcTable = TableACGCfg_find_variable(builder->Cfg, table.c_str(), CFG_VARTYPE_TABLE);
    if (builder->SrcTable == nullptr)
      return trace_failed_check(kBuilderLabel, __LINE__, "SrcTable", LE_VLMACG_UNDEFINED_VARIABLE,
                                table.c_str());
    return 0;
  });
}

int32_t IdxTableBuilder_prepare_input_stream(IdxTableBuilder *builder, LE_INSTANCE *instance,
                                             int32_t count, LE_PROPERTY **properties,
                                             const char *where)
{
  using namespace korageo;
  if (builder == nullptr || builder->SrcTable == nullptr)
    return -65;
  return guarded([&] {
    IDBEnv *environment = builder->Cfg->DBEnv;
    release(builder->SrcQE);
    int32_t status =
        environment->vtbl->return_query_engine(environment, 0, nullptr, &builder->SrcQE);
    if (status != 0)
      return trace_failed_call(kBuilderLabel, __LINE__, "return_query_engine", status);
    std::vector<std::string> columns;
    for (int32_t i = 0; i < ListGetCount(builder->SrcColumnRefs); ++i)
      columns.emplace_back(
          static_cast<SrcColumnRef *>(ListGet(builder->SrcColumnRefs, i))->Var->Value);
    status =
        init_engine(builder->SrcQE, instance, builder->SrcTable->Value, columns, count, properties);
    if (status != 0)
      return trace_failed_call(kBuilderLabel, __LINE__, "SrcQE->init", status);
    status = builder->SrcQE->vtbl->select(builder->SrcQE, where != nullptr ? where : "");
    return status != 0 ? trace_failed_call(kBuilderLabel, __LINE__, "SrcQE->select", status) : 0;
  });
}

int32_t IdxTableBuilder_create_output_table(IdxTableBuilder *builder, LE_INSTANCE *)
{
  using namespace korageo;
  if (builder == nullptr || builder->SrcQE == nullptr)
    return -65;
  return guarded([&] {
    IDBEnv *environment = builder->Cfg->DBEnv;
    const int32_t count = ListGetCount(builder->DstColumns);
    std::vector<VL_COLUMN_DEF> definitions(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
      auto *column = static_cast<DstColumn *>(ListGet(builder->DstColumns, i));
      VL_COLUMN_DEF &definition = definitions[static_cast<size_t>(i)];
      int32_t status = Expr_get_column_def(column->Expr, builder->SrcQE, &definition);
      if (status != 0)
        return trace_failed_call(kBuilderLabel, __LINE__, "Expr_get_column_def", status);
      const std::string name = simple_column_of(environment, column->Column->Value);
      if (!is_plain_identifier(name.c_str()) || name.size() >= sizeof definition.column_name)
        return trace_failed_check(kBuilderLabel, __LINE__, "identifier", LE_INVALID_PROPERTY_VALUE,
                                  column->Column->Value);
      std::memset(definition.column_name, 0, sizeof definition.column_name);
      std::memcpy(definition.column_name, name.c_str(), name.size());
    }
    const std::string table = simple_table_of(environment, builder->DstTable->Value);
    if (!is_plain_identifier(table.c_str()))
      return trace_failed_check(kBuilderLabel, __LINE__, "identifier", LE_INVALID_PROPERTY_VALUE,
                                builder->DstTable->Value);
    const int32_t status = environment->vtbl->table_create(
        environment, table.c_str(), static_cast<int16_t>(count), definitions.data());
    return status != 0 ? trace_failed_call(kBuilderLabel, __LINE__, "table_create", status) : 0;
  });
}

int32_t IdxTableBuilder_prepare_output_stream(IdxTableBuilder *builder, LE_INSTANCE *instance,
                                              int32_t count, LE_PROPERTY **properties,
                                              int32_t insert)
{
  using namespace korageo;
  if (builder == nullptr)
    return -65;
  return guarded([&] {
    IDBEnv *environment = builder->Cfg->DBEnv;
    release(builder->DstQE);
    int32_t status =
        environment->vtbl->return_query_engine(environment, 0, nullptr, &builder->DstQE);
    if (status != 0)
      return trace_failed_call(kBuilderLabel, __LINE__, "return_query_engine", status);
    std::vector<std::string> columns;
    for (int32_t i = 0; i < ListGetCount(builder->DstColumns); ++i)
      columns.push_back(simple_column_of(
          environment, static_cast<DstColumn *>(ListGet(builder->DstColumns, i))->Column->Value));
    status = init_engine(builder->DstQE, instance,
                         simple_table_of(environment, builder->DstTable->Value), columns, count,
                         properties);
    if (status != 0)
      return trace_failed_call(kBuilderLabel, __LINE__, "DstQE->init", status);
    if (insert && (status = builder->DstQE->vtbl->insert(builder->DstQE)) != 0)
      return trace_failed_call(kBuilderLabel, __LINE__, "DstQE->insert", status);
    return 0;
  });
}

int32_t IdxTableBuilder_build(IdxTableBuilder *builder, LE_INSTANCE *instance, int32_t insert)
{
  using namespace korageo;
  if (builder == nullptr || builder->SrcQE == nullptr || builder->DstQE == nullptr)
    return -65;
  // Updating rows in place would find each by a condition holding the
  // row's value as text; values reach SQL only as bound parameters, and
  // the query engine has no update with them.
  if (!insert) {
    builder->SrcQE->vtbl->close(builder->SrcQE);
    builder->DstQE->vtbl->close(builder->DstQE);
    return trace_failed_check(kBuilderLabel, __LINE__, "update", LE_NOT_IMPLEMENTED);
  }
  return guarded([&] {
    ITrackCancel *tracker = nullptr;
    IStepProgressor *progressor = nullptr;
    int32_t status = 0;
    LE_instance_get_step_progressor(instance, &tracker, &progressor);
    if (progressor != nullptr)
      status = setup_build_indicator(builder, instance, progressor);
    int32_t rows_done = 0;
    if (status == 0)
      status = copy_rows(builder, tracker, progressor, &rows_done);
    if (progressor != nullptr)
      progressor->vtbl->set_position(progressor, rows_done);
    const int32_t source_closed = builder->SrcQE->vtbl->close(builder->SrcQE);
    const int32_t output_closed = builder->DstQE->vtbl->close(builder->DstQE);
    if (progressor != nullptr)
      progressor->vtbl->release(progressor);
    if (tracker != nullptr)
      tracker->vtbl->release(tracker);
    if (status == 0)
      status = output_closed != 0 ? output_closed : source_closed;
    return status;
  });
}

int32_t IdxTableBuilder_delete_table(IdxTableBuilder *builder)
{
  using namespace korageo;
  if (builder == nullptr)
    return -65;
  return guarded([&] {
    IDBEnv *environment = builder->Cfg->DBEnv;
    const std::string table = simple_table_of(environment, builder->DstTable->Value);
    return environment->vtbl->table_delete(environment, table.c_str());
  });
}

} // extern "C"
