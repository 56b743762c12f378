// Configuration variables: making, finding, and loading the plug-in
// function a function variable names (built-in ones by table, others from
// an allow-listed library).
#include "Src/korageo_library.h"
#include "TableACG/config/cfg_label.h"
#include "TableACG/builtins/builtin_functions.h"

#include "korageo_config.h"
#include "le_com.h"
#include "le_instance.h"
#include "le_status.h"
#include "le_text.h"

#include <cstdlib>
#include <cstring>

namespace korageo
{

// Copies `text` cut to `size` - 1 characters, then trims it.
void copy_trimmed(char *target, const char *text, size_t size)
{
  std::strncpy(target, text != nullptr ? text : "", size - 1);
  target[size - 1] = '\0';
  Trim(target);
}

void free_function(CfgFunction *function)
{
  if (function == nullptr)
    return;
  if (function->ModuleHandle != nullptr)
    _CO_library_unload(function->ModuleHandle);
  std::free(function->Buffer);
  std::free(function);
}

// Loads the function of a function variable and hangs it on the variable.
int32_t load_function(CfgVar *var)
{
  auto *function = static_cast<CfgFunction *>(std::calloc(1, sizeof(CfgFunction)));
  if (function == nullptr)
    return trace_failed_check(kCfgLabel, __LINE__, "CfgFunction", -12);
  if (STRICMP(var->ExData1, "Builtin") == 0) {
    int32_t status = 0;
    function->Func = builtin_function(var->Value, &status);
    if (status != 0) {
      free_function(function);
      return trace_failed_check(kCfgLabel, __LINE__, "builtin_function", status, var->Value);
    }
  } else {
    // Only a bare library name on the engine's allow-list is opened.
    function->ModuleHandle = _CO_library_load(var->ExData1);
    if (function->ModuleHandle == nullptr) {
      free_function(function);
      return trace_failed_check(kCfgLabel, __LINE__, "S_library_load",
                                LE_VLMACG_INVALID_LIBRARY, var->ExData1);
    }
    function->Func =
        reinterpret_cast<CfgFunctionProc>(_CO_library_get_func(function->ModuleHandle, var->Value));
  }
  if (function->Func == nullptr) {
    free_function(function);
    return trace_failed_check(kCfgLabel, __LINE__, "S_library_get_func",
                              LE_VLMACG_INVALID_LIBRARY_FUNC, var->Value);
  }
  const int32_t status = function->Func(0, nullptr, &function->ColumnDef,
                                        static_cast<int32_t>(sizeof(VL_COLUMN_DEF)), nullptr);
  if (status != 0) {
    free_function(function);
    return trace_failed_call(kCfgLabel, __LINE__, "Func(0)", status);
  }
  const int32_t size = function->ColumnDef.size;
  function->BufferSize = function->ColumnDef.vlm_type == 5 ? (size > 0 ? size : 0) + 1 : 16;
  if (function->BufferSize < 16 && function->ColumnDef.vlm_type != 5)
    function->BufferSize = 16;
  function->Buffer =
      static_cast<unsigned char *>(std::calloc(static_cast<size_t>(function->BufferSize), 1));
  if (function->Buffer == nullptr) {
    free_function(function);
    return trace_failed_check(kCfgLabel, __LINE__, "Buffer", -12);
  }
  free_function(var->ClientPtr);
  var->ClientPtr = function;
  return 0;
}

} // namespace korageo

extern "C" {

int32_t CfgVar_create(CfgVar **out, const char *name, const char *value, const char *ex_data1,
                      const char *ex_data2, int32_t type)
{
  if (out == nullptr)
    return -65;
  auto *var = static_cast<CfgVar *>(std::calloc(1, sizeof(CfgVar)));
  *out = var;
  if (var == nullptr)
    return korageo::trace_failed_check(korageo::kCfgLabel, __LINE__, "CfgVar", -12);
  korageo::copy_trimmed(var->Name, name, sizeof var->Name);
  korageo::copy_trimmed(var->Value, value, sizeof var->Value);
  korageo::copy_trimmed(var->ExData1, ex_data1, sizeof var->ExData1);
  korageo::copy_trimmed(var->ExData2, ex_data2, sizeof var->ExData2);
  var->type = type;
  var->Required = type == CFG_VARTYPE_COLUMN &&
                  (std::strcmp(var->ExData1, "1") == 0 || STRICMP(var->ExData1, "TRUE") == 0);
  return 0;
}

int32_t TableACGCfg_add_variable(TableACGCfg *cfg, const char *name, const char *value,
                                 const char *ex_data1, const char *ex_data2, int32_t type)
{
  if (cfg == nullptr || cfg->Vars == nullptr)
    return -65;
  CfgVar *var = nullptr;
  const int32_t status = CfgVar_create(&var, name, value, ex_data1, ex_data2, type);
  if (status != 0)
    return status;
  if (ListAdd(cfg->Vars, var) != 0) {
    std::free(var);
    return korageo::trace_failed_check(korageo::kCfgLabel, __LINE__, "ListAdd", -12);
  }
  return 0;
}

CfgVar *TableACGCfg_find_variable(TableACGCfg *cfg, const char *name, int32_t type)
{
  if (cfg == nullptr || cfg->Vars == nullptr || name == nullptr)
    return nullptr;
  for (int32_t i = 0; i < ListGetCount(cfg->Vars); ++i) {
    auto *var = static_cast<CfgVar *>(ListGet(cfg->Vars, i));
    if (STRICMP(var->Name, name) == 0 && (type == 0 || var->type == type))
      return var;
  }
  return nullptr;
}

} // extern "C"
