-- The other names a province is written with (older spellings, the forms of each official
-- language and the bilingual ones, the usual abbreviations), each with the code of its province in
-- PROVINCE, and the names of its places that people write for it (its islands, a capital named
-- otherwise): LUGAR 1. The province look-up reads them beside the names of PROVINCE; a place's
-- name names its province only where no municipality of another province is written so, or where
-- the postal code says.
CREATE TABLE PROVALIA (
  CLAVE VARCHAR(2) NOT NULL,
  DESCRIPC VARCHAR(50) NOT NULL,
  LUGAR INTEGER NOT NULL
);
