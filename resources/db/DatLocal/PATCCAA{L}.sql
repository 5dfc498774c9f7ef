-- The communities a wealth-tax return names in its region box (lookup "PATCCAAE.TAB"), list of the
-- {L} interface language: the rows of COMAUTO{L} but code 99, which only a member of an income-tax
-- household takes. Filled while those rows are loaded, so that each community is written once; the
-- trigger lives only while the database is built.
CREATE TABLE PATCCAA{L} (
  CLAVE VARCHAR(2) NOT NULL,
  DESCRIPC VARCHAR(255) NOT NULL
);
CREATE TEMP TRIGGER PATCCAA{L}_ROWS AFTER INSERT ON main.COMAUTO{L} WHEN NEW.CLAVE <> '99'
BEGIN
  INSERT INTO PATCCAA{L} (CLAVE, DESCRIPC) VALUES (NEW.CLAVE, NEW.DESCRIPC);
END;
