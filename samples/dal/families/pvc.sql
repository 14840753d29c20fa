-- PVC corrections: two glazing-bead rows (the second of NULLs), one profile step, two treatments.
INSERT INTO PVCCorrezioniFermavetri (min_len, max_len, direction, treatment, correction) VALUES (0, 500, 1, 2, -1.5);
INSERT INTO PVCCorrezioniFermavetri (min_len) VALUES (500);
INSERT INTO PVCProfili (Serie, Codice, StepCorrezioni) VALUES ('A''B', 'C1', 2.5);
INSERT INTO PVCTrattamenti (Trattamento, coated) VALUES ('FILM', 2);
INSERT INTO PVCTrattamenti (Trattamento, coated) VALUES ('RAW', NULL);
