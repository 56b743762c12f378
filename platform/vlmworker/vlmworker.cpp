// The worker program: one client connection per process.
#include "vlm_worker.h"

int main(int argc, char **argv)
{
  VLS_SERVER_THREAD_ARGS args{argc, argv, nullptr};
  S_vlmworker_main(&args);
  return 0;
}
