// The worker program: one client connection per process.
#include <malloc.h>

#include "vlm_worker.h"

namespace
{

// Heap that the fetched rows of large values freed stays with the process
// up to this size, instead of going back to the system after each batch
// of rows and coming again, page by page, for the next.
constexpr int kKeptFreeHeap = 16 * 1024 * 1024;

} // namespace

int main(int argc, char **argv)
{
  mallopt(M_TRIM_THRESHOLD, kKeptFreeHeap);
  VLS_SERVER_THREAD_ARGS args{argc, argv, nullptr};
  S_vlmworker_main(&args);
  return 0;
}
