/* A plug-in's own client connection back into the worker: an in-process
 * channel whose worker end a service thread serves with the ordinary
 * handler table, on a record of its own that shares the parent
 * connection's DBMS instance. */
#ifndef WORKER_PLUGINS_PLUGIN_SERVICE_H
#define WORKER_PLUGINS_PLUGIN_SERVICE_H

#include "plugins/plugin_loader.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Makes the plug-in's connection and the worker's end of its channel and
 * starts the service thread. 0; the connection's status; -12 when the
 * worker's end cannot be made; -1 when the thread cannot start. What was
 * made stays in the record for VLS_unload_ssa to free. */
VL_ERROR_CODE ssa_connect_plugin(struct Server_Connection *conn, SV_PLUGIN *plugin,
                                 VL_ERROR *error);

/* Starts the service thread on plugin->ssa_channel and waits until it
 * serves the plug-in's channel. 0, or -1. */
VL_ERROR_CODE start_ssa_service_thread(SV_PLUGIN *plugin, CHANLSYS *plugin_channel);

/* Frees a service thread's record (the parent's shared parts stay). */
void SV_service_record_free(struct Server_Connection *service);

#ifdef __cplusplus
}
#endif

#endif
