-- The components of compound panels and glasses: the compound and component keys and the placement values.
CREATE TABLE ComponentiPannello (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  PannelloCompostoId INTEGER NOT NULL,
  PannelloComponenteId INTEGER,
  Type INTEGER,
  Reference INTEGER,
  "Offset" DOUBLE PRECISION,
  Correction DOUBLE PRECISION,
  MinLimit DOUBLE PRECISION,
  CorrectionL DOUBLE PRECISION,
  CorrectionH DOUBLE PRECISION,
  Force90DegAngles DOUBLE PRECISION,
  Correction90 DOUBLE PRECISION,
  Offset_X DOUBLE PRECISION,
  Offset_Y DOUBLE PRECISION,
  MirrorH INTEGER,
  MirrorV INTEGER,
  Angle DOUBLE PRECISION,
  CorrectionDelta DOUBLE PRECISION,
  CorrectionDelta90 DOUBLE PRECISION
);
CREATE INDEX ComponentiPannello_Composto ON ComponentiPannello (PannelloCompostoId, PannelloComponenteId);
CREATE TABLE ComponentiVetro (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  VetroCompostoId INTEGER NOT NULL,
  VetroComponenteId INTEGER,
  Type INTEGER,
  Reference INTEGER,
  "Offset" DOUBLE PRECISION,
  Correction DOUBLE PRECISION,
  MinLimit DOUBLE PRECISION,
  CorrectionL DOUBLE PRECISION,
  CorrectionH DOUBLE PRECISION,
  Force90DegAngles DOUBLE PRECISION,
  Correction90 DOUBLE PRECISION,
  Offset_X DOUBLE PRECISION,
  Offset_Y DOUBLE PRECISION,
  MirrorH INTEGER,
  MirrorV INTEGER,
  Angle DOUBLE PRECISION,
  CorrectionDelta DOUBLE PRECISION,
  CorrectionDelta90 DOUBLE PRECISION
);
CREATE INDEX ComponentiVetro_Composto ON ComponentiVetro (VetroCompostoId, VetroComponenteId);
