// The seven entry points the worker resolves by name, the dispatch of a
// request to its sub-function, and the process's engine and instance,
// kept while any stream holds a handle.
#include "location_ssa.h"

#include "entry/ssa_entry.h"
#include "entry/ssa_trace.h"
#include "le_locator_connections.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace
{

constexpr const char *LABEL = "ssa/location/LocationSSA/LocationSSA";
constexpr int32_t kLongType = 2;

static_assert(sizeof(LE_INPUT_DESC) == 2 * sizeof(int32_t),
              "argument descriptions arrive as pairs of 32-bit words");

// A stream's handle: its sub-function, the sub-function's record and the
// stream information the request started with.
struct SsaHandle {
  const SSA_SUBFUNCTION *table = nullptr;
  void *data = nullptr;
  SSA_STREAM_INFO info{};
  SsaHandle *next = nullptr; // the next open handle
};

// The engine of the process: started by the first request, ended by a
// final close that leaves no handle open, or when the library is unloaded.
// Plain data, so that nothing of it is destroyed before the unload below.
struct Engine {
  bool started;
  LE_INSTANCE *instance;
  SsaHandle *handles; // open handles, newest first
};
Engine g_engine = {false, nullptr, nullptr};

const SSA_SUBFUNCTION *const g_tables[] = {
    nullptr,
    &SingleLocateSSA_functions,
    &LocateTableSSA_functions,
    &LocatorInputsSSA_functions,
    &LocatorShapeSSA_functions,
    &LocMgrSSA_functions,
    &ReverseLocateSSA_functions,
    &ExprEvaluateSSA_functions,
};
constexpr int32_t kLastCode = 7;

int32_t start_engine()
{
  if (g_engine.started)
    return 0;
  int32_t status = LE_init();
  if (status != 0)
    return status;
  status = LE_instance_init(&g_engine.instance);
  if (status != 0) {
    LE_done();
    g_engine.instance = nullptr;
    return status;
  }
  g_engine.started = true;
  return 0;
}

void end_engine()
{
  if (!g_engine.started)
    return;
  LE_instance_done(g_engine.instance);
  LE_done();
  g_engine.instance = nullptr;
  g_engine.started = false;
}

void unlink_handle(SsaHandle *handle)
{
  for (SsaHandle **at = &g_engine.handles; *at != nullptr; at = &(*at)->next) {
    if (*at == handle) {
      *at = handle->next;
      return;
    }
  }
}

// The attributes of the stream the caller works on, and a clean error stack.
void enter(SsaHandle *handle, VL_CONNECTION *connection)
{
  LE_INSTANCE *instance = g_engine.instance;
  if (instance == nullptr)
    return;
  LE_set_instance_attr(instance, &LE_ENV_CONNECTION, connection);
  LE_set_instance_attr(instance, &LE_ENV_SSA_STREAM_INFO,
                       handle != nullptr ? &handle->info : nullptr);
  LE_instance_clean_errors(instance);
}

// Closes the sub-function and frees the handle; the attribute no longer
// points at its stream information.
void free_handle(SsaHandle *handle)
{
  if (handle->table != nullptr && handle->data != nullptr)
    handle->table->close(handle->data);
  unlink_handle(handle);
  void *current = nullptr;
  if (g_engine.instance != nullptr &&
      LE_get_instance_attr(g_engine.instance, &LE_ENV_SSA_STREAM_INFO, &current) == 0 &&
      current == &handle->info)
    LE_set_instance_attr(g_engine.instance, &LE_ENV_SSA_STREAM_INFO, nullptr);
  delete handle;
}

// A worker that unloads the plug-in without closing every stream (after a
// failed describe, say) leaves nothing behind.
__attribute__((destructor)) void end_at_unload()
{
  while (g_engine.handles != nullptr)
    free_handle(g_engine.handles);
  end_engine();
}

} // namespace

extern "C" int32_t SSA_init(void **out, VL_CONNECTION *connection, int32_t count,
                            const int32_t *inputs, void **values, int32_t num_columns,
                            const VL_COLUMN_DEF *columns, const SSA_STREAM_INFO *info,
                            VL_COORDREF *coordref)
{
  (void)coordref;
  if (out == nullptr)
    return -65;
  *out = nullptr;
  if (count < 0 || (count > 0 && (inputs == nullptr || values == nullptr)))
    return LE_INVALID_SSA_REQUEST;
  if (const int32_t status = start_engine(); status != 0)
    return status;
  auto *handle = new (std::nothrow) SsaHandle;
  if (handle == nullptr)
    return -12;
  if (info != nullptr)
    handle->info = *info;
  handle->next = g_engine.handles;
  g_engine.handles = handle;
  enter(handle, connection);

  const auto *arguments = reinterpret_cast<const LE_INPUT_DESC *>(inputs);
  int32_t status = 0;
  if (columns != nullptr && num_columns > 0) {
    handle->table = &SSAFilter_functions;
  } else {
    int32_t code = 0;
    if (count < 1 || arguments[0].column_type != kLongType || get_long(&code, arguments, values[0]))
      status = LE_INVALID_SSA_REQUEST;
    else if (code < 1 || code > kLastCode)
      status = LE_INVALID_SSA_SUBFUNCTION;
    else
      handle->table = g_tables[code];
    if (status == 0) {
      --count;
      ++arguments;
      ++values;
    }
  }
  if (status == 0) {
    status = handle->table->init(&handle->data, connection, g_engine.instance, count, arguments,
                                 values, num_columns, columns, 0);
    // The sub-function recorded what it had to; the log names the step.
    if (status != 0)
      _Error("%s(%d) : (*tbl->init)(&handle->data, ...) failed. Error code: %d\n", LABEL, __LINE__,
             status);
  }
  if (status != 0) {
    // The worker unloads the plug-in after a failed start without closing.
    free_handle(handle);
    return status;
  }
  *out = handle;
  return 0;
}

// The description is handed over as a copy the worker keeps past the
// close and gives back to SSA_free_description.
extern "C" int32_t SSA_describe(void *handle, VL_CONNECTION *connection, int16_t *num_columns,
                                VL_COLUMN_DEF **columns)
{
  auto *self = static_cast<SsaHandle *>(handle);
  if (self == nullptr || num_columns == nullptr || columns == nullptr)
    return -65;
  *num_columns = 0;
  *columns = nullptr;
  enter(self, connection);
  int16_t count = 0;
  VL_COLUMN_DEF *own = nullptr;
  if (const int32_t status = self->table->describe(self->data, connection, &count, &own);
      status != 0)
    return status;
  if (count < 0 || (count > 0 && own == nullptr))
    return ssa::failed_check(LABEL, __LINE__, "num_columns >= 0", -1);
  auto *copy = static_cast<VL_COLUMN_DEF *>(calloc(count > 0 ? count : 1, sizeof(VL_COLUMN_DEF)));
  if (copy == nullptr)
    return ssa::failed_check(LABEL, __LINE__, "column_defs", -12);
  if (count > 0)
    memcpy(copy, own, sizeof(VL_COLUMN_DEF) * static_cast<size_t>(count));
  *num_columns = count;
  *columns = copy;
  return 0;
}

extern "C" int32_t SSA_exec(void *handle, VL_CONNECTION *connection, void **values,
                            int16_t *indicators, int32_t flag)
{
  auto *self = static_cast<SsaHandle *>(handle);
  if (self == nullptr)
    return -66;
  enter(self, connection);
  // The worker's call after a filtered query's last row: nothing to locate.
  if (flag != 0 && self->table == &SSAFilter_functions)
    return -4;
  return self->table->exec(self->data, connection, values, indicators);
}

extern "C" int32_t SSA_fetch(void *handle, VL_CONNECTION *connection, void **values,
                             int16_t *indicators)
{
  auto *self = static_cast<SsaHandle *>(handle);
  if (self == nullptr)
    return -66;
  enter(self, connection);
  return self->table->fetch(self->data, connection, values, indicators);
}

extern "C" int32_t SSA_close(void *handle, VL_CONNECTION *connection, int32_t final)
{
  auto *self = static_cast<SsaHandle *>(handle);
  if (self != nullptr) {
    enter(self, connection);
    free_handle(self);
  }
  // The connection ends with a final close: the locators made on it keep
  // streams of it, so none stays cached.
  if (final != 0 && connection != nullptr && g_engine.instance != nullptr)
    LE_free_cached_locators_of(g_engine.instance, connection);
  if (final != 0 && g_engine.handles == nullptr)
    end_engine();
  return 0;
}

extern "C" int32_t SSA_free_description(VL_COLUMN_DEF *columns)
{
  free(columns);
  return 0;
}

extern "C" int32_t SSA_get_last_error(char *text)
{
  if (text == nullptr)
    return 0;
  text[0] = '\0';
  if (g_engine.instance == nullptr)
    return 0;
  LE_instance_get_last_error(g_engine.instance, text, SSA_ERROR_TEXT_SIZE);
  _Error(">>>>> SSA returned error string: \"%s\"\n", text);
  return 0;
}
