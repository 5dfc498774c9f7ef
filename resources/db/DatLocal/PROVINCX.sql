-- The provinces by their code (as PROVINC{L}), under the other names a province is written with
-- that no language's list shows (older spellings, the forms of each official language and the
-- bilingual ones, the usual abbreviations): a name typed into a list of provinces that is one of
-- them names that province, and the province box reads them as its names too.
CREATE TABLE PROVINCX (
  CLAVE VARCHAR(2) NOT NULL,
  DESCRIPC VARCHAR(50) NOT NULL
);
