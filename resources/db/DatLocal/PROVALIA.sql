-- The names of a province's places that people write for their province (its islands, a capital
-- named otherwise), each with the code of its province in PROVINCE. The province box reads them
-- beside the names of PROVINCE and PROVINCX; a place's name names its province only where no
-- municipality of another province is written so, or where the postal code says. No list shows
-- them: a place is no name of its province.
CREATE TABLE PROVALIA (
  CLAVE VARCHAR(2) NOT NULL,
  DESCRIPC VARCHAR(50) NOT NULL
);
