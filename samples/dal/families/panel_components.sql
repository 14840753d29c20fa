-- Compound panel PC/CMP of A (every value set), B (values NULL) and a component key that names no
-- panel; compound glass GC/CMP of A. Their series are typed, so the compound exports hand them on.
INSERT INTO Serie (Serie, Tipo) VALUES ('PC', 3);
INSERT INTO Serie (Serie, Tipo) VALUES ('GC', 2);
INSERT INTO Pannelli (Serie, Codice, Descrizione) VALUES ('PC', 'CMP', 'compound');
INSERT INTO Pannelli (Serie, Codice, Descrizione) VALUES ('PC', 'A', 'outer');
INSERT INTO Pannelli (Serie, Codice, Descrizione) VALUES ('PC', 'B', 'inner');
INSERT INTO Pannelli (Serie, Codice, Descrizione) VALUES ('PC', 'EMPTY', 'no components');
INSERT INTO ComponentiPannello (PannelloCompostoId, PannelloComponenteId, Type, Reference, "Offset", Correction, MinLimit, CorrectionL, CorrectionH, Force90DegAngles, Correction90, Offset_X, Offset_Y, MirrorH, MirrorV, Angle, CorrectionDelta, CorrectionDelta90)
  SELECT c.PkId, p.PkId, 2, 3, 4.5, 5.5, 6.5, 7.5, 8.5, 0.75, 10.5, 11.5, 12.5, 1, -1, 12.3, 13.5, 14.5 FROM Pannelli c, Pannelli p WHERE c.Serie = 'PC' AND c.Codice = 'CMP' AND p.Serie = 'PC' AND p.Codice = 'A';
INSERT INTO ComponentiPannello (PannelloCompostoId, PannelloComponenteId)
  SELECT c.PkId, p.PkId FROM Pannelli c, Pannelli p WHERE c.Serie = 'PC' AND c.Codice = 'CMP' AND p.Serie = 'PC' AND p.Codice = 'B';
INSERT INTO ComponentiPannello (PannelloCompostoId, PannelloComponenteId, Type)
  SELECT c.PkId, 999999, 7 FROM Pannelli c WHERE c.Serie = 'PC' AND c.Codice = 'CMP';
INSERT INTO Vetri (Serie, Codice, Descrizione) VALUES ('GC', 'CMP', 'compound');
INSERT INTO Vetri (Serie, Codice, Descrizione) VALUES ('GC', 'A', 'pane');
INSERT INTO ComponentiVetro (VetroCompostoId, VetroComponenteId, Type, Reference, "Offset", Angle)
  SELECT c.PkId, p.PkId, 5, 6, 1.25, 45.5 FROM Vetri c, Vetri p WHERE c.Serie = 'GC' AND c.Codice = 'CMP' AND p.Serie = 'GC' AND p.Codice = 'A';
