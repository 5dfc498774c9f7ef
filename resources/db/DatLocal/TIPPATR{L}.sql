-- Types of real-estate capital income (lookup "TIPPATRE.TAB"), list of the {L} interface language.
-- Type 1 is a home let, the only type whose net the calculation reduces by half; type 2 takes
-- neither deductible expenses nor the reduction for irregular income; types 3 (relatives) and 4
-- (premises and other property that is not a home) take their expenses and no such reduction.
CREATE TABLE TIPPATR{L} (
  CLAVE VARCHAR(1) NOT NULL,
  DESCRIPC VARCHAR(255) NOT NULL
);
