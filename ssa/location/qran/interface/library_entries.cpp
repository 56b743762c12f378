// The library context entries.
#include "interface/handles.h"
#include "status/library_context.h"

#include <new>

namespace
{

// The instance handed to DllMain, which LoadString receives and ignores.
void *hGlobalInst = nullptr;
constexpr uint32_t kProcessAttach = 1;
constexpr int kVersion = 0x20001;

} // namespace

extern "C" {

int QRANLibInit(QRANLib **lib)
{
  if (lib == nullptr)
    return -1;
  QRANLib *made = new (std::nothrow) QRANLib();
  if (made == nullptr)
    return -1;
  *lib = made;
  return 0;
}

int QRANLibFree(QRANLib **lib)
{
  if (lib == nullptr)
    return -1;
  delete *lib;
  *lib = nullptr;
  return 0;
}

int QRANLibGetError(QRANLib *lib)
{
  return lib != nullptr ? lib->status.GetStatus() : -1;
}

int QRANLibGetExtendedError(QRANLib *lib)
{
  return lib != nullptr ? lib->status.GetExtendedStatus() : -1;
}

int QRANLibGetErrorMessage(QRANLib *lib, char *buffer, int32_t size)
{
  return StatusMessage(lib != nullptr ? &lib->status : nullptr, 1, buffer, size);
}

int QRANLibGetExtendedErrorMessage(QRANLib *lib, char *buffer, int32_t size)
{
  return StatusMessage(lib != nullptr ? &lib->status : nullptr, 0, buffer, size);
}

int QRANLibSetSearchPath(QRANLib *lib, const char *path)
{
  if (lib == nullptr)
    return -1;
  lib->search_path.reset();
  if (path == nullptr)
    return 0;
  try {
    lib->search_path = path;
  } catch (...) {
    return -1;
  }
  return 0;
}

int QRANVersion(void)
{
  return kVersion;
}

int QRANSetMemDbgCallbacks(void *, void *, void *)
{
  return 0;
}

int DllMain(void *instance, uint32_t reason, void *)
{
  if (reason == kProcessAttach)
    hGlobalInst = instance;
  return 1;
}

} // extern "C"
