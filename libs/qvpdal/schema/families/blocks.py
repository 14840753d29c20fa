"""Folder trees and name rows of the block and structure file libraries (STRBLK.XML). Paths are
stored with "|" for each backslash; folder names as written."""

BLOCK_FIELDS = "TipoBloccoId, DoorWin, TipoPRMId, NumAnte, Descr"


def library(tag, folders, names):
    return [
        (f"GET_{tag}PATH_FILENAMEDIR", f"SELECT NomeFileDir, Rif FROM {folders} WHERE PkId = %d"),
        (f"GET_{tag}PATH_PKID", f"SELECT PkId FROM {folders} WHERE NomeFileDir = '%s' AND Rif = %d"),
        (f"GET_{tag}PATH_LK", f"SELECT LK FROM {folders} WHERE NomeFileDir = '%s' AND Rif = %d"),
        # The users of a folder: the files and the folders in it.
        (f"GET_{tag}PATH_NUMBER", f"SELECT (SELECT COUNT(*) FROM {names} n WHERE n.Rif = f.id) + (SELECT COUNT(*) "
                                  f"FROM {folders} c WHERE c.Rif = f.id) AS PathNumber FROM (SELECT CAST(%d AS INTEGER) AS id) f"),
        (f"GET_{tag}PATH_REFID", f"SELECT Rif FROM {names} WHERE FileName = '%s' AND NomeFile = '%s'"),
        (f"GET_{tag}_PATHS", f"SELECT NomeFileDir, Rif, PkId FROM {folders} ORDER BY PkId DESC"),
        (f"INS_{tag}PATH", f"INSERT INTO {folders} (Rif, NomeFileDir) VALUES (%d, '%s')"),
        (f"DEL_{tag}PATH", f"DELETE FROM {folders} WHERE NomeFileDir = '%s' AND Rif = %d"),
        (f"GET_{tag}_PKID", f"SELECT PkId, Rif FROM {names} WHERE NomeFile = '%s'"),
        (f"DEL_{tag}_NAMES", f"DELETE FROM {names} WHERE NomeFile = '%s'"),
    ]


def queries(dialect):
    return {"STRBLK.XML": library("BLK", "CartelleBlocchi", "NomiBlocchi") + library("STR", "CartelleStrutture", "NomiStrutture") + [
        ("INS_BLKPATH_NAMES", f"INSERT INTO NomiBlocchi (NomeFile, NomeBlk, Rif, FileName, {BLOCK_FIELDS}) "
                              "VALUES ('%s', '%s', %d, '%s', %d, %d, %d, %d, '%s')"),
        ("UPD_BLKPATH_NAMES", "UPDATE NomiBlocchi SET NomeFile = '%s', NomeBlk = '%s', Rif = %d, FileName = '%s', "
                              "TipoBloccoId = %d, DoorWin = %d, TipoPRMId = %d, NumAnte = %d, Descr = '%s' WHERE PkId = %d"),
        ("INS_STRPATH_NAMES", "INSERT INTO NomiStrutture (NomeFile, NomeStr, Rif, FileName, Descr, Testo3) "
                              "VALUES ('%s', '%s', %d, '%s', '%s', '%s')"),
        ("UPD_STRPATH_NAMES", "UPDATE NomiStrutture SET NomeFile = '%s', NomeStr = '%s', Rif = %d, FileName = '%s', "
                              "Descr = '%s', Testo3 = '%s' WHERE PkId = %d"),
        ("GET_BLK_NAME", f"SELECT NomeBlk, {BLOCK_FIELDS} FROM NomiBlocchi WHERE NomeFile = '%s'"),
        ("GET_BLK_NAMES", f"SELECT NomeFile, NomeBlk, {BLOCK_FIELDS} FROM NomiBlocchi ORDER BY NomeFile"),
        ("GET_STR_NAME", "SELECT NomeStr, Descr FROM NomiStrutture WHERE NomeFile = '%s'"),
        ("GET_STR_NAMES", "SELECT NomeFile, NomeStr, Descr FROM NomiStrutture ORDER BY NomeFile"),
    ]}
