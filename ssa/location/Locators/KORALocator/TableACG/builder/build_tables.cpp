// The configuration's index tables: a builder per index-table variable,
// building them in one transaction followed by their indexes, dropping
// them, and recomputing those of a modified source table.
#include "Src/korageo_library.h"
#include "TableACG/builder/builder_label.h"

#include "korageo_index_tables.h"
#include "korageo_routines.h"
#include "le_instance.h"
#include "le_status.h"
#include "le_text.h"

#include <string>

namespace korageo
{
namespace
{

IdxTableBuilder *builder_at(TableACGCfg *cfg, int32_t i)
{
  return static_cast<IdxTableBuilder *>(ListGet(cfg->IdxBuilders, i));
}

bool table_exists(TableACGCfg *cfg, LE_INSTANCE *instance, const char *table)
{
  IDBEnv *environment = cfg->DBEnv;
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  if (environment->vtbl->table_describe(environment, table, &count, &columns) != 0) {
    LE_instance_clean_errors(instance); // a missing table is what the caller asks about
    return false;
  }
  environment->vtbl->table_free_descriptions(environment, columns);
  return true;
}

// Builds one selected index table; `created` tells whether this call made
// the table.
int32_t build_one(IdxTableBuilder *builder, LE_INSTANCE *instance, int32_t count,
                  LE_PROPERTY **properties, bool *created)
{
  int32_t status = IdxTableBuilder_prepare_input_stream(builder, instance, count, properties, "");
  if (status == 0 && (status = IdxTableBuilder_create_output_table(builder, instance)) == 0)
    *created = true;
  if (status == 0)
    status = IdxTableBuilder_prepare_output_stream(builder, instance, count, properties, 1);
  if (status == 0)
    status = IdxTableBuilder_build(builder, instance, 1);
  if (status != 0 && builder->SrcQE != nullptr)
    builder->SrcQE->vtbl->close(builder->SrcQE);
  return status;
}

int32_t build_tables(TableACGCfg *cfg, LE_INSTANCE *instance, int32_t count,
                     LE_PROPERTY **properties, int32_t force, const char *only)
{
  IDBEnv *environment = cfg->DBEnv;
  int32_t status = environment->vtbl->update_connection(environment, instance);
  if (status != 0)
    return trace_failed_call(kBuilderLabel, __LINE__, "update_connection", status);
  const bool started = environment->vtbl->start_transaction(environment) == 0;
  IdxTableBuilder *failed = nullptr;
  bool failed_created = false;
  for (int32_t i = 0; status == 0 && i < ListGetCount(cfg->IdxBuilders); ++i) {
    IdxTableBuilder *builder = builder_at(cfg, i);
    if (!selected_table(environment, builder->DstTable->Value, only))
      continue;
    if (!force && table_exists(cfg, instance, builder->DstTable->Value))
      continue;
    bool created = false;
    status = build_one(builder, instance, count, properties, &created);
    if (status != 0) {
      failed = builder;
      failed_created = created;
    }
  }
  if (started) {
    if (status == 0)
      environment->vtbl->commit_transaction(environment);
    else
      environment->vtbl->rollback_transaction(environment);
  }
  // A table made by a build that failed would pass for built at the next
  // definition; it goes with the rows that were rolled back.
  if (failed != nullptr && failed_created)
    IdxTableBuilder_delete_table(failed);

  int32_t index_status = 0;
  for (int32_t i = 0; index_status == 0 && i < ListGetCount(cfg->Vars); ++i) {
    const auto *var = static_cast<const CfgVar *>(ListGet(cfg->Vars, i));
    if ((var->type != CFG_VARTYPE_TABLE && var->type != CFG_VARTYPE_IDXTABLE) ||
        !selected_table(environment, var->Value, only))
      continue;
    if (status == 0 || table_exists(cfg, instance, var->Value))
      index_status = TableACGCfg_create_indexes(cfg, instance, var->Value);
  }
  if (status != 0)
    return trace_failed_call(kBuilderLabel, __LINE__, "build", status);
  return index_status;
}

int32_t delete_tables(TableACGCfg *cfg, LE_INSTANCE *instance, const char *only)
{
  IDBEnv *environment = cfg->DBEnv;
  int32_t status = environment->vtbl->update_connection(environment, instance);
  if (status != 0)
    return trace_failed_call(kBuilderLabel, __LINE__, "update_connection", status);
  for (int32_t i = 0; i < ListGetCount(cfg->Vars); ++i) {
    const auto *var = static_cast<const CfgVar *>(ListGet(cfg->Vars, i));
    if ((var->type == CFG_VARTYPE_TABLE || var->type == CFG_VARTYPE_IDXTABLE) &&
        selected_table(environment, var->Value, only) && table_exists(cfg, instance, var->Value))
      TableACGCfg_delete_indexes(cfg, instance, var->Value);
  }
  for (int32_t i = 0; i < ListGetCount(cfg->IdxBuilders); ++i) {
    IdxTableBuilder *builder = builder_at(cfg, i);
    if (!selected_table(environment, builder->DstTable->Value, only) ||
        !table_exists(cfg, instance, builder->DstTable->Value))
      continue;
    if ((status = IdxTableBuilder_delete_table(builder)) != 0)
      return trace_failed_call(kBuilderLabel, __LINE__, "table_delete", status);
  }
  return 0;
}

int32_t update_index_tables(TableACGCfg *cfg, LE_INSTANCE *instance, int32_t count,
                            LE_PROPERTY **properties, const char *where, const char *modified,
                            int32_t insert)
{
  IDBEnv *environment = cfg->DBEnv;
  int32_t status = environment->vtbl->update_connection(environment, instance);
  if (status != 0)
    return trace_failed_call(kBuilderLabel, __LINE__, "update_connection", status);
  for (int32_t i = 0; status == 0 && i < ListGetCount(cfg->IdxBuilders); ++i) {
    IdxTableBuilder *builder = builder_at(cfg, i);
    if (builder->SrcTable == nullptr ||
        !selected_table(environment, builder->SrcTable->Value, modified))
      continue;
    status = IdxTableBuilder_prepare_input_stream(builder, instance, count, properties, where);
    if (status == 0)
      status = IdxTableBuilder_prepare_output_stream(builder, instance, count, properties, insert);
    if (status == 0)
      status = IdxTableBuilder_build(builder, instance, insert);
  }
  return status;
}

} // namespace
} // namespace korageo

extern "C" {

int32_t TableACGCfg_get_idx_builders(TableACGCfg *cfg)
{
  using namespace korageo;
  if (cfg == nullptr || cfg->Vars == nullptr)
    return -65;
  ListDelete(cfg->IdxBuilders);
  cfg->IdxBuilders = ListBasicNew(
      [](void *item, int32_t) { IdxTableBuilder_delete(static_cast<IdxTableBuilder *>(item)); },
      nullptr);
  if (cfg->IdxBuilders == nullptr)
    return trace_failed_check(kBuilderLabel, __LINE__, "IdxBuilders", -12);
  for (int32_t i = 0; i < ListGetCount(cfg->Vars); ++i) {
    auto *var = static_cast<CfgVar *>(ListGet(cfg->Vars, i));
    if (var->type != CFG_VARTYPE_IDXTABLE)
      continue;
    IdxTableBuilder *builder = nullptr;
    const int32_t status = IdxTableBuilder_init(&builder, cfg, var);
    if (status != 0)
      return status;
    if (ListAdd(cfg->IdxBuilders, builder) != 0) {
      IdxTableBuilder_delete(builder);
      return trace_failed_check(kBuilderLabel, __LINE__, "builder", -12);
    }
  }
  return 0;
}

int32_t TableACGCfg_prepare_builders(TableACGCfg *cfg)
{
  if (cfg == nullptr || cfg->IdxBuilders == nullptr)
    return -65;
  for (int32_t i = 0; i < ListGetCount(cfg->IdxBuilders); ++i) {
    IdxTableBuilder *builder = korageo::builder_at(cfg, i);
    int32_t status = IdxTableBuilder_collect_columns(builder);
    if (status == 0)
      status = IdxTableBuilder_prepare_src(builder);
    if (status != 0)
      return status;
  }
  return 0;
}

int32_t TableACGCfg_build_tables(TableACGCfg *cfg, LE_INSTANCE *instance, int32_t count,
                                 LE_PROPERTY **properties, int32_t force, const char *table)
{
  if (cfg == nullptr || cfg->DBEnv == nullptr || cfg->IdxBuilders == nullptr)
    return -65;
  return korageo::guarded(
      [&] { return korageo::build_tables(cfg, instance, count, properties, force, table); });
}

int32_t TableACGCfg_delete_tables(TableACGCfg *cfg, LE_INSTANCE *instance, int32_t,
                                  const char *table)
{
  if (cfg == nullptr || cfg->DBEnv == nullptr || cfg->IdxBuilders == nullptr)
    return -65;
  return korageo::guarded([&] { return korageo::delete_tables(cfg, instance, table); });
}

int32_t TableACGCfg_update_index_tables(TableACGCfg *cfg, LE_INSTANCE *instance, int32_t count,
                                        LE_PROPERTY **properties, const char *where,
                                        const char *modified_table, int32_t insert)
{
  if (modified_table == nullptr || modified_table[0] == '\0')
    return korageo::trace_failed_check(korageo::kBuilderLabel, __LINE__, "modified table", -66);
  if (cfg == nullptr || cfg->DBEnv == nullptr || cfg->IdxBuilders == nullptr)
    return -65;
  return korageo::guarded([&] {
    return korageo::update_index_tables(cfg, instance, count, properties, where, modified_table,
                                        insert);
  });
}

} // extern "C"
