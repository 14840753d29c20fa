-- The folders BLK (LK 7) and BLK\DOORS of the block library, holding the sample block files.
INSERT INTO CartelleBlocchi (NomeFileDir, Rif, LK) VALUES ('BLK', 0, 7);
INSERT INTO CartelleBlocchi (NomeFileDir, Rif) SELECT 'DOORS', PkId FROM CartelleBlocchi WHERE NomeFileDir = 'BLK';
UPDATE NomiBlocchi SET Rif = (SELECT PkId FROM CartelleBlocchi WHERE NomeFileDir = 'DOORS') WHERE NomeBlk = 'A1';
UPDATE NomiBlocchi SET Rif = (SELECT PkId FROM CartelleBlocchi WHERE NomeFileDir = 'BLK') WHERE NomeBlk = 'B2';
INSERT INTO CartelleStrutture (NomeFileDir, Rif, LK) VALUES ('STR', 0, NULL);
UPDATE NomiStrutture SET Rif = (SELECT PkId FROM CartelleStrutture WHERE NomeFileDir = 'STR');
