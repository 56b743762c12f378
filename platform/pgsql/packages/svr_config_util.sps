CREATE OR REPLACE PACKAGE svr_config_util
IS
  -- Release of this package, read by the server installation check.
  C_package_release  CONSTANT PLS_INTEGER := 1001;

  -- Adds the row of a property (its name upper-cased). Raises -20023 when
  -- the property has a row already, -20025 for a caller other than the
  -- administrator VLM. Part of the caller's transaction.
  PROCEDURE insert_server_config (property_name  IN VARCHAR2,
                                  char_value     IN VARCHAR2,
                                  num_value      IN INTEGER);

  -- Replaces both values of a property's row. Raises -20022 when the
  -- property has no row, -20025 for a caller other than VLM.
  PROCEDURE update_server_config (property_name  IN VARCHAR2,
                                  char_value     IN VARCHAR2,
                                  num_value      IN INTEGER);
END svr_config_util;
/
