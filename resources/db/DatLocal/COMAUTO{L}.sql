-- Autonomous communities and cities with statute of the common regime by their code (lookup "COMAUTOE.TAB"), list of the {L} interface language;
-- code 99 for residence in none of them (a foral community or abroad).
CREATE TABLE COMAUTO{L} (
  CLAVE VARCHAR(2) NOT NULL,
  DESCRIPC VARCHAR(255) NOT NULL
);
