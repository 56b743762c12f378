#include "layers/ddl/dictionary_rows.h"

#include <cstring>
#include <new>

#include "core/held_sda.h"
#include "core/ora_errors.h"

namespace
{

constexpr uint16_t kTruncated = 1406;

} // namespace

int32_t db_dictionary_rows(DB_INSTANCE *instance, const char *sql,
                           const std::vector<std::pair<const char *, std::string>> &binds,
                           const std::vector<int32_t> &sizes,
                           const std::function<int32_t(const DB_DICTIONARY_ROW &)> &row)
{
  try {
    const std::size_t count = sizes.size();
    std::vector<std::vector<char>> buffers(count);
    std::vector<int16_t> indicators(count);
    std::vector<uint16_t> codes(count);
    std::vector<std::string> bound;
    for (const auto &bind : binds)
      bound.push_back(bind.second);
    HeldSda held(instance);
    DB_SDA &sda = held.sda;
    sda.binds_requested = static_cast<int32_t>(binds.size());
    sda.defines_requested = static_cast<int32_t>(count);
    int32_t status = db_sda_prepare_stmt(&sda, sql);
    for (std::size_t b = 0; status == 0 && b < binds.size(); ++b) {
      status =
          db_sda_bind_by_name(&sda, binds[b].first, bound[b].data(),
                              static_cast<int32_t>(bound[b].size()), SQLT_CHR, nullptr, nullptr);
    }
    for (std::size_t c = 0; status == 0 && c < count; ++c) {
      buffers[c].assign(static_cast<std::size_t>(sizes[c]) + 1, '\0');
      status = db_sda_define_by_pos(&sda, static_cast<int32_t>(c + 1), buffers[c].data(),
                                    sizes[c] + 1, SQLT_STR, &indicators[c], nullptr, &codes[c]);
    }
    if (status != 0)
      return status;
    DB_DICTIONARY_ROW fetched;
    fetched.values.resize(count);
    fetched.truncated.resize(count);
    fetched.null.resize(count);
    status = db_sda_execute_and_fetch(&sda, 1);
    while (status == 0) {
      for (std::size_t c = 0; c < count; ++c) {
        fetched.null[c] = indicators[c] == -1;
        fetched.values[c] = fetched.null[c] ? "" : buffers[c].data();
        fetched.truncated[c] = codes[c] == kTruncated || indicators[c] > 0;
      }
      if (int32_t stop = row(fetched); stop != 0)
        return stop;
      for (std::size_t c = 0; c < count; ++c) {
        indicators[c] = 0;
        codes[c] = 0;
      }
      status = db_sda_fetch(&sda, 1);
    }
    if (status == 1403) {
      status = 0;
    } else {
      dberr(instance, db_sda_oci_error(&sda));
      status = -51;
    }
    return status;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
