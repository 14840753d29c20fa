"""Kits (KIT.XML): kit groups, the kits of a collection, the kits that suit a series and a
selection, the series carrying fitting kits, and the user-default value of a key."""


FLAGS = "ABS(COALESCE(Opzionale, 0)) AS Opzionale, ABS(COALESCE(Predefinito, 0)) AS Predefinito"


def queries(dialect):
    # Each selection value comes twice: 0 (or an unset switch) leaves its criterion out.
    selection = " AND ".join([
        "SerieProf = '%s'", "TipoKit = %d", "(%d = 0 OR NumAnte = %d)", "(%d = 0 OR Apertura = %d)",
        "(%d = 0 OR (DimMin <= %d AND DimMax >= %d AND %d > 0))",
        "(%d = 0 OR Maniglia = %d)", "(%d = 0 OR Cerniera = %d)", "(%d = 0 OR Soglia = %d)", "(%d = 0 OR Anta = %d)",
        "(%d = 0 OR Selettore = 1 AND %d = 1)", "(%d = 0 OR Selettore = 2 AND %d = 1)",
        "(%d = 0 OR Selettore = 3 AND %d = 1)", "(Macchina = '%s' OR Macchina = '')"])
    return {"KIT.XML": [
        ("GET_GRUPPI_KIT", "SELECT Gruppo FROM KitGruppi ORDER BY Gruppo"),
        ("GET_GROUP_COLLECTION", "SELECT Gruppo, NomeKit FROM Kits WHERE Collezione = %d ORDER BY Gruppo, NomeKit"),
        ("GET_KIT_BY_SERIE_ETC", "SELECT Gruppo AS GruppoKit, NomeKit, Descr, Predefinito, Opzionale FROM Kits WHERE "
                                 f"{selection} ORDER BY Gruppo, NomeKit"),
        ("GET_SERIE_FITTKIT", "SELECT DISTINCT SerieProf FROM KitSerieAccessori WHERE Tipo1 = %d AND Tipo2 = %d "
                              "ORDER BY SerieProf"),
        ("GET_SERIE_FITTKIT_BY_IDITEM", "SELECT DISTINCT SerieProf FROM KitSerieAccessori WHERE IDItem = %d "
                                        "ORDER BY SerieProf"),
        # Hinge, threshold and thickness kits; a flag that is true reads 1 (a boolean column gives -1).
        ("GET_KIT_CERNIERE", f"SELECT Gruppo, NomeKit, {FLAGS}, SerieId1, SerieId2 FROM KitCerniere WHERE "
                             "SerieId1 = %d AND SerieId2 = %d AND Predefinito <> 0 ORDER BY Gruppo, NomeKit"),
        ("GET_KIT_CERNIERE_BY_SERIE", f"SELECT Gruppo, NomeKit, {FLAGS}, IdProf1, IdProf2, GrpType, Descrizione FROM "
                                      "KitCerniere WHERE Tipo1 = %d AND Tipo2 = %d AND Serie2 = '%s' AND Serie1 = '%s' "
                                      "ORDER BY Gruppo, NomeKit"),
        ("GET_KIT_SOGLIA_BY_SERIE", f"SELECT Gruppo, NomeKit, {FLAGS}, IdProf1, IdProf2, GrpType, Descrizione, NumAnte, "
                                    "Riporto FROM KitSoglie WHERE NumAnte = %d AND Serie2 = '%s' AND Serie1 = '%s' "
                                    "ORDER BY Gruppo, NomeKit"),
        ("GET_KIT_SPESSORI_BY_SERIE", f"SELECT Gruppo, NomeKit, {FLAGS}, IdProf1, GrpType, Descrizione, NumeroKit, "
                                      "NumeroAnte, LineaEstetica FROM KitSpessori WHERE NumeroAnte = %d AND Serie = '%s' "
                                      "ORDER BY NumeroKit, Gruppo, NomeKit"),
        # The kits of a group or of a series.
        ("KIT_LST", "SELECT Gruppo, NomeKit, Descr, ABS(ArtOpz) AS ArtOpz, ABS(ArtTratt) AS ArtTratt, ABS(ArtFilter) "
                    "AS ArtFilter, Descrizione, ABS(GrpType) AS GrpType, Predefinito, TipoAnta, CodiceMacro FROM Kits "
                    "WHERE Gruppo = '%s' OR SerieProf = '%s' ORDER BY Gruppo, NomeKit"),
        ("SET_KIT_USER_DEFAULT", "INSERT INTO KitUtenti (Chiave, prdfnt) VALUES ('%s', %d) ON CONFLICT (Chiave) DO "
                                 "UPDATE SET prdfnt = excluded.prdfnt"),
        ("GET_DESCR_GRUPPO", "SELECT Descrizione, Valore FROM KitGruppiAccessori WHERE PkId = %d"),
        ("GET_KIT_USER_DEFAULT", "SELECT prdfnt FROM KitUtenti WHERE Chiave = '%s'"),
        ("DEL_KIT_USER_DEFAULT", "DELETE FROM KitUtenti WHERE Chiave = '%s'"),
    ]}
