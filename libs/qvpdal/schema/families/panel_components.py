"""Compound panels (PANNELLI.XML) and compound glasses (VETRI.XML): their components, and the key
lookups between a panel's or glass's series and code and its id."""

# The component values, in the order of the record and of the statements.
VALUES = ["Type", "Reference", '"Offset"', "Correction", "MinLimit", "CorrectionL", "CorrectionH", "Force90DegAngles",
          "Correction90", "Offset_X", "Offset_Y", "MirrorH", "MirrorV", "Angle", "CorrectionDelta", "CorrectionDelta90"]
INTS = {"Type", "Reference", "MirrorH", "MirrorV"}


def ph(c):
    return "%d" if c in INTS else "%f"


def family(catalogue, table, compound, component, upper):
    cols = ", ".join(VALUES)
    of_compound = (f"FROM {catalogue} p JOIN {table} c ON c.{compound} = p.PkId "
                   "WHERE p.Serie = '%s' AND p.Codice = '%s'")
    by_ids = f"WHERE {compound} = %d AND {component} = %d"
    upd = ", ".join(f"{c} = {ph(c.strip(chr(34)))}" for c in VALUES)
    ins = ", ".join([compound, component] + VALUES)
    ins_ph = ", ".join(["%d", "%d"] + [ph(c.strip('"')) for c in VALUES])
    return [
        (f"GET_{upper}_ID", f"SELECT PkId AS pkId FROM {catalogue} WHERE Serie = '%s' AND Codice = '%s'"),
        (f"GET_{upper}_FROM_ID", f"SELECT Serie, Codice FROM {catalogue} WHERE PkId = %d"),
        (f"GET_{upper}_COMPONENTS", f"SELECT c.{component}, {', '.join('c.' + v for v in VALUES)} {of_compound} "
                                    "ORDER BY c.PkId"),
        (f"GET_COMPONENTI_{upper}_ID", f"SELECT c.{component} {of_compound} ORDER BY c.PkId"),
        (f"GET_PROF_COMPONENT_{upper}_INFO", f"SELECT {cols} FROM {table} {by_ids}"),
        (f"UPD_PROF_COMPONENT_{upper}_INFO", f"UPDATE {table} SET {upd} {by_ids}"),
        (f"INS_{upper}_CMPN", f"INSERT INTO {table} ({ins}) VALUES ({ins_ph})"),
        (f"DEL_{upper}_CMPN", f"DELETE FROM {table} WHERE {compound} IN (SELECT PkId FROM {catalogue} "
                              "WHERE Serie = '%s' AND Codice = '%s')"),
    ]


def queries(dialect):
    return {
        "PANNELLI.XML": family("Pannelli", "ComponentiPannello", "PannelloCompostoId", "PannelloComponenteId",
                               "PANNELLO"),
        "VETRI.XML": family("Vetri", "ComponentiVetro", "VetroCompostoId", "VetroComponenteId", "VETRO"),
    }
