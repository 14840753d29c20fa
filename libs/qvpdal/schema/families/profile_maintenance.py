"""Substitution and removal of profiles, node checks and fixings, archive versions (PROFILI.XML)."""


def queries(dialect):
    return {"PROFILI.XML": [
        ("GET_PROF_SUBST_SERIE", "SELECT Codice FROM Profili WHERE Serie = '%s' AND Sostituisci <> 0 ORDER BY Codice"),
        ("GET_PROF_SUBST", "SELECT Sostituisci FROM Profili WHERE Serie = '%s' AND Codice = '%s'"),
        ("GET_PROF_NOSPUNT", "SELECT no_spuntatura FROM Profili WHERE Serie = '%s' AND Codice = '%s'"),
        # Recorded once: a combination stored before affects no row.
        ("SET_NOMSGCAMEREDIVERSE", "INSERT INTO NoMsgCamereDiverse (Serie1, Codice1, Serie2, Codice2) "
                                   "VALUES ('%s', '%s', '%s', '%s') ON CONFLICT DO NOTHING"),
        ("GET_COMPOUND_ID_LIST", "SELECT DISTINCT ProfCompostoId FROM ComponentiProfilo WHERE ProfComponenteId = %d "
                                 "ORDER BY ProfCompostoId"),
        ("GET_LITT_COMPOUND_ID_LIST", "SELECT DISTINCT ProfCompostoId FROM ComponentiProfilo "
                                      "WHERE ProfCompostinoId = %d ORDER BY ProfCompostoId"),
        ("DEL_PROF_CMPN_FROM_ID_CPND", "DELETE FROM ComponentiProfilo WHERE ProfCompostoId = %d"),
        ("DEL_PROFILE_FROM_ID", "DELETE FROM Profili WHERE pkId = %d"),
        ("GET_NODES_CHECK_FIT", "SELECT Serie, CheckNodi FROM Serie WHERE Serie LIKE '%s' ORDER BY Serie"),
        ("UPD_NODE_CHECK_FIT", "UPDATE Serie SET CheckNodi = %d WHERE Serie = '%s'"),
        ("GET_FISSAGGI", "SELECT PkId FROM FissaggiNodo WHERE TipoNodo = %d AND IdProfilo = %d AND Serie = '%s' "
                         "AND IdProfiloAdiacente = %d AND IdAccessorio = %d AND Lato = %d"),
        ("INS_FISSAGGI", "INSERT INTO FissaggiNodo (TipoNodo, IdProfilo, IdProfiloAdiacente, IdAccessorio, Lato, Passo, "
                         "Serie, Quantita) VALUES (%d, %d, %d, %d, %d, %f, '%s', %d)"),
        ("GET_VERSIONE_ARCHIVI", "SELECT Gammista, Versione, num_versione FROM VersioniArchivi ORDER BY Gammista"),
    ]}
