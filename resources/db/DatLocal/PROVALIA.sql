-- The other names a province is written with (older spellings, the forms of each official
-- language and the bilingual ones, the usual abbreviations, its islands and a capital named
-- otherwise), each with the code of its province in PROVINCE. The province look-up reads them
-- beside the names of PROVINCE.
CREATE TABLE PROVALIA (
  CLAVE VARCHAR(2) NOT NULL,
  DESCRIPC VARCHAR(50) NOT NULL
);
