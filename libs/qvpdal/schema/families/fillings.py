"""Fillings (RIEMPIMENTI.XML): the filling catalogue, its searches and writers."""

ROW = ("Codice, Descrizione, IRD, Tolleranza, SerieProfilo, SpessoreVetro, InfoVetri, SpazioUtile, SpazioUtile2, "
       "CodiceFermavetro, CodiceFermavetro2, TypeFermavetri")


ACC = ["CodiceRiempimento", "SpessoreVetro", "InfoVetri", "SpazioUtile", "SpazioUtile2", "Tipo", "Marca", "Serie",
       "Codice", "ItemDescr", "NumBase", "Opzionale", "DimCalc", "FormulaL", "FormulaH", "FormulaR", "CorrMl",
       "CorrMqL", "CorrMqH", "AngoloDX", "AngoloSX", "EreditaColore", "Direzione", "DimRif", "Step", "NumMax",
       "LimInfRange", "LimSupRange", "Parametrica", "FormulaR2", "LimInfRange2", "LimSupRange2", "DimRif2",
       "FormulaDist", "DimRifDist", "Predefinito"]
TEXTS = {"CodiceRiempimento", "InfoVetri", "SpazioUtile", "SpazioUtile2", "Marca", "Serie", "Codice", "ItemDescr",
         "FormulaL", "FormulaH", "FormulaR", "FormulaR2", "FormulaDist"}
REALS = {"SpessoreVetro", "CorrMl", "CorrMqL", "CorrMqH", "Step", "LimInfRange", "LimSupRange", "LimInfRange2",
         "LimSupRange2"}


def mark(c):
    return "'%s'" if c in TEXTS else "%f" if c in REALS else "%d"


def typed(c):
    """A value in a select list, typed for the server."""
    kind = "VARCHAR(255)" if c in TEXTS else "DOUBLE PRECISION" if c in REALS else "INTEGER"
    return "CAST(" + mark(c) + " AS " + kind + ")"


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
        # The accessories of a filling's key (code, thickness, glass values, useful spaces), and those of
        # its code stored for every thickness and value (0, '' and 0.00).
        ("GET_ACC_RIEMP", "SELECT " + ", ".join(ACC) + ", Flag_Tratt_Sup, GruppoId FROM RiempimentiAccessori WHERE "
                          "(CodiceRiempimento = '%s' AND SpessoreVetro = %f AND InfoVetri = '%s' AND SpazioUtile = '%s' "
                          "AND SpazioUtile2 = '%s') OR (CodiceRiempimento = '%s' AND SpessoreVetro IN (%f, 0) AND "
                          "InfoVetri IN ('%s', '') AND SpazioUtile IN ('%s', '0.00') AND SpazioUtile2 IN ('%s', '0.00') "
                          "AND (SpessoreVetro = 0 OR InfoVetri = '' OR SpazioUtile = '0.00' OR SpazioUtile2 = '0.00')) "
                          "ORDER BY PkId"),
        ("PUT_ACC_RIEMP", "INSERT INTO RiempimentiAccessori (" + ", ".join(ACC) + ") VALUES (" +
                          ", ".join(mark(c) for c in ACC) + ")"),
        # With a group: the group of that description.
        ("PUT_ACC_RIEMP_2", "INSERT INTO RiempimentiAccessori (" + ", ".join(ACC) + ", GruppoId) SELECT " +
                            ", ".join(typed(c) for c in ACC) +
                            ", (SELECT MIN(PkId) FROM KitGruppiAccessori WHERE Descrizione = '%s')"),
        ("PUT_RIEMP_PROF", "INSERT INTO RiempimentiProfili (CodiceRiempimento, SerieProfilo) VALUES ('%s', '%s')"),
        ("PUT_RIEMP_COMB", "INSERT INTO RiempimentiCombinazioni (CodiceRiempimento, SpessoreVetro, InfoVetri, SpazioUtile, "
                           "SpazioUtile2, PercorsoProfilo1, PercorsoProfilo2, ProfiloId1, ProfiloId2, Tipo) VALUES "
                           "('%s', %f, '%s', '%s', '%s', '%s', '%s', %d, %d, %d)"),
    ]}
