/* Starting workers for the listener: two pairs of FIFOs through which a new
 * worker and the listener exchange the start-up values, the start of a
 * worker program as a child process (also as another user), a detached
 * signal thread that reaps ended children and reports each to the
 * listener, and stopping, killing and probing a worker. A worker uses
 * SubPrograms_OnStop and SubPrograms_ThreadExit. */
#ifndef VLM_SUBPROGRAMS_H
#define VLM_SUBPROGRAMS_H

#include <stdint.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Called on the reaping thread for every child reaped: its process id and
 * wait status. */
typedef void (*SubPrograms_DeathCallback)(int32_t pid, int32_t status);
/* Called on SIGTERM or SIGINT once SubPrograms_OnStop installed it. */
typedef void (*SubPrograms_StopCallback)(void);

/* The file-creation mask in force when SubPrograms_Initialize ran. The
 * mask itself is never changed: the FIFOs get mode 0600 explicitly. */
extern mode_t Old_Mode;

#define SUBPROGRAMS_PATH_SIZE 513

/* Makes the four FIFOs "vlm_client_to_server_FIFO_<service>_<i>" and
 * "vlm_server_to_client_FIFO_<service>_<i>" (i 0 and 1) in `folder` with
 * mode 0600, each checked to be a FIFO of this user (an old file of that
 * name is removed first), blocks SIGUSR1 and SIGCHLD in the calling thread
 * (threads it starts later inherit that) and starts the reaping thread,
 * which calls `on_death` for every ended child. 0, or -1 (the FIFOs made
 * are removed again). */
int32_t SubPrograms_Initialize(const char *folder, const char *service,
                               SubPrograms_DeathCallback on_death);
/* Removes the FIFOs and the service's lock file (with the account's run
 * folder once empty, see SM_server_open), restores the calling thread's
 * signal mask of the initialisation and stops the reaping thread. */
void SubPrograms_End(void);

/* Opens pair `pair` (0 or 1) and starts `program` (searched in PATH when
 * it holds no '/'; never through a shell) with the n arguments that follow
 * n, then this process's id in decimal and the pair's client-to-server and
 * server-to-client paths. An argument that is the same string (the same
 * address) as the one before it is not passed again: such a caller passes
 * one more argument for each repetition. The pair's descriptors stay open
 * in *to_server and *to_client. The child's process id; -1 when the pair
 * cannot be opened or the fork fails; -12 without memory. A child whose
 * program cannot run ends with status 1. */
int32_t SubPrograms_StartProgram(int32_t unused1, int32_t pair, const char *program, int *to_server,
                                 int *to_client, int32_t unused2, int32_t n, ...);
/* The same for <home>/bin/vlmworker run as `user`: the child becomes the
 * superuser, hands the pair's FIFOs to the user, takes the user's groups,
 * group and id (each step checked; a user of id 0 or unknown is refused)
 * and puts LD_LIBRARY_PATH=<home>/lib:/usr/lib into its environment; any
 * failure ends it with status 1. */
int32_t SubPrograms_StartProgramAsUser(int32_t unused1, int32_t pair, const char *home,
                                       int *to_server, int *to_client, const char *user,
                                       int32_t unused2, int32_t unused3, int32_t n, ...);

/* SIGTERM twice; -3 when the first cannot be sent, else 0. */
int32_t SubPrograms_StopProgram(int32_t pid);
/* SIGKILL; -3 when it cannot be sent, else 0. */
int32_t SubPrograms_TerminateProgram(int32_t pid);
/* 1 when a signal could be sent to the process, else 0. */
int32_t SubPrograms_ProgramAlive(int32_t pid);

/* Switches reaping on (non-zero) or off; switching it on reaps at once, on
 * the calling thread, the children that ended while it was off. */
void SubPrograms_DeathHandling(int32_t enable);
/* Blocks SIGUSR1 and SIGCHLD in the calling thread, keeping its mask as the
 * one SubPrograms_End restores, and, once initialised, wakes the reaping
 * thread. The result of the last call made (0 on success). */
int32_t SubPrograms_SaveDeathHandling(void);

/* SIGTERM and SIGINT call `on_stop` and exit the process with status 0; a
 * SIGINT that was ignored stays ignored. */
void SubPrograms_OnStop(SubPrograms_StopCallback on_stop);
/* Non-zero unblocks SIGTERM for the process, zero blocks it. */
void SubPrograms_StopHandling(int32_t allow);
/* Ends the calling thread with `value`. */
void SubPrograms_ThreadExit(int32_t value);

#ifdef __cplusplus
}
#endif

#endif
