-- The folder trees of the block and structure libraries: a folder's name, its parent (0: the top)
-- and its LK. The name rows (families/block_lists.*.sql) name their folder in Rif.
CREATE TABLE CartelleBlocchi (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  NomeFileDir VARCHAR(255) NOT NULL,
  Rif INTEGER NOT NULL DEFAULT 0,
  LK INTEGER,
  UNIQUE (Rif, NomeFileDir)
);
CREATE TABLE CartelleStrutture (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  NomeFileDir VARCHAR(255) NOT NULL,
  Rif INTEGER NOT NULL DEFAULT 0,
  LK INTEGER,
  UNIQUE (Rif, NomeFileDir)
);
