-- DBMS_PIPE: orafce's pipes, shared by all sessions of the cluster, with
-- what Oracle's package has besides.

-- The package constant, read as a function without arguments.
CREATE OR REPLACE FUNCTION dbms_pipe.maxwait() RETURNS integer LANGUAGE sql IMMUTABLE AS 'SELECT 86400000';

-- UNPACK_MESSAGE(item): the next item of the received message, converted
-- to the caller's variable type.
CREATE OR REPLACE PROCEDURE dbms_pipe.unpack_message(INOUT item anyelement)
  LANGUAGE plpgsql
  AS $$
BEGIN
  CASE dbms_pipe.next_item_type()
    WHEN 0 THEN
      RAISE EXCEPTION 'ORA-06556: the pipe is empty, cannot fulfill the unpack_message request'
        USING ERRCODE = 'P0001';
    WHEN 9 THEN
      item := dbms_pipe.unpack_message_number();
    WHEN 12 THEN
      item := dbms_pipe.unpack_message_date();
    WHEN 13 THEN
      item := dbms_pipe.unpack_message_timestamp();
    WHEN 23 THEN
      item := dbms_pipe.unpack_message_bytea();
    ELSE
      item := dbms_pipe.unpack_message_text();
  END CASE;
END
$$;
