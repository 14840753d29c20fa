"""The panel catalogue (PANNELLI.XML) and the glass catalogue (VETRI.XML)."""

NUMBERS = "Spessore, VE, VI, VC, C1, C2, SCE, SCI"


def queries(dialect):
    pan = [
        ("GET_MODULI_PANNELLO", "SELECT MultiploL, MultiploH, TolleranzaL, TolleranzaH FROM Pannelli WHERE Serie = '%s' "
                                "AND Codice = '%s'"),
        ("GET_PARAMS_PANNELLO", f"SELECT {NUMBERS} FROM Pannelli WHERE Serie = '%s' AND Codice = '%s'"),
        ("GET_SPESSORE_PANNELLO", "SELECT Spessore FROM Pannelli WHERE Serie = '%s' AND Codice = '%s'"),
        ("PANRAW", "SELECT Costo_grezzo FROM Pannelli WHERE Serie = '%s' AND Codice = '%s'"),
        ("GET_PAN_SPESSORE", "SELECT Codice FROM Pannelli WHERE Serie = '%s' AND Spessore = %f ORDER BY Codice"),
        ("GET_PANNELLI_BETWEEN_SPESSORI", "SELECT Codice FROM Pannelli WHERE Serie = '%s' AND Spessore BETWEEN %f AND %f "
                                          "ORDER BY Codice"),
        ("GET_PTP", "SELECT Tratt_Sup FROM PannelliTrattamenti WHERE Serie = '%s' AND Codice = '%s' ORDER BY Tratt_Sup"),
        ("GET_SERIE_PAN", "SELECT Serie FROM SeriePannelli ORDER BY Serie"),
        ("INS_PAN_SER", "INSERT INTO SeriePannelli (Serie) VALUES ('%s')"),
        ("INS_PAN_COD", f"INSERT INTO Pannelli (Codice, Descrizione, {NUMBERS}, Costo_grezzo, Serie) VALUES ('%s', '%s', "
                        "%f, %f, %f, %f, %f, %f, %f, %f, %f, '%s')"),
        ("UPD_PAN", "UPDATE Pannelli SET Spessore = %f, VE = %f, Descrizione = '%s', VI = %f, VC = %f, C1 = %f, C2 = %f, "
                    "SCE = %f, SCI = %f, Costo_grezzo = %f WHERE Serie = '%s' AND Codice = '%s'"),
    ]
    gla = [
        ("GET_GTP", "SELECT Tratt_Sup FROM VetriTrattamenti WHERE Serie = '%s' AND Codice = '%s' ORDER BY Tratt_Sup"),
        ("GET_SERIE_VETRI", "SELECT Serie FROM SerieVetri ORDER BY Serie"),
        ("GET_VETRI_BETWEEN_SPESSORI", "SELECT Codice FROM Vetri WHERE Serie = '%s' AND Spessore BETWEEN %f AND %f "
                                       "ORDER BY Codice"),
        ("GET_VETRI_SPESSORE", "SELECT Codice FROM Vetri WHERE Serie = '%s' AND Spessore = %f ORDER BY Codice"),
        ("GET_MODULI_VETRO", "SELECT MultiploL, MultiploH, TolleranzaL, TolleranzaH FROM Vetri WHERE Serie = '%s' AND "
                             "Codice = '%s'"),
        ("GET_PARAMS_VETRO", "SELECT Spessore, VetroIsolante, VE, VI, VC, C1, C2, SCE, SCI FROM Vetri WHERE Serie = '%s' "
                             "AND Codice = '%s'"),
        ("GET_SPESSORE_VETRO", "SELECT Spessore FROM Vetri WHERE Serie = '%s' AND Codice = '%s'"),
        ("GLASSRAW", "SELECT Costo_grezzo FROM Vetri WHERE Serie = '%s' AND Codice = '%s'"),
        ("INS_GLA_COD", "INSERT INTO Vetri (Codice, Descrizione, Spessore, Costo_grezzo, VetroIsolante, VE, VI, VC, C1, C2, "
                        "SCE, SCI, Serie) VALUES ('%s', '%s', %f, %f, %d, %f, %f, %f, %f, %f, %f, %f, '%s')"),
        ("UPD_GLA", "UPDATE Vetri SET Spessore = %f, Costo_grezzo = %f, Descrizione = '%s', VetroIsolante = %d, VE = %f, "
                    "VI = %f, VC = %f, C1 = %f, C2 = %f, SCE = %f, SCI = %f WHERE Serie = '%s' AND Codice = '%s'"),
        ("INS_GLA_VER", "INSERT INTO SerieVetri (Serie) VALUES ('%s')"),
    ]
    return {"PANNELLI.XML": pan, "VETRI.XML": gla}
