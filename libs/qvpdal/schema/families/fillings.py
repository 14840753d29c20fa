"""Fillings (RIEMPIMENTI.XML): the filling catalogue, its searches and writers."""

ROW = ("Codice, Descrizione, IRD, Tolleranza, SerieProfilo, SpessoreVetro, InfoVetri, SpazioUtile, SpazioUtile2, "
       "CodiceFermavetro, CodiceFermavetro2, TypeFermavetri")


def queries(dialect):
    return {"RIEMPIMENTI.XML": [
        ("GET_RIEMP", f"SELECT {ROW}, Tipologia FROM Riempimenti ORDER BY Codice"),
        # The description as written, anywhere in the filling's.
        ("GET_RIEMP_BYDESCR", f"SELECT {ROW} FROM Riempimenti WHERE Descrizione LIKE '%%%s%%' ORDER BY Codice"),
        # A profile series and a type, the glass thickness within two values.
        ("GET_RIEMP_BYVALUES", f"SELECT {ROW} FROM Riempimenti WHERE SerieProfilo = '%s' AND Tipologia = '%s' AND "
                               "SpessoreVetro >= %f AND SpessoreVetro <= %f ORDER BY Codice"),
        ("DEL_RIEMP", "DELETE FROM Riempimenti WHERE Codice = '%s'"),
        ("PUT_RIEMP", "INSERT INTO Riempimenti (Codice, Descrizione, TypeFermavetri, SpessoreVetro, Tipo) VALUES "
                      "('%s', '%s', %d, %f, %d)"),
        ("PUT_RIEMP_PROF", "INSERT INTO RiempimentiProfili (CodiceRiempimento, SerieProfilo) VALUES ('%s', '%s')"),
    ]}
