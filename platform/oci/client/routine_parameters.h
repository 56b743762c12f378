// The parameters of stored routines a block hands binds to whole
// ("BEGIN p(:a, :b); END;"): such a bind goes as the parameter's type, so
// that a character bind reaches a NUMBER parameter (converted here, as
// Oracle converts it) or receives a VARCHAR2 OUT parameter, which a text
// parameter of the block's function could not.
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/ora_error.h"
#include "client/routine_signature.h"
#include "client/value_in.h"
#include "sql/translate.h"

struct OCIBind;

namespace vlmoci
{

class Connection;

// The PostgreSQL routines a catalogue name ("p", "pkg.p", "owner.pkg.p")
// names in the login's own and package schemas, read from the catalogue
// text of the query.
std::string routine_signatures_query(const std::string &routine);
std::vector<RoutineSignature> routine_signatures_of(const PGresult *rows);

// The type each bind (aligned with `binds`) is sent as when every routine
// it is handed to wants one other type for it than the bind's own
// (numeric, varchar or char); 0 for the others.
std::vector<Oid> bind_argument_types(Connection &c, const sql::Translation &t,
                                     const std::vector<OCIBind *> &binds);

// The value of a bind sent as `type` (from bind_argument_types): a
// character value for a number is read as Oracle reads it (ORA-06502 when
// it is none).
OraError convert_bind_argument(Oid type, ParameterValue &value);

} // namespace vlmoci
