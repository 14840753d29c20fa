"""Joints of a series, their accessory rules and spacer accessories (GIUNTI.XML)."""

# The rule columns in the order the rule writers bind them, after which come the joint series, the
# profile code, the brand (accessory items only), the item's series and code.
RULE = ["Tipo", "NumBase", "Opzionale", "DimCalc", "FormulaL", "FormulaH", "FormulaR", "CorrMl", "CorrMqL", "CorrMqH",
        "AngoloDX", "AngoloSX", "EreditaColore", "Direzione", "DimRif", "Step", "NumMax", "LimInfRange",
        "LimSupRange", "Parametrica", "FormulaR2", "LimInfRange2", "LimSupRange2", "DimRif2", "FormulaDist",
        "DimRifDist"]
TEXTS = {"FormulaL", "FormulaH", "FormulaR", "FormulaR2", "FormulaDist"}
REALS = {"CorrMl", "CorrMqL", "CorrMqH", "Step", "LimInfRange", "LimSupRange", "LimInfRange2", "LimSupRange2"}
# What the readers hand out: NULL defaults, NeedColor negated, Opzionale absolute.
READ = ("r.CodiceProf, COALESCE(r.Tipo, 1) AS Tipo, r.Marca, r.Serie, r.Codice, r.ItemDescr, r.Categoria, r.Classe, "
        "COALESCE(r.UnVend, 1) AS UnVend, -r.NeedColor AS NeedColor, r.NumBase, ABS(r.Opzionale) AS Opzionale, "
        "r.DimCalc, r.FormulaL, r.FormulaH, r.CorrMl, r.CorrMqL, r.CorrMqH, COALESCE(r.AngoloDX, 9000) AS AngoloDX, "
        "COALESCE(r.AngoloSX, 9000) AS AngoloSX, r.EreditaColore, r.Direzione, r.Step, r.NumMax, r.DimRif, "
        "r.FormulaR, r.LimInfRange, r.LimSupRange, r.Parametrica, r.FormulaR2, r.LimInfRange2, r.LimSupRange2, "
        "r.DimRif2, r.\"virtual\", r.FormulaDist, r.DimRifDist")


def ph(c):
    return "'%s'" if c in TEXTS else "%f" if c in REALS else "%d"


# The rules of a set for a joint series, or the common rules (empty series) when it has none.
def rules_of(kind):
    return (f"SELECT {READ} FROM RegoleGiunti r WHERE r.Insieme = {kind} AND (r.SerieGiunto = '%s' OR "
            f"(r.SerieGiunto = '' AND NOT EXISTS (SELECT 1 FROM RegoleGiunti x WHERE x.Insieme = {kind} "
            "AND x.SerieGiunto = '%s'))) ORDER BY r.PkId")


def insert(kind, accessory):
    cols = RULE + ["SerieGiunto", "CodiceProf"] + (["Marca"] if accessory else []) + ["Serie", "Codice", "Insieme"]
    marks = [ph(c) for c in RULE] + ["'%s'"] * (5 if accessory else 4)
    marks = [m if c != "Opzionale" else m for c, m in zip(RULE, marks)] + marks[len(RULE):]
    return (f"INSERT INTO RegoleGiunti ({', '.join(cols)}) VALUES ({', '.join(marks)}, {kind})")


# The first delete: the profile-item rules of the series; the second: its accessory-item rules for the
# profile codes the filter matches. The integer is the lowest rule type (0: every rule).
def deletes(kind):
    return (f"DELETE FROM RegoleGiunti WHERE Insieme = {kind} AND SerieGiunto = '%s' AND Tipo >= %d AND Marca = ''",
            f"DELETE FROM RegoleGiunti WHERE Insieme = {kind} AND SerieGiunto = '%s' AND Tipo >= %d AND Marca <> '' "
            "AND CodiceProf LIKE '%s'")


def queries(dialect):
    q = [
        ("GET_GIUNTO", "SELECT g.Serie, g.Tipo, g.Gruppo, g.NomeKit, g.OffsetSolaio, g.Spessore, g.Abilitato FROM Giunti g, "
                       "(SELECT CAST('%s' AS VARCHAR(31)) AS s, CAST(%d AS INTEGER) AS t) f WHERE g.Serie = f.s AND "
                       "(f.t < 0 OR g.Tipo = f.t) ORDER BY g.Tipo"),
        ("INS_GIUNTO", "INSERT INTO Giunti (Tipo, OffsetSolaio, Spessore, Abilitato, Serie, Gruppo, NomeKit) "
                       "VALUES (%d, %f, %f, %d, '%s', '%s', '%s')"),
        ("INS_GIUNTO_DIM", "INSERT INTO Giunti (Tipo, OffsetSolaio, Spessore, Serie) VALUES (%d, %f, %f, '%s') "
                           "ON CONFLICT (Serie, Tipo) DO UPDATE SET OffsetSolaio = excluded.OffsetSolaio, "
                           "Spessore = excluded.Spessore"),
        ("UPD_GIUNTO_DIM", "UPDATE Giunti SET OffsetSolaio = %f, Spessore = %f WHERE Serie = '%s' AND Tipo = %d"),
        ("INS_GIUNTO_KIT", "INSERT INTO Giunti (Tipo, Serie, Gruppo, NomeKit) VALUES (%d, '%s', '%s', '%s') "
                           "ON CONFLICT (Serie, Tipo) DO UPDATE SET Gruppo = excluded.Gruppo, NomeKit = excluded.NomeKit"),
        ("UPD_GIUNTO_KIT", "UPDATE Giunti SET Gruppo = v.g, NomeKit = v.k FROM (SELECT CAST('%s' AS VARCHAR(31)) AS s, "
                           "CAST(%d AS INTEGER) AS t, CAST('%s' AS VARCHAR(29)) AS g, CAST('%s' AS VARCHAR(29)) AS k) v "
                           "WHERE Giunti.Serie = v.s AND Giunti.Tipo = v.t"),
        ("DEL_GIUNTO", "DELETE FROM Giunti WHERE Serie = '%s' AND Tipo = %d"),
        ("DEL_GIUNTO_KIT", "UPDATE Giunti SET Gruppo = NULL, NomeKit = NULL WHERE Serie = '%s' AND Tipo = %d"),
        ("UPD_GIUNTO", "UPDATE Giunti SET OffsetSolaio = %f, Spessore = %f, Abilitato = %d WHERE Serie = '%s' "
                       "AND Tipo = %d AND Gruppo = '%s' AND NomeKit = '%s'"),
        ("UPD_ABILITA_GIUNTO", "UPDATE Giunti SET Abilitato = %d WHERE Serie = '%s' AND Tipo = %d"),
        ("GET_ACC_GIUNTO", rules_of(0)),
        ("GET_ACC_GIUNTO_DISTANZIALE", rules_of(1)),
        ("GET_ACC_GIUNTO_DISTANZIALE_MNT", rules_of(2)),
    ]
    for kind, stem in ((0, "GIUNTO"), (1, "GIUNTO_DISTANZIALE"), (2, "GIUNTO_DISTANZIALE_MNT")):
        q.append((f"INS_PROF_{stem}", insert(kind, False)))
        q.append((f"INS_ACC_{stem}", insert(kind, True)))
    for kind, stem in ((0, "GIUNTO"), (1, "GIUNTO_DIST"), (2, "GIUNTOMNT_DIST")):
        first, second = deletes(kind)
        q.append((f"DEL_ACC_{stem}1", first))
        q.append((f"DEL_ACC_{stem}2", second))
    return {"GIUNTI.XML": q}
