/* Records in native form over any transport that moves n bytes; one
 * template, instantiated per transport by VLM_NATIVE_RECORDS. */
#ifndef VLM_WIRE_NATIVE_RECORDS_H
#define VLM_WIRE_NATIVE_RECORDS_H

#include "gk_coordref.h"
#include "vlm_compressed_feature.h"
#include "vlm_error.h"
#include "vlm_native_records.h"
#include "wire/construct_io.h"
#include "wire/lineage_block.h"
#include "wire/native_values.h"
#include "wire/wire_fields.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace vlm::native
{

constexpr int32_t kMaxImage = VL_SERVERINFO_TECHPRV_SIZE;
constexpr int32_t kMaxProperties = 10000;
constexpr int32_t kRasconstraintImage = 40;

/* InProcessCoordref: the in-process copy sends the 8.3 spatial
 * reference's coordinate reference in its current form. */
template <typename Io, int (*W)(Io *, const void *, int), int (*R)(Io *, void *, int),
          bool InProcessCoordref>
struct Records {
  using V = Values<Io, W, R>;

  template <typename T, typename Put>
  static int put_image(Io *io, const T *r, int32_t sent, Put put)
  {
    if (!r)
      return -1;
    unsigned char image[kMaxImage] = {};
    put(r, image);
    return V::put(io, image, sent);
  }
  template <typename T, typename Get> static int get_image(Io *io, T *r, int32_t size, Get get)
  {
    if (!r)
      return -1;
    unsigned char image[kMaxImage] = {};
    if (V::get(io, image, size) != 0)
      return -1;
    get(image, r);
    return 0;
  }

  template <typename T, typename One>
  static int put_list(Io *io, int32_t count, const T *array, One one)
  {
    if (count < 0 || (count > 0 && !array) || V::put_value(io, count) != 0)
      return -1;
    for (int32_t i = 0; i < count; ++i)
      if (int rc = one(io, &array[i]); rc != 0)
        return rc;
    return 0;
  }
  /* The received count, checked against the room in *count. */
  static int get_count(Io *io, int32_t *count, bool present)
  {
    int32_t n = 0;
    if (!count || V::get_value(io, &n) != 0 || n < 0 || n > *count || (n > 0 && !present))
      return -1;
    *count = n;
    return 0;
  }
  template <typename T, typename One> static int get_list(Io *io, int32_t *count, T *array, One one)
  {
    if (int rc = get_count(io, count, array != nullptr); rc != 0)
      return rc;
    for (int32_t i = 0; i < *count; ++i)
      if (int rc = one(io, &array[i]); rc != 0)
        return rc;
    return 0;
  }

  /* A text field cut to its width - 1 characters, as a string. */
  static int put_field_text(Io *io, const char *field, size_t width)
  {
    std::vector<char> text(width, '\0');
    std::memcpy(text.data(), field, strnlen(field, width - 1));
    return V::put_string(io, text.data());
  }

  // Coordinate references.
  static int put_coordref(Io *io, const VL_COORDREF *c, int32_t form)
  {
    if (!c)
      return -1;
    unsigned char image[VLS_COORDREF_IMAGE_SIZE];
    VLS_put_coordref_image(c, image);
    if (V::put(io, image, VLS_coordref_image_size(form)) != 0)
      return -1;
    return V::put_string(io, c->text);
  }
  static int get_coordref(Io *io, VL_COORDREF *c, int32_t form)
  {
    if (!c)
      return -1;
    std::free(c->text);
    c->text = nullptr;
    unsigned char image[VLS_COORDREF_IMAGE_SIZE] = {};
    if (V::get(io, image, VLS_coordref_image_size(form)) != 0)
      return -1;
    VLS_get_coordref_image(image, form, c);
    return V::get_dynamic_string(io, &c->text);
  }

  // Layers: the image, then the coordinate reference of the same form.
  static int put_layer(Io *io, const VL_LAYERINFO *layer, int32_t form)
  {
    if (!layer || !layer->coordref)
      return -1;
    if (put_image(io, layer, VLS_layer_image_size(form), VLS_put_layer_image) != 0)
      return -1;
    return put_coordref(io, layer->coordref, form);
  }
  static int get_layer(Io *io, VL_LAYERINFO *layer, int32_t form)
  {
    if (!layer || !layer->coordref)
      return -1;
    auto get = [form](const unsigned char *image, VL_LAYERINFO *l) {
      VLS_get_layer_image(image, form, l);
    };
    if (get_image(io, layer, VLS_layer_image_size(form), get) != 0)
      return -1;
    return get_coordref(io, layer->coordref, form);
  }

  static int32_t spatialref_form(int32_t form)
  {
    return InProcessCoordref ? VLS_FORM_CURRENT : form;
  }
  static int put_spatialref(Io *io, const VL_SPATIALREF *s, int32_t form)
  {
    if (!s || !s->coordref)
      return -1;
    if (put_image(io, s, VLS_SPATIALREF_IMAGE_SIZE, VLS_put_spatialref_image) != 0)
      return -1;
    return put_coordref(io, s->coordref, spatialref_form(form));
  }
  static int get_spatialref(Io *io, VL_SPATIALREF *s, int32_t form)
  {
    if (!s || !s->coordref)
      return -1;
    if (get_image(io, s, VLS_SPATIALREF_IMAGE_SIZE, VLS_get_spatialref_image) != 0)
      return -1;
    return get_coordref(io, s->coordref, spatialref_form(form));
  }

  // Raster columns: the image, then the coordinate reference if any.
  static int put_rastercolumn(Io *io, const VL_RASCOLINFO *column, int32_t form)
  {
    if (put_image(io, column, VLS_RASCOLINFO_IMAGE_SIZE, VLS_put_rascolinfo_image) != 0)
      return -1;
    return column->coordref ? put_coordref(io, column->coordref, form) : 0;
  }
  static int get_rastercolumn(Io *io, VL_RASCOLINFO *column, int32_t form)
  {
    if (!column)
      return -1;
    unsigned char image[VLS_RASCOLINFO_IMAGE_SIZE];
    if (V::get(io, image, VLS_RASCOLINFO_IMAGE_SIZE) != 0)
      return -1;
    if (VLS_get_rascolinfo_image(image, column) == 0) {
      GkCoordRefFree(column->coordref);
      column->coordref = nullptr;
      return 0;
    }
    if (!column->coordref)
      if (GK_ERROR_CODE rc = GkCoordRefCreate(&column->coordref); rc != 0)
        return VLS_map_shape_error_to_vlm(rc);
    return get_coordref(io, column->coordref, form);
  }

  static int put_rasterband(Io *io, const VL_RASBANDINFO *band, int32_t size)
  {
    return put_image(io, band, size, VLS_put_rasbandinfo_image);
  }
  /* The band owns no attachment after reading and keeps its connection;
   * the older form, which lacks the last two references, leaves the
   * record's metadata as it was. */
  static int get_rasterband(Io *io, VL_RASBANDINFO *band, int32_t size)
  {
    auto get = [](const unsigned char *image, VL_RASBANDINFO *b) {
      VLS_get_rasbandinfo_image(image, b);
      b->statistics = nullptr;
      b->colormap = nullptr;
      b->update_mask = 0;
      b->transforms = nullptr;
    };
    if (const int rc = get_image(io, band, size, get); rc != 0)
      return rc;
    if (size == VLS_RASBANDINFO_IMAGE_SIZE)
      band->metadata = nullptr;
    return 0;
  }

  static int put_rasconstraint(Io *io, const VL_RASCONSTRAINT *c)
  {
    if (!c || (c->num_bands > 0 && !c->band_list))
      return -1;
    unsigned char image[kRasconstraintImage] = {};
    std::memcpy(image, c->tag, sizeof c->tag);
    const int32_t words[] = {c->level,   c->num_bands,  0,          c->has_envelope, c->min_column,
                             c->min_row, c->max_column, c->max_row, c->interleave};
    for (size_t i = 0; i < std::size(words); ++i)
      wire::put_i32(image, 4 + 4 * i, words[i]);
    if (V::put(io, image, sizeof image) != 0)
      return -1;
    return c->num_bands > 0 ? V::put_array(io, c->band_list, c->num_bands) : 0;
  }
  /* Band numbers are read one by one, so a forged count allocates no
   * more than the input brings. */
  static int get_rasconstraint(Io *io, VL_RASCONSTRAINT **out)
  {
    if (!out)
      return -1;
    *out = nullptr;
    unsigned char image[kRasconstraintImage];
    if (V::get(io, image, sizeof image) != 0)
      return -1;
    auto *c = static_cast<VL_RASCONSTRAINT *>(std::calloc(1, sizeof(VL_RASCONSTRAINT)));
    if (!c)
      return -999;
    std::memcpy(c->tag, image, sizeof c->tag);
    c->tag[3] = '\0';
    int32_t *words[] = {&c->level,   &c->num_bands,  nullptr,     &c->has_envelope, &c->min_column,
                        &c->min_row, &c->max_column, &c->max_row, &c->interleave};
    for (size_t i = 0; i < std::size(words); ++i)
      if (words[i])
        *words[i] = wire::get_i32(image, 4 + 4 * i);
    if (c->num_bands > 0) {
      std::vector<int32_t> bands;
      for (int32_t i = 0; i < c->num_bands; ++i) {
        int32_t band = 0;
        if (V::get_value(io, &band) != 0) {
          std::free(c);
          return -1;
        }
        bands.push_back(band);
      }
      c->band_list = static_cast<int32_t *>(std::malloc(bands.size() * sizeof(int32_t)));
      if (!c->band_list) {
        std::free(c);
        return -999;
      }
      std::memcpy(c->band_list, bands.data(), bands.size() * sizeof(int32_t));
    } else {
      c->num_bands = c->num_bands < 0 ? 0 : c->num_bands;
    }
    *out = c;
    return 0;
  }

  // States: all images, then the lineages.
  static int put_states(Io *io, int32_t count, const VL_STATEINFO *array, int32_t form)
  {
    const int32_t size = form == VLS_FORM_811 ? VLS_STATE_811_IMAGE_SIZE : VLS_STATE_IMAGE_SIZE;
    for (int32_t i = 0; i < count; ++i) {
      auto put = [form](const VL_STATEINFO *s, unsigned char *image) {
        VLS_put_state_image(s, form, image);
      };
      if (put_image(io, &array[i], size, put) != 0)
        return -1;
    }
    for (int32_t i = 0; i < count; ++i) {
      int32_t length = lineage::wire_length(array[i]);
      if (length < 0 || V::put_value(io, length) != 0 || V::put(io, array[i].lineage, length) != 0)
        return -1;
    }
    return 0;
  }
  static int get_states(Io *io, int32_t count, VL_STATEINFO *array, int32_t form)
  {
    const int32_t size = form == VLS_FORM_811 ? VLS_STATE_811_IMAGE_SIZE : VLS_STATE_IMAGE_SIZE;
    for (int32_t i = 0; i < count; ++i) {
      auto get = [form](const unsigned char *image, VL_STATEINFO *s) {
        VLS_get_state_image(image, form, s);
      };
      if (get_image(io, &array[i], size, get) != 0)
        return -1;
      array[i].lineage = nullptr;
    }
    for (int32_t i = 0; i < count; ++i) {
      int32_t length = 0;
      int rc = V::get_value(io, &length) == 0 && length >= 0 && length <= VLS_NATIVE_MAX_LINEAGE
                   ? 0
                   : -1;
      if (rc == 0 && length > 0) {
        array[i].lineage = static_cast<unsigned char *>(std::calloc(1, length));
        rc = !array[i].lineage ? -999 : V::get(io, array[i].lineage, length);
        if (rc == 0 && !lineage::holds_its_count(array[i].lineage, length))
          rc = -1;
      }
      if (rc != 0) {
        lineage::free_all(array, i + 1);
        return rc;
      }
    }
    return 0;
  }

  // Locators: all images, then the properties of each.
  static int put_locators(Io *io, int32_t count, const VL_LOCATORINFO *array)
  {
    for (int32_t i = 0; i < count; ++i)
      if (put_image(io, &array[i], VLS_LOCATOR_IMAGE_SIZE, VLS_put_locator_image) != 0)
        return -1;
    for (int32_t i = 0; i < count; ++i) {
      const VL_LOCATORINFO &l = array[i];
      if (l.num_properties > 0 && (!l.property_names || !l.property_values))
        return -1;
      for (int32_t k = 0; k < l.num_properties; ++k)
        if (put_field_text(io, l.property_names[k], VL_LOCATOR_PROPERTY_NAME_SIZE) != 0 ||
            put_field_text(io, l.property_values[k], VL_LOCATOR_PROPERTY_VALUE_SIZE) != 0)
          return -1;
    }
    return 0;
  }
  static void free_properties(VL_LOCATORINFO &l)
  {
    std::free(l.property_names);
    std::free(l.property_values);
    l.property_names = nullptr;
    l.property_values = nullptr;
  }
  static int get_properties(Io *io, VL_LOCATORINFO &l)
  {
    if (l.num_properties <= 0) {
      l.num_properties = 0;
      return 0;
    }
    if (l.num_properties > kMaxProperties)
      return -1;
    l.property_names = vlm::construct::slot_block(l.num_properties, VL_LOCATOR_PROPERTY_NAME_SIZE);
    l.property_values =
        vlm::construct::slot_block(l.num_properties, VL_LOCATOR_PROPERTY_VALUE_SIZE);
    if (!l.property_names || !l.property_values)
      return -999;
    for (int32_t k = 0; k < l.num_properties; ++k)
      if (V::get_string(io, l.property_names[k], VL_LOCATOR_PROPERTY_NAME_SIZE) != 0 ||
          V::get_string(io, l.property_values[k], VL_LOCATOR_PROPERTY_VALUE_SIZE) != 0)
        return -1;
    return 0;
  }
  static int get_locators(Io *io, int32_t count, VL_LOCATORINFO *array)
  {
    for (int32_t i = 0; i < count; ++i) {
      if (get_image(io, &array[i], VLS_LOCATOR_IMAGE_SIZE, VLS_get_locator_image) != 0)
        return -1;
      array[i].property_names = nullptr;
      array[i].property_values = nullptr;
    }
    for (int32_t i = 0; i < count; ++i)
      if (int rc = get_properties(io, array[i]); rc != 0) {
        for (int32_t k = 0; k <= i; ++k)
          free_properties(array[k]);
        return rc;
      }
    return 0;
  }

  // Server configuration, item by item.
  static int put_server_info(Io *io, const VL_SERVERINFO *info)
  {
    if (!info)
      return -1;
    const auto *bytes = reinterpret_cast<const unsigned char *>(info);
    for (const wire::Field &f : wire::server_info_items()) {
      int rc = 0;
      if (f.kind == wire::Kind::Text) {
        rc = put_field_text(io, reinterpret_cast<const char *>(bytes + f.host), f.width);
      } else {
        int32_t word = 0;
        std::memcpy(&word, bytes + f.host, sizeof word);
        rc = V::put_value(io, word);
      }
      if (rc != 0)
        return -1;
    }
    return 0;
  }
  static int get_server_info(Io *io, VL_SERVERINFO *info)
  {
    if (!info)
      return -1;
    auto *bytes = reinterpret_cast<unsigned char *>(info);
    for (const wire::Field &f : wire::server_info_items()) {
      if (f.kind == wire::Kind::Text) {
        std::vector<char> text(f.width, '\0');
        if (V::get_string(io, text.data(), f.width) != 0)
          return -1;
        std::memcpy(bytes + f.host, text.data(), f.width);
      } else {
        int32_t word = 0;
        if (V::get_value(io, &word) != 0)
          return -1;
        std::memcpy(bytes + f.host, &word, sizeof word);
      }
    }
    return 0;
  }

  // XML tags, item by item.
  static int put_xml_tags(Io *io, const VL_XMLTAGINFO *array, int32_t count)
  {
    if (count < 0 || (count > 0 && !array))
      return -1;
    for (int32_t i = 0; i < count; ++i) {
      const VL_XMLTAGINFO &t = array[i];
      if (put_field_text(io, t.tag_name, sizeof t.tag_name) != 0 ||
          V::put_value(io, t.data_type) != 0 || V::put_value(io, t.alias) != 0 ||
          put_field_text(io, t.description, sizeof t.description) != 0 ||
          V::put_value(io, t.is_excluded) != 0)
        return -1;
    }
    return 0;
  }
  static int get_xml_tags(Io *io, VL_XMLTAGINFO *array, int32_t count)
  {
    if (count < 0 || (count > 0 && !array))
      return -1;
    for (int32_t i = 0; i < count; ++i) {
      VL_XMLTAGINFO &t = array[i];
      std::memset(t.tag_name, 0, sizeof t.tag_name);
      std::memset(t.description, 0, sizeof t.description);
      if (V::get_string(io, t.tag_name, sizeof t.tag_name) != 0 ||
          V::get_value(io, &t.data_type) != 0 || V::get_value(io, &t.alias) != 0 ||
          V::get_string(io, t.description, sizeof t.description) != 0 ||
          V::get_value(io, &t.is_excluded) != 0)
        return -1;
    }
    return 0;
  }
};

} // namespace vlm::native

#endif
