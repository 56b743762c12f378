// The workers the listener started and that have not ended yet.
#ifndef PLATFORM_VLMHUB_HUB_WORKERS_H
#define PLATFORM_VLMHUB_HUB_WORKERS_H

#include <cstdint>
#include <sys/types.h>

void hub_worker_started(pid_t pid);
// The reaping thread's callback: the worker has ended.
void hub_worker_ended(int32_t pid, int32_t status);
// Asks every worker still running to stop.
void hub_stop_workers();

#endif
