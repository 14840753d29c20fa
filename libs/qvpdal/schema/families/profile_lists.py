"""Lists of the profile catalogue: dimensions, aesthetic lines, families, descriptions, classes of
use, block and PRM types (PROFILI.XML; the aesthetic lines of blocks in STRBLK.XML)."""

USES = ", ".join(f"Utilizzo{n}" for n in range(1, 11))


def queries(dialect):
    return {
        "PROFILI.XML": [
            ("GET_DIMENSIONE_PROF", "SELECT DISTINCT Dimensione FROM Profili WHERE Dimensione IS NOT NULL "
                                    "ORDER BY Dimensione"),
            ("GET_DIMENSIONE_PROF_BY_SERIE_LINEA", "SELECT DISTINCT Dimensione FROM Profili WHERE Serie = '%s' "
                                                   "AND Linea = '%s' AND Dimensione IS NOT NULL ORDER BY Dimensione"),
            ("GET_PROF_BY_SERIE_LINEA_DIM", f"SELECT pkId AS PkId, Codice, Descr, ClasseUso, LevelID AS LevelId, Forma, "
                                            f"{USES}, LMIN, LMAX, HMIN, HMAX, Predefinito, TutteDimens, "
                                            "bloccaggio_vetro FROM Profili WHERE Serie = '%s' AND Linea = '%s' "
                                            "AND Dimensione = '%s' ORDER BY Codice"),
            ("GET_LINEA_ESTETICA_PROF", "SELECT DISTINCT LineaEstetica FROM LineeEstetiche WHERE LineaEstetica IS NOT NULL "
                                        "ORDER BY LineaEstetica"),
            ("GET_LINEA_ESTETICA_BY_SERIE", "SELECT DISTINCT LineaEstetica FROM LineeEstetiche WHERE Serie = '%s' "
                                            "AND LineaEstetica IS NOT NULL ORDER BY LineaEstetica"),
            ("GET_LINEA_ESTETICA_BY_SERIE_CODE", "SELECT LineaEstetica, LineaEsteticaPrincipale FROM LineeEstetiche "
                                                 "WHERE Serie = '%s' AND Codice = '%s' ORDER BY PkId"),
            ("GET_FAMIGLIA_PROF", "SELECT Famiglia, TipoFamigliaId FROM FamiglieProfili ORDER BY Famiglia"),
            ("GET_SERIE_BY_FAMIGLIA_PROF", "SELECT Serie, Famiglia FROM Serie WHERE Famiglia = '%s' ORDER BY Serie"),
            ("GET_PROF_DESCRIPTION", "SELECT Descr FROM Profili WHERE Serie = '%s' AND Codice = '%s'"),
            # Panels and glass: the items of panel (3) and glass (2) series.
            ("GET_PANEL_DESCRIPTION", "SELECT p.Descr FROM Profili p JOIN Serie s ON s.Serie = p.Serie AND s.Tipo = 3 "
                                      "WHERE p.Serie = '%s' AND p.Codice = '%s'"),
            ("GET_GLASS_DESCRIPTION", "SELECT p.Descr FROM Profili p JOIN Serie s ON s.Serie = p.Serie AND s.Tipo = 2 "
                                      "WHERE p.Serie = '%s' AND p.Codice = '%s'"),
            ("GET_CLASSE_USO_PROF", "SELECT ClasseUso, LevelId, MaxOrderLevel FROM ClassiUsoProfili ORDER BY LevelId, ClasseUso"),
            ("GET_TIPO_BLOCCO_PROF", "SELECT TipoBlocco, PkId FROM TipiBlocco ORDER BY PkId"),
            ("GET_TIPO_PRM", "SELECT TipoPRM, PkId FROM TipiPRM ORDER BY PkId"),
        ],
        "STRBLK.XML": [
            ("GET_LINEAESTETICA_BY_SERIE_DOORWIN_BLOCCHI",
             "SELECT DISTINCT LineaEstetica FROM LineeEsteticheBlocchi WHERE Serie = '%s' AND PortaFinestra = %d "
             "AND Blocco = %d ORDER BY LineaEstetica"),
        ],
    }
