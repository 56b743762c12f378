// Listings of the raster and XML columns of a header, the XML index
// template with its tags, and XML documents.
#include "export/listing/listing_text.h"
#include "export/listing/vlmx_listing.h"

#include "vlm_list.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

using vlmx_listing::indent_of;

FILE *stream_or_listing(FILE *stream)
{
  return stream != nullptr ? stream : VLS_list_file_ptr();
}

} // namespace

extern "C" const char *VLS_get_xml_index_type_str(int32_t type)
{
  switch (type) {
  case 1:
    return "TEMPLATE";
  case 2:
    return "DEFINITION";
  case 3:
    return "AUTO";
  default:
    return "UNKNOWN";
  }
}

extern "C" const char *VLS_get_xml_tag_data_type_str(int32_t type)
{
  return type == 1 ? "String" : type == 2 ? "Double" : "Unknown";
}

extern "C" void VLS_list_rastercolumn_info(FILE *stream, const VL_RASCOLINFO *column,
                                           const char *indent)
{
  if (column == nullptr)
    return;
  FILE *out = stream_or_listing(stream);
  const char *in = indent_of(indent);
  char privileges[VLS_DECODE_SIZE] = "";
  VLS_decode_privileges(column->privileges, privileges);
  std::fprintf(out, "%sRaster Column ID:      %ld\n", in,
               static_cast<long>(column->rastercolumn_id));
  std::fprintf(out, "%sDescription:           %s \n", in, column->description);
  std::fprintf(out, "%sDatabase Name:         %.31s\n", in, column->database_name);
  std::fprintf(out, "%sTable Owner:           %s\n", in, column->owner);
  std::fprintf(out, "%sTable Name:            %s\n", in, column->table_name);
  std::fprintf(out, "%sRaster Column Name:    %s\n", in, column->raster_column);
  std::fprintf(out, "%sMinimum Raster ID:     %ld\n", in, static_cast<long>(column->minimum_id));
  std::fprintf(out, "%sBase RasterCol ID:     %ld\n", in,
               static_cast<long>(column->base_rastercolumn_id));
  std::fprintf(out, "%sRaster Column Mask:    %8.8Xx \n", in, column->rastercolumn_mask);
  std::fprintf(out, "%sConfig. Keyword:       %s\n", in, column->config_keyword);
  std::fprintf(out, "%sPrivileges:            %s\n", in, privileges);
  std::fprintf(out, "%sCreation Date:         %s\n", in,
               vlmx_listing::date_text(column->cdate).c_str());
}

extern "C" void VLS_list_xmlcolumn_info(FILE *stream, const VL_XMLCOLUMNINFO *column,
                                        const char *indent)
{
  if (column == nullptr)
    return;
  FILE *out = stream_or_listing(stream);
  const char *in = indent_of(indent);
  std::fprintf(out, "%sXML Column ID:         %ld\n", in, static_cast<long>(column->column_id));
  std::fprintf(out, "%sTable Name:            %s\n", in, column->table);
  std::fprintf(out, "%sXML Column Name:       %s\n", in, column->column);
  if (column->minimum_id >= 0)
    std::fprintf(out, "%sMinimum XML ID:        %ld\n", in, static_cast<long>(column->minimum_id));
  if (column->config_keyword[0] != '\0')
    std::fprintf(out, "%sConfig. Keyword:       %s\n", in, column->config_keyword);
  if (column->index != nullptr)
    VLS_list_xmlindex(out, column->index, vlmx_listing::deeper(indent, 1).c_str());
}

extern "C" void VLS_list_xmlindex(FILE *stream, const VL_XMLINDEXINFO *index, const char *indent)
{
  if (index == nullptr)
    return;
  FILE *out = stream_or_listing(stream);
  const char *in = indent_of(indent);
  std::fprintf(out, "%sIndex ID:              %ld\n", in, static_cast<long>(index->index_id));
  if (index->owner[0] != '\0')
    std::fprintf(out, "%sIndex Name:            %s.%s\n", in, index->owner, index->index_name);
  else
    std::fprintf(out, "%sIndex Name:            %s\n", in, index->index_name);
  std::fprintf(out, "%sIndex Type:            %s\n", in,
               VLS_get_xml_index_type_str(index->index_type));
  if (index->description[0] != '\0')
    std::fprintf(out, "%sDescription:           %s\n", in, index->description);
  std::fprintf(out, "%sNum. of Tags:          %ld\n", in, static_cast<long>(index->num_tags));
  VL_list_xmltags(out, index->tags, index->num_tags, 0, indent);
}

extern "C" void VL_list_xmltags(FILE *stream, const VL_XMLTAGINFO *tags, int32_t count,
                                int32_t full, const char *indent)
{
  if (tags == nullptr)
    return;
  FILE *out = stream_or_listing(stream);
  const char *in = indent_of(indent);
  int32_t width = static_cast<int32_t>(std::strlen(in)) + 23;
  std::string deeper = vlmx_listing::deeper(indent, 3);
  for (int32_t i = 0; i < count; ++i) {
    const VL_XMLTAGINFO &tag = tags[i];
    char head[VLS_INDENT_SIZE + 64];
    std::snprintf(head, sizeof head, "%s%-*dTag Name:   %s ", in, 3, i + 1,
                  VLS_get_xml_tag_data_type_str(tag.data_type));
    if (tag.tag_name[0] != '\0')
      std::fprintf(out, "%-*.*s%s\n", width, width, head, tag.tag_name);
    else
      std::fprintf(out, "%-*.*s<%s>\n", width, width, head, tag.tag_name);
    std::fprintf(out, "%sAlias:               %d\n", deeper.c_str(), tag.alias);
    if (full || tag.description[0] != '\0')
      std::fprintf(out, "%sDescription:         %s\n", deeper.c_str(), tag.description);
    if (full || tag.is_excluded)
      std::fprintf(out, "%sIs Excluded:         %s\n", deeper.c_str(),
                   tag.is_excluded ? "True" : "False");
  }
}

extern "C" void VL_list_xmltag(FILE *stream, const VL_XMLTAGINFO *tag, const char *indent)
{
  FILE *out = stream_or_listing(stream);
  const char *in = indent_of(indent);
  if (tag == nullptr) {
    std::fprintf(out, "%sTag Name:              <null>\n", in);
    return;
  }
  std::fprintf(out, "%sTag Name:              %s\n", in, tag->tag_name);
  std::fprintf(out, "%sTag Type:              %s\n", in,
               VLS_get_xml_tag_data_type_str(tag->data_type));
  std::fprintf(out, "%sAlias:                 %d\n", in, tag->alias);
  std::fprintf(out, "%sDescription:           %s\n", in, tag->description);
  std::fprintf(out, "%sIs Excluded:           %s\n", in, tag->is_excluded ? "True" : "False");
}

extern "C" void VLS_list_xmldoc(FILE *stream, const VL_XMLDOC *document, int32_t indent_width,
                                const char *prefix)
{
  if (document == nullptr || document->text == nullptr || document->length <= 0 ||
      document->text[0] == '\0')
    return;
  FILE *out = stream_or_listing(stream);
  const char *pre = indent_of(prefix);
  int32_t step = indent_width < 1 ? 2 : indent_width;
  std::string text(document->text, static_cast<size_t>(document->length));
  std::string open;
  int32_t depth = 0;
  size_t at = text.find('<');
  if (at == std::string::npos) {
    std::fprintf(out, "\n");
    return;
  }
  bool first = true;
  while (at != std::string::npos) {
    size_t next = text.find('<', at + 1);
    std::string piece =
        text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    std::string name = piece.substr(0, piece.find('>'));
    if (piece.empty() || piece[0] != '/') {
      std::fprintf(out, "%s%s%*s<%s", first ? "" : "\n", pre, depth * step, "", piece.c_str());
      ++depth;
      open = name;
    } else {
      --depth;
      if (name.substr(1) != open)
        std::fprintf(out, "\n%s%*s", pre, depth > 0 ? depth * step : 0, "");
      std::fprintf(out, "<%s", piece.c_str());
      open.clear();
    }
    first = false;
    at = next;
  }
  std::fprintf(out, "\n");
}
