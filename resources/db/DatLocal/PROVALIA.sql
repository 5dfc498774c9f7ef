-- The other names a province is written with (older spellings, the forms of each official
-- language, the usual abbreviations and the cuts of a 14-character box), each with the code of its
-- province in PROVINCE. The province look-up reads them beside the names of PROVINCE.
CREATE TABLE PROVALIA (
  CLAVE VARCHAR(2) NOT NULL,
  DESCRIPC VARCHAR(50) NOT NULL
);
