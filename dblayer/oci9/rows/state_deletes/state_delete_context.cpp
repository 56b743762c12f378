// The life of a state delete's working record.
#include <new>

#include "core/stream/stream.h"
#include "rows/state_deletes/state_delete.h"
#include "xml/xml_doc_handle.h"

StateDeleteContext *db_state_delete_context_new(DB_STREAM *stream)
{
  auto *context = new (std::nothrow) StateDeleteContext{};
  if (!context)
    return nullptr;
  for (DB_SDA *statement :
       {&context->selection, &context->set_deletes_insert, &context->set_adds_delete,
        &context->deletes_insert, &context->adds_delete, &context->shape_check,
        &context->feature_delete, &context->spatial_index_delete, &context->raster_check}) {
    db_sda_init(stream->instance, statement);
  }
  return context;
}

void db_state_delete_release_statements(StateDeleteContext *context)
{
  db_sda_free(&context->selection);
  context->selection_prepared = 0;
  db_sda_free(&context->set_deletes_insert);
  db_sda_free(&context->set_adds_delete);
  context->set_prepared = 0;
  db_sda_free(&context->deletes_insert);
  context->deletes_prepared = 0;
  db_sda_free(&context->adds_delete);
  context->adds_initialised = 0;
  db_sda_free(&context->shape_check);
  context->shape_check_prepared = 0;
  db_sda_free(&context->feature_delete);
  db_sda_free(&context->spatial_index_delete);
  context->shape_delete_prepared = 0;
  db_sda_free(&context->raster_check);
  context->raster_check_prepared = 0;
  for (StateDeleteXmlColumn &column : context->xml) {
    db_sda_free(&column.check);
    db_sda_free(&column.doc_delete);
    column.check_prepared = column.delete_prepared = 0;
  }
  context->xml.clear();
}

void db_state_delete_context_free(DB_STREAM *, StateDeleteContext *context)
{
  if (!context)
    return;
  db_state_delete_release_statements(context);
  delete context;
}

void db_stream_state_delete_free(DB_STREAM *stream)
{
  db_state_delete_context_free(stream, stream->state_delete);
  stream->state_delete = nullptr;
}

int32_t db_state_delete_xml_setup(DB_STREAM *stream, StateDeleteContext *context)
{
  if (!stream->xml_handle || !context->xml.empty())
    return 0;
  try {
    context->xml.resize(stream->xml_handle->columns.size());
  } catch (const std::bad_alloc &) {
    return -12;
  }
  for (StateDeleteXmlColumn &column : context->xml) {
    db_sda_init(stream->instance, &column.check);
    db_sda_init(stream->instance, &column.doc_delete);
  }
  return 0;
}

namespace
{

[[maybe_unused]] const bool kept_part =
    db_stream_keep_part(DB_STREAM_PART_STATE_DELETE, {nullptr, [](DB_STREAM *stream, int32_t) {
                          db_stream_state_delete_free(stream);
                        }});

} // namespace
