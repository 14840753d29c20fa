"""Compound profiles: components, compounds of given components, component data and flags (PROFILI.XML)."""

# The placement columns of a component, in the order the statements bind them.
PLACEMENT = ["EreditaColore", "Type", "Reference", '"Offset"', "Correction", "MinLimit", "CorrectionL", "CorrectionH",
             "Force90DegAngles", "Correction90", "Offset_X", "Offset_Y", "MirrorH", "MirrorV", "Angle",
             "CorrectionDelta", "CorrectionDelta90"]
INTS = {"EreditaColore", "Type", "Reference", "MirrorH", "MirrorV"}
JOINT = ["Master", "OffsetGiunto", "SpessoreGiunto", "GiuntoAbilitato", "PrioritaOrizz", "EscludiAcc"]


def ph(c):
    return "%d" if c in INTS or c in ("Master", "GiuntoAbilitato", "PrioritaOrizz", "EscludiAcc") else "%f"


# The component rows of a compound named by series and code (the key by the unique index, then the rows).
OF_COMPOUND = ("FROM Profili p JOIN ComponentiProfilo c ON c.ProfCompostoId = p.pkId "
               "WHERE p.Serie = '%s' AND p.Codice = '%s'")


def by_profile(alias):
    return (f"{alias}.ProfCompostoId IN (SELECT pkId FROM Profili WHERE Serie = '%s' AND Codice = '%s')")


# A value set by a component's flag export: the keys come first, as the export binds them.
def set_flag(col):
    return (f"UPDATE ComponentiProfilo SET {col} = v.x FROM (SELECT CAST(%d AS INTEGER) AS a, CAST(%d AS INTEGER) AS b, "
            f"CAST(%d AS INTEGER) AS x) v WHERE ProfCompostoId = v.a AND ProfComponenteId = v.b")


def queries(dialect):
    info = ", ".join(JOINT + ["ProfCompostinoId"] + PLACEMENT)
    ins_cols = ["ProfCompostoId", "ProfComponenteId"] + JOINT + ["ProfCompostinoId"] + PLACEMENT
    ins_ph = ["%d", "%d"] + [ph(c) for c in JOINT] + ["%d"] + [ph(c.strip('"')) for c in PLACEMENT]
    upd = ", ".join(f"{c} = {ph(c.strip(chr(34)))}" for c in PLACEMENT)
    return {"PROFILI.XML": [
        ("GET_PROF_COMPONENTS", f"SELECT c.ProfComponenteId, {', '.join('c.' + x for x in info.split(', '))} "
                                f"{OF_COMPOUND} ORDER BY c.PkId"),
        ("GET_PROF_CMPN", "SELECT DISTINCT ProfCompostoId FROM ComponentiProfilo WHERE ProfComponenteId = %d"),
        ("GET_CMPN_COUNT", "SELECT COUNT(*) AS CmpnCount FROM ComponentiProfilo WHERE ProfCompostoId = %d"),
        ("GET_SAME_CMPN_COUNT", "SELECT COUNT(*) AS CmpnCount FROM ComponentiProfilo WHERE ProfCompostoId = %d "
                                "AND ProfComponenteId = %d"),
        ("GET_COMPONENTI_ID", f"SELECT c.ProfComponenteId {OF_COMPOUND}"),
        ("GET_PROF_COMPONENT_INFO", f"SELECT {info} FROM ComponentiProfilo WHERE ProfCompostoId = %d "
                                    "AND ProfComponenteId = %d"),
        ("UPD_PROF_COMPONENT_INFO", f"UPDATE ComponentiProfilo SET {upd} WHERE ProfCompostoId = %d "
                                    "AND ProfComponenteId = %d"),
        ("INS_PROF_CMPN", f"INSERT INTO ComponentiProfilo ({', '.join(ins_cols)}) VALUES ({', '.join(ins_ph)})"),
        ("DEL_PROF_CMPN", f"DELETE FROM ComponentiProfilo WHERE {by_profile('ComponentiProfilo')}"),
        ("GET_PROP_PROF_COMP", "SELECT Composto, Separa FROM Profili WHERE Serie = '%s' AND Codice = '%s'"),
        ("UPD_PROP_PROF_COMP", "UPDATE Profili SET Composto = %d, Separa = %d WHERE Serie = '%s' AND Codice = '%s'"),
        ("GET_MASTER", "SELECT m.Serie, m.Codice FROM Profili p JOIN ComponentiProfilo c ON c.ProfCompostoId = p.pkId "
                       "JOIN Profili m ON m.pkId = c.ProfComponenteId WHERE p.Serie = '%s' AND p.Codice = '%s' "
                       "AND c.Master <> 0 ORDER BY c.PkId"),
        ("UPD_NO_MASTER", "UPDATE ComponentiProfilo SET Master = 0 WHERE ProfCompostoId = %d"),
        ("UPD_PROF_MASTER", "UPDATE ComponentiProfilo SET Master = 1 WHERE ProfCompostoId = %d AND ProfComponenteId = %d"),
        ("UPD_PROF_JOINT", "UPDATE ComponentiProfilo SET OffsetGiunto = %f, SpessoreGiunto = %f "
                           "WHERE ProfCompostoId = %d AND ProfComponenteId = %d"),
        ("UPD_PRIOR_ORIZZ", set_flag("PrioritaOrizz")),
        ("UPD_ESCLUDI_ACC", set_flag("EscludiAcc")),
    ]}
