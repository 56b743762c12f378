// Where the instance keeps files of its own: the temporary folder, and this
// account's run folder, which no other account can plant or enter.
#pragma once

#include <cstdint>
#include <string>

// $TMPDIR when it is a writable folder, else /tmp.
std::string db_temporary_folder();

// "<temporary folder>/vlm-<uid>", made with mode 0700 when missing and
// `make` is set, and accepted only as a real folder of this account that no
// other account may enter. 0 with *folder; -79 with *problem, a sentence
// naming the path.
int32_t db_account_run_folder(bool make, std::string *folder, std::string *problem);
