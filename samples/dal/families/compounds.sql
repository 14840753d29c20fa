-- Compounds of series SC: CMP of A (master), B (compostino B) and C; CMP2 of A twice; CMP3 of A and B.
INSERT INTO Serie (Serie, Tipo) VALUES ('SC', 1);
INSERT INTO Profili (Serie, Codice, Descr) VALUES ('SC', 'A', 'Telaio');
INSERT INTO Profili (Serie, Codice, Descr) VALUES ('SC', 'B', 'Riporto');
INSERT INTO Profili (Serie, Codice, Descr) VALUES ('SC', 'C', 'Zoccolo');
INSERT INTO Profili (Serie, Codice, Descr) VALUES ('SC', 'CMP', 'Composto');
INSERT INTO Profili (Serie, Codice, Descr, Composto, Separa) VALUES ('SC', 'CMP2', 'Doppio', 1, NULL);
INSERT INTO Profili (Serie, Codice, Descr) VALUES ('SC', 'CMP3', 'Coppia');
INSERT INTO ComponentiProfilo (ProfCompostoId, ProfComponenteId, Master, OffsetGiunto, SpessoreGiunto, GiuntoAbilitato, PrioritaOrizz, EscludiAcc, ProfCompostinoId, EreditaColore, Type, Reference, "Offset", Correction, MinLimit, CorrectionL, CorrectionH, Force90DegAngles, Correction90, Offset_X, Offset_Y, MirrorH, MirrorV, Angle, CorrectionDelta, CorrectionDelta90)
  SELECT c.pkId, p.pkId, -1, 1.5, 2.5, -1, 1, 0, 0, 1, 2, 3, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5, 10.5, 11.5, 12.5, 1, 0, 90.5, 13.5, 14.5 FROM Profili c, Profili p WHERE c.Serie = 'SC' AND c.Codice = 'CMP' AND p.Serie = 'SC' AND p.Codice = 'A';
INSERT INTO ComponentiProfilo (ProfCompostoId, ProfComponenteId, ProfCompostinoId)
  SELECT c.pkId, p.pkId, p.pkId FROM Profili c, Profili p WHERE c.Serie = 'SC' AND c.Codice = 'CMP' AND p.Serie = 'SC' AND p.Codice = 'B';
INSERT INTO ComponentiProfilo (ProfCompostoId, ProfComponenteId) SELECT c.pkId, p.pkId FROM Profili c, Profili p WHERE c.Serie = 'SC' AND c.Codice = 'CMP' AND p.Serie = 'SC' AND p.Codice = 'C';
INSERT INTO ComponentiProfilo (ProfCompostoId, ProfComponenteId) SELECT c.pkId, p.pkId FROM Profili c, Profili p WHERE c.Serie = 'SC' AND c.Codice = 'CMP2' AND p.Serie = 'SC' AND p.Codice = 'A';
INSERT INTO ComponentiProfilo (ProfCompostoId, ProfComponenteId) SELECT c.pkId, p.pkId FROM Profili c, Profili p WHERE c.Serie = 'SC' AND c.Codice = 'CMP2' AND p.Serie = 'SC' AND p.Codice = 'A';
INSERT INTO ComponentiProfilo (ProfCompostoId, ProfComponenteId) SELECT c.pkId, p.pkId FROM Profili c, Profili p WHERE c.Serie = 'SC' AND c.Codice = 'CMP3' AND p.Serie = 'SC' AND p.Codice IN ('A', 'B');
