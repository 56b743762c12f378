// Folder callbacks set by the host program, and the version text.
#include "kpproj.h"

#include <cstdlib>

namespace
{
KP_FOLDER_FUNC datahome_callback = nullptr;
KP_FOLDER_FUNC objedithome_callback = nullptr;
} // namespace

extern "C" void kp_datahome_setfunc(KP_FOLDER_FUNC callback)
{
  datahome_callback = callback;
}

extern "C" void kp_objedithome_setfunc(KP_FOLDER_FUNC callback)
{
  objedithome_callback = callback;
}

extern "C" const char *kp_get_datahome(void)
{
  if (datahome_callback != nullptr)
    return datahome_callback();
  return std::getenv("KPDATAHOME");
}

extern "C" const char *kp_get_objedithome(void)
{
  if (objedithome_callback != nullptr)
    return objedithome_callback();
  return std::getenv("KPOBJEDITHOME");
}

extern "C" const char *kp_version(void)
{
  return "Kartopro Version 9.0 (Mar  3 2005)";
}
