-- The components of compound profiles, each a row naming the compound, the component and the
-- compostino (0: none) by their Profili keys.
CREATE TABLE ComponentiProfilo (
  PkId INTEGER PRIMARY KEY AUTOINCREMENT,
  ProfCompostoId INTEGER NOT NULL,
  ProfComponenteId INTEGER NOT NULL,
  Master INTEGER NOT NULL DEFAULT 0,
  OffsetGiunto DOUBLE PRECISION NOT NULL DEFAULT 0,
  SpessoreGiunto DOUBLE PRECISION NOT NULL DEFAULT 0,
  GiuntoAbilitato INTEGER NOT NULL DEFAULT 0,
  PrioritaOrizz INTEGER NOT NULL DEFAULT 0,
  EscludiAcc INTEGER NOT NULL DEFAULT 0,
  ProfCompostinoId INTEGER NOT NULL DEFAULT 0,
  EreditaColore INTEGER,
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
CREATE INDEX ComponentiProfilo_Composto ON ComponentiProfilo (ProfCompostoId, ProfComponenteId);
CREATE INDEX ComponentiProfilo_Componente ON ComponentiProfilo (ProfComponenteId);
