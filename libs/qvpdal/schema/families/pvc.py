"""PVC corrections (PVC.XML): glazing-bead length corrections, the welding correction, the
correction step of a profile and the film-coated treatments."""

ROW = "min_len, max_len, direction, treatment, correction"


def queries(dialect):
    return {"PVC.XML": [
        ("COUNT_CORR_FV", "SELECT COUNT(*) AS RecNumber FROM PVCCorrezioniFermavetri"),
        ("GET_CORR_FV", f"SELECT PkId, {ROW} FROM PVCCorrezioniFermavetri ORDER BY PkId"),
        ("GET_CORR_FV_BYPKID", f"SELECT {ROW} FROM PVCCorrezioniFermavetri WHERE PkId = %d"),
        ("GET_STEP_CORREZIONI", "SELECT StepCorrezioni FROM PVCProfili WHERE Serie = '%s' AND Codice = '%s'"),
        ("GET_TRATT_PELLICOLATO", "SELECT coated FROM PVCTrattamenti WHERE Trattamento = '%s'"),
        ("INS_NEW_CORR_FV", f"INSERT INTO PVCCorrezioniFermavetri ({ROW}) VALUES (%f, %f, %d, %d, %f)"),
        ("UPD_CORR_FV", "UPDATE PVCCorrezioniFermavetri SET min_len = %f, max_len = %f, direction = %d, treatment = %d, "
                        "correction = %f WHERE PkId = %d"),
        ("DEL_CORR_FV", "DELETE FROM PVCCorrezioniFermavetri WHERE PkId = %d"),
        # The welding correction arrives as the text of its value at two decimals.
        ("INS_COR_SALD_PVC", "INSERT INTO PVCCorrezioneSaldatura (Correzione) VALUES (CAST('%s' AS DOUBLE PRECISION))"),
        ("UP_COR_SALD_PVC", "UPDATE PVCCorrezioneSaldatura SET Correzione = CAST('%s' AS DOUBLE PRECISION)"),
    ]}
