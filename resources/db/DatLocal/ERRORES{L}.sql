CREATE TABLE ERRORES{L} (
  Coderror TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
  TituError TEXT,
  TextError TEXT,
  numbotones REAL,
  TextBotone TEXT,
  -- A question's answer (1 or 2, in the order of TextBotone) that keeps what the user entered:
  -- the one Return and Escape give at once. Empty for a message of one button.
  Segura REAL
);
