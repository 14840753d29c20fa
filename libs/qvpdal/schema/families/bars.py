"""Short bars of the design database (SHORTBAR.XML) and the bar warehouse (WAREHOUSE.XML)."""

BAR = "Serie, Codice, TrattSupExt, TrattSupInt, ColoreExt, ColoreInt"
BAR_MARKS = "'%s', '%s', '%s', '%s', '%s', '%s'"


def queries(dialect):
    short = [
        ("GET_SHORTBAR", "SELECT PkId, Serie, Codice, TrattSupInt, TrattSupExt, ColoreInt, ColoreExt, Qta, Multi_Barra, "
                         "Lunghezza_Barra FROM BarreCorte WHERE Serie = '%s' AND Codice = '%s' AND TrattSupInt = '%s' "
                         "AND TrattSupExt = '%s' AND ColoreInt = '%s' AND ColoreExt = '%s' ORDER BY PkId"),
        ("INS_SHORTBAR", "INSERT INTO BarreCorte (TrattSupInt, TrattSupExt, ColoreInt, ColoreExt, Qta, Multi_Barra, "
                         "Lunghezza_Barra, Serie, Codice) VALUES ('%s', '%s', '%s', '%s', %d, %d, %f, '%s', '%s')"),
        ("SUB_QTY_SHORTBAR", "UPDATE BarreCorte SET Qta = Qta - %d WHERE PkId = %d"),
        ("DEL_SHORTBAR", "DELETE FROM BarreCorte WHERE Qta <= 0"),
    ]
    # The caller's text is the optimisation of the exports and the warehouse of the storage reads;
    # an empty treatment or colour of the filter (mark 1) matches every one.
    warehouse = [
        ("CLEAR_OPTPROFILIOTTIMIZZAZIONE", "DELETE FROM OptProfiliOttimizzazione"),
        ("CLEAR_OPTPROFILIUTILIZZATI", "DELETE FROM OptProfiliUtilizzati"),
        ("CLEAR_OPTPROFILISPEZZONI", "DELETE FROM OptProfiliSpezzoni"),
        ("EXECUTE_CREALISTADISPONIBILI",
         f"INSERT INTO OptListaDisponibili (IdMov, {BAR}, Qta, Lunghezza_Barra) SELECT IdMov, {BAR}, "
         "Qta - COALESCE(QtaUtil, 0), Lunghezza_Barra FROM MagazzinoBarre WHERE Qta - COALESCE(QtaUtil, 0) > 0 "
         "AND NOT EXISTS (SELECT 1 FROM OptListaDisponibili D WHERE D.IdMov = MagazzinoBarre.IdMov)"),
        ("EXECUTE_IMPEGNALISTAPROFILI",
         "UPDATE MagazzinoBarre SET QtaUtil = COALESCE(QtaUtil, 0) + (SELECT SUM(U.Qta) FROM OptProfiliUtilizzati U "
         "WHERE U.IdMov = MagazzinoBarre.IdMov) WHERE IdMov IN (SELECT IdMov FROM OptProfiliUtilizzati)"),
        ("INS_BARUTILIZZATA", f"INSERT INTO OptProfiliUtilizzati (Ottimizzazione, {BAR}, Qta, Lunghezza_Barra, BarFlag, "
                              f"IdMov) VALUES ('%s', {BAR_MARKS}, %d, %f, %d, %d)"),
        ("INS_BARSPEZZONE", f"INSERT INTO OptProfiliSpezzoni (Ottimizzazione, {BAR}, Qta, Lunghezza_Barra, BarFlag, "
                            f"IdMov) VALUES ('%s', {BAR_MARKS}, %d, %f, %d, %d)"),
        ("INS_UNOPTIMIZEDBARREQUEST", f"INSERT INTO OptProfiliOttimizzazione (Ottimizzazione, {BAR}, Lunghezza_Barra, "
                                      f"BarFlag) VALUES ('%s', {BAR_MARKS}, %f, %d)"),
        ("GET_BAR_FROM_STORAGE",
         "SELECT PkId, Qta, QtaUtil, Lunghezza_Barra, IdMov FROM MagazzinoBarre WHERE Magazzino = '%s' AND "
         "Serie = '%s' AND Codice = '%s' AND (TrattSupExt = '%s' OR %d = 1) AND (TrattSupInt = '%s' OR %d = 1) "
         "AND (ColoreExt = '%s' OR %d = 1) AND (ColoreInt = '%s' OR %d = 1)"),
        ("GET_LASTID_OPTPROFILIUTILIZZATI", "SELECT PkId FROM OptProfiliUtilizzati ORDER BY PkId DESC LIMIT 1"),
    ]
    return {"SHORTBAR.XML": short, "WAREHOUSE.XML": warehouse}
