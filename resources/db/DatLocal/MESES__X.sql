-- The months by their number (as MESES__{L}), under the other ways a month is written that no
-- language's list shows (the older SETIEMBRE): a typed name that is one of them names that month.
CREATE TABLE MESES__X (
  CLAVE VARCHAR(2) NOT NULL,
  DESCRIPC VARCHAR(10) NOT NULL
);
