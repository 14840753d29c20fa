"""Profiles and series: identifiers, series kinds, codes and their writers (PROFILI.XML)."""


def queries(dialect):
    return {"PROFILI.XML": [
        ("GET_PROF_ID", "SELECT pkId FROM Profili WHERE Serie = '%s' AND Codice = '%s'"),
        ("GET_PROF_FROM_ID", "SELECT Serie, Codice FROM Profili WHERE pkId = %d"),
        ("GET_CODICE_DESCR_PROF_FROM_ID", "SELECT Codice, Descr FROM Profili WHERE pkId = %d"),
        ("GET_PROF_CODE_BY_ID", "SELECT Codice FROM Profili WHERE pkId = %d"),
        ("GET_SERIE_CODE_BY_ID", "SELECT Serie FROM Serie WHERE pkid = %d"),
        ("GET_SERIE_ID_BY_CODE", "SELECT pkid FROM Serie WHERE Serie = '%s'"),
        ("GET_PROF_LEVELID", "SELECT LevelID, ClasseUso FROM Profili WHERE Serie = '%s' AND Codice = '%s'"),
        ("GET_PROF_UID", "SELECT FiltroUID FROM Profili WHERE Serie = '%s' AND Codice = '%s'"),
        # Used unformatted: a literal percent sign stays single.
        ("GET_SERIE_PROF", "SELECT Serie FROM Serie WHERE Tipo = 1 ORDER BY Serie"),
        ("GET_SERIE_PROF_FAC", "SELECT Serie FROM Serie WHERE Tipo = 1 AND Facciata <> 0 ORDER BY Serie"),
        ("GET_CODE_PROF", "SELECT Codice, Descr FROM Profili WHERE Serie = '%s' ORDER BY Codice"),
        ("GET_SERIE_TYPE_PROF", "SELECT Serie FROM Serie WHERE Serie = '%s' AND Tipo = 1"),
        ("GET_SERIE_TYPE_PAN", "SELECT Serie FROM Serie WHERE Serie = '%s' AND Tipo = 3"),
        ("GET_SERIE_TYPE_GLASS", "SELECT Serie FROM Serie WHERE Serie = '%s' AND Tipo = 2"),
        ("GET_SERIE_CHECK_LK", "SELECT Lk FROM Serie WHERE Serie = '%s'"),
        ("INS_PROF_SER", "INSERT INTO Serie (Serie, Tipo) VALUES ('%s', 1)"),
        ("INS_PROF_COD", "INSERT INTO Profili (Codice, Larghezza, Altezza, Descr, Peso, LungBarra, Serie) "
                         "VALUES ('%s', %f, %f, '%s', %f, %f, '%s')"),
        ("UPD_PROF", "UPDATE Profili SET Larghezza = %f, Altezza = %f, Descr = '%s', Peso = %f, LungBarra = %f "
                     "WHERE Serie = '%s' AND Codice = '%s'"),
        ("DEL_PROF_CODE", "DELETE FROM Profili WHERE Serie = '%s' AND Codice = '%s'"),
    ]}
