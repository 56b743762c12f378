// The ways a worker ends: shutdown, a fatal loop condition, SIGTERM.
#include <csignal>
#include <cstdlib>
#include <unistd.h>

#include "main/svr_loop.h"
#include "schema/registry.h"
#include "vlm_dblog_connection.h"
#include "vlm_dbprocess.h"
#include "vlm_subprograms.h"

extern "C" {

int stop_engine(Server_Connection *conn)
{
  // Streams release their state locks and DBMS streams first.
  destroy_server_streams(conn);
  if (conn->instance_open && conn->dbms)
    DB_log_end(conn->dbms);
  if (conn->socket != 0) {
    close(conn->socket);
    conn->socket = 0;
  }
  if (conn->sm_server) {
    SM_server_close(conn->sm_server);
    conn->sm_server = nullptr;
    conn->pinfo = nullptr;
    // The connection is gone: its process row goes with it.
    if (conn->dbms)
      DBS_pinfo_delete(conn->dbms, conn->vlm_id);
  }
  // A record whose open failed is closed too: that frees it.
  if (conn->dbms) {
    DB_instance_close(conn->dbms);
    conn->dbms = nullptr;
  }
  if (conn->channel) {
    CH_destroy(conn->channel);
    conn->channel = nullptr;
  }
  if (conn->registry) {
    registry_free(conn->registry);
    conn->registry = nullptr;
  }
  VLS_errlog_close(&conn->error_log);
  while (conn->bitmaps) {
    SV_BITMAP_NODE *node = conn->bitmaps;
    conn->bitmaps = node->next;
    VLS_Bitmap_Destroy(node->bitmap);
    std::free(node);
  }
  conn->bitmap_count = 0;
  return 0;
}

int SV_stop_engine(Server_Connection *conn)
{
  stop_engine(conn);
  SV_exit(0);
}

void SV_exit(int32_t status)
{
  Server_Connection *head = Server_Connection_List_Head;
  if (!head || head->own_process) {
    // Whatever start-up or the loop left open goes before the process.
    if (head)
      stop_engine(head);
    if (head && head->messages) {
      free_message(head->messages);
      std::free(head->messages);
    }
    SV_connection_free(head);
    std::exit(status);
  }
  SubPrograms_ThreadExit(status);
  std::abort(); // not reached: the thread has ended
}

int vlmworker_cleanup_and_exit(void)
{
  // Runs inside the signal handler: only closes descriptors. Memory goes
  // with the process.
  for (Server_Connection *conn = Server_Connection_List_Head; conn; conn = conn->next) {
    if (conn->socket > 0)
      close(conn->socket);
    conn->socket = 0;
  }
  return 0;
}

void SV_signals_init(int32_t direct_connection)
{
  if (direct_connection)
    return;
  signal(SIGINT, SIG_IGN);
  // Only async-signal-safe calls: the sockets are closed and the process
  // ends without running exit handlers, which may hold the locks of the
  // code the signal interrupted.
  struct sigaction action {
  };
  action.sa_handler = [](int) {
    vlmworker_cleanup_and_exit();
    _exit(0);
  };
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  // A worker started by a listener may inherit SIGTERM blocked.
  sigset_t terminate;
  sigemptyset(&terminate);
  sigaddset(&terminate, SIGTERM);
  sigprocmask(SIG_UNBLOCK, &terminate, nullptr);
}

int metatab_init(void)
{
  return 0;
}

int init_local_shared_memory(void)
{
  return 0;
}

} // extern "C"
