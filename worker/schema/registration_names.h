// The table named by a registration request, as the caller may name it.
#pragma once

#include <cstddef>
#include <cstdio>

#include "main/server_connection.h"
#include "vlm_reginfo.h"

// Splits "[owner.]table" into the record's database (the current one),
// owner and table, folded as stored. -96 when the owner part names another
// user than the connected one.
VL_ERROR_CODE registration_parse_own_name(Server_Connection *conn, const char *name,
                                          VL_REGINFO *registration);

// The registration of the table "[database.][owner.]table" (the current
// database when none is named), its names folded as stored, from the
// shared registrations.
VL_ERROR_CODE registration_find_by_name(Server_Connection *conn, const char *name,
                                        VL_REGINFO *registration);

// The connected user's name `user` as the owner field of an object the
// user makes: 0, or -66 when it does not fit (the field is not cut).
template <size_t N> VL_ERROR_CODE registration_owner_field(const char *user, char (&owner)[N])
{
  const int length = std::snprintf(owner, N, "%s", user);
  return length >= 0 && static_cast<size_t>(length) < N ? 0 : -66;
}
