// The context, its callbacks and client data, and allocation.
#include "context/kora_context.h"

#include <cstdlib>
#include <cstring>

namespace kora
{

void *allocate(KORA_LIB *lib, std::size_t size)
{
  if (lib != nullptr && lib->callbacks[KORA_CB_ALLOC] != nullptr && size <= UINT32_MAX) {
    auto alloc = reinterpret_cast<KORA_ALLOC_FUNC>(lib->callbacks[KORA_CB_ALLOC]);
    void *block = alloc(lib, static_cast<uint32_t>(size));
    if (block != nullptr)
      std::memset(block, 0, size);
    return block;
  }
  return std::calloc(1, size);
}

void release(KORA_LIB *lib, void *block)
{
  if (block == nullptr)
    return;
  if (lib != nullptr && lib->callbacks[KORA_CB_ALLOC] != nullptr &&
      lib->callbacks[KORA_CB_FREE] != nullptr) {
    reinterpret_cast<KORA_FREE_FUNC>(lib->callbacks[KORA_CB_FREE])(lib, block);
    return;
  }
  std::free(block);
}

} // namespace kora

extern "C" {

int32_t KORA_LibInit(KORA_LIB **lib)
{
  if (lib == nullptr)
    return 0;
  *lib = static_cast<KORA_LIB *>(std::calloc(1, sizeof(KORA_LIB)));
  return *lib != nullptr ? 1 : 0;
}

void KORA_LibFree(KORA_LIB *lib)
{
  std::free(lib);
}

int32_t KORA_cbSet(KORA_LIB *lib, int32_t code, KORA_CALLBACK function)
{
  if (lib == nullptr || code < 0 || code >= KORA_CB_COUNT)
    return KORA_ERR_ARGUMENT;
  lib->callbacks[code] = function;
  return KORA_OK;
}

int32_t KORA_LibSetClientData(KORA_LIB *lib, void *data)
{
  if (lib == nullptr)
    return KORA_ERR_ARGUMENT;
  lib->client_data = data;
  return KORA_OK;
}

void *KORA_LibGetClientData(KORA_LIB *lib)
{
  return lib != nullptr ? lib->client_data : nullptr;
}

} // extern "C"
