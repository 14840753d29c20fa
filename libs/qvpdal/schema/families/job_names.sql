-- The parameters of the automatic job names, one row per name key.
CREATE TABLE NomiAutomatici (
  Chiave INTEGER NOT NULL PRIMARY KEY,
  UltimoJob INTEGER,
  Prefisso VARCHAR(10),
  Postfisso VARCHAR(10),
  NumCifre INTEGER
);
