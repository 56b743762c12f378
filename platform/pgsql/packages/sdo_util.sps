CREATE OR REPLACE PACKAGE sdo_util
IS
  -- Release of this package, read by the server installation check.
  C_package_release  CONSTANT PLS_INTEGER := 1002;

  -- Registers an existing spatial column as a layer: its LAYERS,
  -- GEOMETRY_COLUMNS and TABLE_REGISTRY rows in one step, all or none.
  -- Only for the owner of the table or VLM (-20025 otherwise); nothing is
  -- committed.
  PROCEDURE register_layer (layer         IN vlm.layers_util.layer_record_t,
                            gcol          IN vlm.layers_util.geocol_record_t,
                            registration  IN vlm.registry_util.registration_record_t);
END sdo_util;
/
