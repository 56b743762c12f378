// Making a connection through the listener: the pieces that tests and the
// direct connection reach.
#ifndef VLM_CONNECTION_CONNECTION_CREATE_H
#define VLM_CONNECTION_CONNECTION_CREATE_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_listener.h"

#include <cstdint>
#include <string>

// The client release a login announces.
inline constexpr int32_t VLS_CLIENT_RELEASE = VLS_LISTENER_CLIENT_RELEASE;
// Workers above this release are told the client's release (request 218).
inline constexpr int32_t VLS_LAST_RELEASE_WITHOUT_CLIENT_RELEASE = 81199;
// Size of the word that may follow "^" in the listener's first answer.
inline constexpr int VLS_HUB_SUFFIX_WORD_SIZE = 32;

// VL_connection_create_API with the listeners' and workers' Unix-domain
// sockets looked for in `socket_folder` ("/tmp" for the public call).
VL_ERROR_CODE VLS_connection_create_in(const char *socket_folder, const char *server,
                                       const char *instance, const char *database,
                                       const char *username, const char *password, VL_ERROR *error,
                                       VL_CONNECTION **handle);

// Reaches the worker: through the listener, or in this process when
// `direct` is set. 0 with *worker (the worker link's socket, for mode 4
// the listener's socket), or a negative status.
VL_ERROR_CODE VLS_connect_server(const char *socket_folder, VL_CONNECTION *connection,
                                 const char *server, const char *instance, const char *database,
                                 const char *dbms_name, VL_ERROR *error, int32_t *old_protocol,
                                 int32_t *shared_memory, const char *connection_id, int32_t direct,
                                 int *worker);
VL_ERROR_CODE VLS_hub_connect(const char *socket_folder, VL_CONNECTION *connection,
                              const char *server, const char *instance, const char *database,
                              VL_ERROR *error, int32_t *old_protocol, int32_t *shared_memory,
                              const char *connection_id, int *worker);
// Mode 2: connects to the worker's socket "s.<pid>.comm" in the sockets'
// folder, trying VLMATTEMPTS times (4 by default) a second apart while the
// worker refuses. A socket of another user than root, the real user or the
// owner of VLMHOME is not used. 0 with *worker, or -10 (in the error
// record too).
VL_ERROR_CODE VLS_connect_worker_socket(const char *socket_folder, int32_t pid, VL_ERROR *error,
                                        int *worker);
// Starts a worker in this process; built with the direct connections.
VL_ERROR_CODE VLS_direct_connect(VL_CONNECTION *connection, const char *server,
                                 const char *instance, const char *database, const char *dbms_name,
                                 VL_ERROR *error, int32_t *old_protocol, int32_t *shared_memory,
                                 const char *connection_id);

// Both login requests on `descriptor`: the first with the connection id,
// then, answered with a scramble release, the second with the scrambled
// password. The listener's second answer is left to read. 0; -10 for a
// failed transfer; -13 without memory; the first answer's failure or
// status. *suffix_number and suffix_word (VLS_HUB_SUFFIX_WORD_SIZE bytes)
// get what followed "^" in that answer.
VL_ERROR_CODE VLS_hub_login(const VL_CONNECTION *connection, int descriptor, const char *database,
                            int32_t old_protocol, const char *connection_id, int32_t *suffix_number,
                            char *suffix_word);

// Cuts `message` at its first "^" and reads a number and a word after it
// (the word cut to VLS_HUB_SUFFIX_WORD_SIZE - 1 characters); what cannot
// be read stays as it was.
void VLS_split_hub_message(char *message, int32_t *suffix_number, char *suffix_word);
// The value of the character-set variable `name` for the listener: from
// the last of the connection's options that begins with the name (any
// case), else from the environment when the name is a DBMS setting; empty
// when none or for an empty name.
std::string VLS_login_character_set(const VL_CONNECTION *connection, const char *name);
// The database field of the second login: database;character set;language,
// the empty ones left out from the right.
std::string VLS_login_database_field(const std::string &database, const std::string &character_set,
                                     const std::string &language);

#endif
