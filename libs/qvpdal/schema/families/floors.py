"""Floor and roof kits and their accessory rules (SOLAI.XML)."""
import importlib.util
import os

_joints_file = importlib.util.spec_from_file_location("joints", os.path.join(os.path.dirname(__file__), "joints.py"))
joints = importlib.util.module_from_spec(_joints_file)
_joints_file.loader.exec_module(joints)

READ = "r.TipoSolaio, " + joints.READ


def kit_set(mod, stem):
    return [
        (f"GET_{stem}", f"SELECT Serie, Tipo, Gruppo, NomeKit FROM Solai WHERE Modificato = {mod} AND Serie = '%s' "
                        "AND Tipo = %d ORDER BY PkId"),
        (f"INS_{stem}", f"INSERT INTO Solai (Tipo, Serie, Modificato) VALUES (%d, '%s', {mod})"),
        (f"INS_{stem}_KIT", f"INSERT INTO Solai (Tipo, Serie, Gruppo, NomeKit, Modificato) VALUES (%d, '%s', '%s', '%s', {mod})"),
        # The kit of a series and type: the first two values find it, the other two are the new kit.
        (f"UPD_{stem}", "UPDATE Solai SET Gruppo = v.g, NomeKit = v.k FROM (SELECT CAST('%s' AS VARCHAR(59)) AS s, "
                        "CAST(%d AS INTEGER) AS t, CAST('%s' AS VARCHAR(29)) AS g, CAST('%s' AS VARCHAR(29)) AS k) v "
                        f"WHERE Solai.Modificato = {mod} AND Solai.Serie = v.s AND Solai.Tipo = v.t"),
        (f"DEL_{stem}", f"DELETE FROM Solai WHERE Modificato = {mod} AND Serie = '%s' AND Tipo = %d"),
    ]


def insert(accessory):
    cols = joints.RULE + ["Chiave", "CodiceProf"] + (["Marca"] if accessory else []) + ["Serie", "Codice", "TipoSolaio"]
    marks = [joints.ph(c) for c in joints.RULE] + ["'%s'"] * (5 if accessory else 4) + ["%d"]
    return f"INSERT INTO RegoleSolai ({', '.join(cols)}) VALUES ({', '.join(marks)})"


def queries(dialect):
    return {"SOLAI.XML": kit_set(0, "SOLAIO") + kit_set(1, "SOLAIOMOD") + [
        ("GET_ACC_SOLAIO", f"SELECT {READ} FROM RegoleSolai r WHERE r.Chiave = '%s' OR (r.Chiave = '' AND NOT EXISTS "
                           "(SELECT 1 FROM RegoleSolai x WHERE x.Chiave = '%s')) ORDER BY r.PkId"),
        ("INS_PROF_SOLAIO", insert(False)),
        ("INS_ACC_SOLAIO", insert(True)),
        # A key, a floor type (-1: every type) and profile codes (a LIKE, matched as written).
        ("DEL_ACC_SOLAIO", "DELETE FROM RegoleSolai WHERE Chiave = '%s' AND TipoSolaio = %d AND CodiceProf LIKE '%s'"),
    ]}
