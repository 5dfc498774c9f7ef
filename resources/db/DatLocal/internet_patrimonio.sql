-- Filing-file layout of form 714: one step of the file per row, in idinternet order.
CREATE TABLE internet_patrimonio (
  idinternet INTEGER NOT NULL,
  INDICEFICH VARCHAR(4),
  INDNUMERO VARCHAR(6),
  fminternet VARCHAR(1),
  longitud INTEGER,
  decimales INTEGER,
  caracter VARCHAR(255),
  comentario VARCHAR(255),
  -- The identifier of the box the row reads (ControlX's Identifica on the row's page); empty
  -- for constants, record ends and special fields that read no box. The program does not read it.
  Identifica VARCHAR(10)
);
