// The build identification line of the client library.
#include "vlm_release.h"
#include "vlm_trace.h"

#include <cstdio>

#define VLS_STRINGIFY(x) #x
#define VLS_TEXT_OF(x)   VLS_STRINGIFY(x)

namespace
{

char identification[60] = "@(#)Velmor client library, release " VLS_TEXT_OF(VL_CURRENT_RELEASE);

} // namespace

extern "C" void ovra_qfeid(void)
{
  puts(identification);
}
