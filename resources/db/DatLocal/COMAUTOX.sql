-- The communities by their code (as COMAUTO{L}), under the names of the places a code stands for
-- that no language's list shows: the foral communities, whose residents take code 99.
CREATE TABLE COMAUTOX (
  CLAVE VARCHAR(2) NOT NULL,
  DESCRIPC VARCHAR(255) NOT NULL
);
