/* The handler table com_func, built from the registration arrays of the
 * request groups: each group's file lists its codes and handlers in one
 * array and registers it when the library loads (SV_HandlerGroup). A code
 * that no group registers keeps the not-implemented handler. */
#ifndef WORKER_MAIN_HANDLERS_HANDLER_TABLE_H
#define WORKER_MAIN_HANDLERS_HANDLER_TABLE_H

#include <stdint.h>

#include "main/svr_loop.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SV_HANDLER_ENTRY {
  int32_t code;
  SV_HANDLER handler;
} SV_HANDLER_ENTRY;

/* Puts the entries into com_func. Returns how many codes were refused: out
 * of range or already given a handler by another entry (a code belongs to
 * one group). */
int32_t SV_handlers_register(const SV_HANDLER_ENTRY *entries, int32_t count);
/* Codes refused by every registration so far (0 in a sound build). */
int32_t SV_handler_conflicts(void);
/* The handler of a code without one: answers -83 and ends the worker with
 * 9, since the request's arguments cannot be skipped. */
int SV_not_implemented(Server_Connection *conn);

#ifdef __cplusplus
}

/* A group's registration, made when the library loads:
 *   const SV_HANDLER_ENTRY entries[] = {{20, begin_transaction}, ...};
 *   const SV_HandlerGroup group(entries); */
struct SV_HandlerGroup {
  template <int32_t N> explicit SV_HandlerGroup(const SV_HANDLER_ENTRY (&entries)[N])
  {
    SV_handlers_register(entries, N);
  }
};
#endif

#endif
