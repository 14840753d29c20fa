-- Two contacts of S1/P1 (with S1/P2, and with SF/F1), fittings of the first, glass contacts of VET1 and S1.
INSERT INTO Contatti (NodeType, NodeOrientation, Serie1, Codice1, ElementType1, Serie2, Codice2, ElementType2, Serie3, Codice3, CentralProfilePos, Section1View, Section2View, Section3View, S1Side, S2Side, Gap, WeldingCorrection, RT1_Rot90, RT1_HMirror, RT1_IMirror, RT1_DH, RT1_DI, RT2_Rot90, RT2_HMirror, RT2_IMirror, RT2_DH, RT2_DI, RT3_Rot90, RT3_HMirror, RT3_IMirror, RT3_DH, RT3_DI, Angle) VALUES (1, 2, 'S1', 'P1', 3, 'S1', 'P2', 4, '', '', 5, 6, 7, 8, 9, 10, 1.5, 2.5, 1, 0, 1, 3.5, 4.5, 0, 1, 0, 5.5, 6.5, -1, 1, 1, 7.5, 8.5, 90.5);
INSERT INTO Contatti (NodeType, Serie1, Codice1, Serie2, Codice2) VALUES (2, 'S1', 'P1', 'SF', 'F1');
INSERT INTO ContattiAccessori (IdContatto, Marca, Serie, Codice, Tipo, Opzionale, dim_calc, FormulaL, FormulaH, FormulaR, Corr_ml, Corr_mq_L, Corr_mq_H, AngoloDX, AngoloSX, EreditaColore, Direzione, Dim_rif, Step, Num_max, Lim_inf_range, Lim_sup_range, Riservato, DescrEst, FormulaR2, LimInfRange2, LimSupRange2, DimRif2, Num_base, Dim_rifdist, FormulaDist)
  SELECT ID, 'ALFA', 'V', 'VITE-4x40', 1, 0, 2, 'L', 'H', 'R', 0.5, 1.5, 2.5, 4500, 9000, 1, 2, 3, 10.5, 4, 0, 2000, 77, 'Vite', 'R2', 1, 2, 5, 6, 7, 'D' FROM Contatti WHERE NodeType = 1;
INSERT INTO ContattiAccessori (IdContatto, Codice) SELECT ID, 'TAPPO' FROM Contatti WHERE NodeType = 1;
INSERT INTO ContattiVetro (Serie, SpessoreVetro, Tipo, Dx, Dy) VALUES ('VET1', 4, 0, 1.5, 2.5);
INSERT INTO ContattiVetro (Serie, SpessoreVetro, Tipo, Dx, Dy) VALUES ('VET1', 6.5, 1, 3, 4);
INSERT INTO ContattiVetro (Serie, SpessoreVetro, Tipo, Dx, Dy) VALUES ('S1', 4, 0, 9, NULL);
