#!/usr/bin/env python3
"""Writes the query files of both dialects (../sql/<dialect>/*.XML) and the C++ table of the
accessory kinds (../ldt/ldt_kinds_table.inc) from one description, so that the values an export
binds and the placeholders of its query text always agree. The families of exports added later each
describe their queries in families/<family>.py and their tables in families/<family>.<dialect>.sql;
their queries are appended to the query files (the build appends their tables to <dialect>.sql).
Run it after editing this file or a family's."""
import glob
import types
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# Field types of LdtAccessoryRow: T text, I integer, R real.
REAL = {"Lung", "Offset", "Step", "Offset1", "Step1", "LMIN", "LMAX", "LStep", "HMIN", "HMAX", "HStep"}
INT = {"PkId", "Quantita", "TipoNodo", "Direzione", "Apertura", "TipoLav", "CodCompatLink", "PrioritaCerniera",
       "Disabled", "Quantita1", "Lk"}
SP = lambda n: [f"SerieProfilo{n}", f"CodiceProfilo{n}"]


def ftype(f):
    return "R" if f in REAL else "I" if f in INT else "T"


def col(f):
    return '"Offset"' if f == "Offset" else f


# Each entry: a field of the row, "field>Column" when it is stored in another column, "added" (the
# insert's added flag, argument 1), or "Q3flag" (1 when Quota3 is not empty).
KINDS = [
    # name, code, stem, duplicate key (= natural key), stored values, count columns, NULL PkId gives 0
    ("Tfix", 1, "TFIX",
     SP(1) + SP(2) + ["Marca", "Serie", "Codice", "Quantita", "TipoNodo", "Direzione", "Ldt", "Ldt2", "Macchina"],
     SP(1) + SP(2) + ["Marca", "Serie", "Codice", "Quantita", "Ldt", "Ldt2", "TipoNodo", "Direzione", "Offset",
                      "added", "CodCompatLink", "Macchina"],
     SP(1) + SP(2) + ["Marca", "Serie", "Codice"], False),
    ("Hndl", 2, "HNDL",
     SP(1) + ["Marca", "Serie", "Codice", "Quota", "Ldt", "TipoNodo", "Macchina"],
     SP(1) + ["Marca", "Serie", "Codice", "Quota", "Descrizione", "Ldt", "TipoNodo", "added", "CodCompatLink",
              "Macchina"],
     SP(1) + ["Marca", "Serie", "Codice"], False),
    ("Drain", 3, "DRAIN",
     SP(1) + ["Marca", "Serie", "Codice", "Quota", "Ldt", "TipoNodo", "Apertura", "PrioritaCerniera", "Direzione",
              "Macchina"],
     SP(1) + ["Marca", "Serie", "Codice", "Quota", "Quota2", "Step", "Quantita", "Ldt", "TipoNodo", "Apertura",
              "PrioritaCerniera", "Direzione", "added", "CodCompatLink", "Macchina"],
     SP(1) + ["Marca", "Serie", "Codice"], True),
    ("Cj", 4, "CJ",
     SP(1) + ["Marca", "Serie", "Codice", "Q3flag", "Q3flag", "Quota3", "Ldt", "Ldt2", "Macchina"],
     SP(1) + ["SerieProfilo1>SerieProfilo2", "CodiceProfilo1>CodiceProfilo2", "Marca", "Serie", "Codice", "Ldt",
              "Ldt2", "Quota", "Quota2", "Quota3", "added", "CodCompatLink", "Macchina"],
     SP(1) + ["Marca", "Serie", "Codice"], False),
    ("AdjBlk", 5, "ADJBLK",
     SP(1) + ["Marca", "Serie", "Codice", "TipoNodo", "Ldt", "Direzione", "Apertura"] + SP(2) + ["Ldt2", "Macchina"],
     SP(1) + ["Marca", "Serie", "Codice", "Quota", "Quota2", "Ldt", "Step", "Quantita", "TipoNodo", "Direzione",
              "Apertura"] + SP(2) + ["Ldt2", "Step1", "Quantita1", "Offset1", "PrioritaCerniera", "added",
                                     "CodCompatLink", "Macchina"],
     SP(1) + ["Marca", "Serie", "Codice"], False),
    ("Hinge", 6, "HINGE",
     SP(1) + SP(2) + ["Marca", "Serie", "Codice", "Ldt", "Ldt2", "TipoNodo", "Apertura", "Direzione", "Macchina"],
     SP(1) + SP(2) + ["Marca", "Serie", "Codice", "Ldt", "Ldt2", "Quota", "Quota2", "Quota3", "Descrizione",
                      "TipoNodo", "Apertura", "Direzione", "added", "CodCompatLink", "PrioritaCerniera", "Quota4",
                      "Macchina"],
     SP(1) + SP(2) + ["Marca", "Serie", "Codice"], False),
    ("Lock", 7, "LOCK",
     SP(1) + SP(2) + SP(3) + SP(4) + ["Marca", "Serie", "Codice", "Marca2", "Serie2", "Codice2", "Ldt", "Ldt2",
                                      "Ldt3", "Ldt4", "TipoNodo", "Apertura", "Macchina"],
     SP(1) + SP(2) + SP(3) + SP(4) + ["Marca", "Serie", "Codice", "Marca2", "Serie2", "Codice2", "Ldt", "Ldt2",
                                      "Ldt3", "Ldt4", "Quota", "Quota2", "Descrizione", "TipoNodo", "Apertura",
                                      "Offset", "added", "CodCompatLink", "Macchina"],
     SP(1) + SP(2) + ["Marca", "Serie", "Codice", "Marca2", "Serie2", "Codice2"], False),
    ("SideCut", 8, "SIDECUT",
     SP(1) + SP(2) + ["Apertura", "TipoNodo", "Direzione", "Ldt", "Ldt2", "Macchina"],
     SP(1) + SP(2) + ["Ldt", "Ldt2", "Apertura", "TipoNodo", "Direzione", "added", "CodCompatLink", "Macchina"],
     SP(1) + SP(2), False),
    ("Ventilation", 9, "VENTILATION",
     SP(1) + ["Marca", "Serie", "Codice", "Quota", "Quota2", "Ldt", "TipoNodo", "Apertura", "Macchina"],
     SP(1) + ["Marca", "Serie", "Codice", "Quota", "Quota2", "Ldt", "Step", "Quantita", "TipoNodo", "Apertura",
              "added", "CodCompatLink", "Macchina"],
     SP(1) + ["Marca", "Serie", "Codice"], True),
    ("LockingPoint", 10, "LOCKING_POINT",
     SP(1) + SP(2) + SP(3) + ["Marca", "Serie", "Codice", "Ldt", "Ldt2", "Ldt3", "TipoNodo", "Apertura", "Macchina"],
     SP(1) + SP(2) + SP(3) + ["Marca", "Serie", "Codice", "Ldt", "Ldt2", "Ldt3", "Quota", "Quota2", "Step",
                              "Quantita", "TipoNodo", "Apertura", "added", "CodCompatLink", "Macchina"],
     SP(1) + SP(2) + SP(3) + ["Marca", "Serie", "Codice"], False),
    ("CentralOverlap", 11, "CENTRAL_OVERLAP",
     SP(1) + SP(2) + ["Ldt", "Ldt2", "Macchina"],
     SP(1) + SP(2) + ["Ldt", "Ldt2", "Quota", "Quota2", "Step", "Quantita", "added", "CodCompatLink", "Macchina"],
     SP(1) + SP(2), False),
    ("Reinforcement", 12, "REINFORCEMENT",
     SP(1) + SP(2) + ["Ldt", "Direzione", "Macchina"],
     SP(1) + SP(2) + ["Ldt", "Quota", "Quota2", "Step", "Quantita", "Lung", "Direzione", "added", "CodCompatLink",
                      "Macchina"],
     SP(1) + SP(2), False),
    ("SideArm", 13, "SIDEARM",
     SP(1) + SP(2) + ["Marca", "Serie", "Codice", "Ldt", "Ldt2", "Macchina"],
     SP(1) + SP(2) + ["Marca", "Serie", "Codice", "Ldt", "Ldt2", "Quota", "Quota2", "Offset", "added",
                      "CodCompatLink", "Macchina"],
     SP(1) + SP(2) + ["Marca", "Serie", "Codice"], False),
    ("Others", 99, "OTHERS",
     SP(1) + SP(2) + SP(3) + ["Marca", "Serie", "Codice", "Ldt", "Ldt2", "Ldt3", "TipoNodo", "Apertura", "Macchina"],
     SP(1) + SP(2) + SP(3) + ["Marca", "Serie", "Codice", "Ldt", "Ldt2", "Ldt3", "Quota", "Quota2", "Step",
                              "Quantita", "TipoNodo", "Apertura", "added", "CodCompatLink", "Macchina"],
     SP(1) + SP(2) + SP(3) + ["Marca", "Serie", "Codice"], False),
    ("FacMlnAnch", 100, "FAC_MLN_ANCH",
     SP(1) + ["Marca", "Serie", "Codice", "Quota", "Quota2", "Quota3", "Ldt", "Macchina"],
     SP(1) + ["Marca", "Serie", "Codice", "Quota", "Quota2", "Quota3", "Ldt", "added", "CodCompatLink", "Macchina"],
     SP(1) + ["Marca", "Serie", "Codice"], True),
    ("FacPreFix", 101, "FAC_PRE_FIX",
     SP(1) + ["Quota", "Quota2", "Ldt", "Macchina"],
     SP(1) + ["Quota", "Quota2", "Step", "Ldt", "added", "CodCompatLink", "Macchina"],
     SP(1), True),
    ("FacDrnSht", 102, "FAC_DRN_SHT",
     SP(1) + ["Ldt", "Macchina"],
     SP(1) + ["Ldt", "added", "CodCompatLink", "Macchina"],
     SP(1), True),
    ("FacTfix", 103, "FAC_TFIX",
     SP(1) + SP(2) + ["Marca", "Serie", "Codice", "Ldt", "Ldt2", "Macchina"],
     SP(1) + SP(2) + ["Marca", "Serie", "Codice", "Ldt", "Ldt2", "added", "CodCompatLink", "Macchina"],
     SP(1) + SP(2) + ["Marca", "Serie", "Codice"], False),
    ("FacDrain", 105, "FAC_DRAIN",
     SP(1) + SP(2) + ["Ldt", "Ldt2", "HMIN", "HMAX", "HStep", "LMIN", "LMAX", "Tabella", "Tabella1", "Macchina"],
     SP(1) + SP(2) + ["Ldt", "Ldt2", "HMIN", "HMAX", "HStep", "LMIN", "LMAX", "Tabella", "Tabella1", "Quota",
                      "Quota2", "Quota3", "Quota4", "Step", "Step1", "Quantita", "Quantita1", "Offset", "Offset1",
                      "added", "CodCompatLink", "Macchina"],
     SP(1) + SP(2), False),
    ("FacUnitAnch", 106, "FAC_UNIT_ANCH",
     SP(1) + ["SerieProfilo1>SerieProfilo2", "CodiceProfilo1>CodiceProfilo2", "SerieProfilo1>SerieProfilo3",
              "CodiceProfilo1>CodiceProfilo3", "Marca", "Serie", "Codice", "Marca2", "Serie2", "Codice2", "Ldt",
              "Ldt2", "Ldt3", "Macchina"],
     SP(1) + ["SerieProfilo1>SerieProfilo2", "CodiceProfilo1>CodiceProfilo2", "SerieProfilo1>SerieProfilo3",
              "CodiceProfilo1>CodiceProfilo3", "Marca", "Serie", "Codice", "Marca2", "Serie2", "Codice2", "Ldt",
              "Ldt2", "Ldt3", "Offset", "Offset1", "added", "CodCompatLink", "Macchina"],
     SP(1) + ["SerieProfilo1>SerieProfilo2", "CodiceProfilo1>CodiceProfilo2", "SerieProfilo1>SerieProfilo3",
              "CodiceProfilo1>CodiceProfilo3", "Marca", "Serie", "Codice", "Marca2", "Serie2", "Codice2"], True),
    ("FacOthersForUnit", 107, "FAC_OTHERS_FOR_UNIT",
     SP(1) + ["Marca", "Serie", "Codice", "Quota", "Quota2", "Ldt", "TipoNodo", "Apertura", "Macchina"],
     SP(1) + ["Marca", "Serie", "Codice", "Quota", "Quota2", "Ldt", "Step", "Quantita", "TipoNodo", "Apertura",
              "added", "CodCompatLink", "Macchina"],
     SP(1) + ["Marca", "Serie", "Codice"], True),
]

ALL_COLUMNS = ["PkId", "CodCompatLink"] + SP(1) + SP(2) + SP(3) + SP(4) + [
    "Marca", "Serie", "Codice", "Marca2", "Serie2", "Codice2", "Quantita", "Lung", "Ldt", "Ldt2", "Ldt3", "Ldt4",
    "TipoNodo", "Direzione", "Quota", "Quota2", "Offset", "Step", "Apertura", "Quota3", "TipoLav",
    "PrioritaCerniera", "Quota4", "Disabled", "Offset1", "Step1", "Quantita1", "LMIN", "LMAX", "LStep", "HMIN",
    "HMAX", "HStep", "Tabella", "Tabella1", "Macchina", "Descrizione", "Gammista", "Lk"]
SELECT_ALL = ", ".join(col(c) for c in ALL_COLUMNS)


def split(entry):
    if ">" in entry:
        f, c = entry.split(">")
        return f, c
    return entry, entry


def ph(f):
    t = ftype(f)
    return "'%s'" if t == "T" else "%d" if t == "I" else "%f"


def conditions(keys):
    out = []
    i = 0
    while i < len(keys):
        e = keys[i]
        if e == "Q3flag":
            # Two flags, then the text: an empty Quota3 matches only empty ones.
            out.append("((%d = 0 AND Quota3 = '') OR (%d = 1 AND Quota3 = '%s'))")
            i += 3
            continue
        f, c = split(e)
        out.append(f"{col(c)} = {ph(f)}")
        i += 1
    return " AND ".join(out)


def queries(dialect):
    q = {}  # file -> list of (id, sql)
    ldt = []
    flt = "(%d = 1 OR Disabled = 0) AND CodCompatLink >= %d AND Macchina LIKE '%s'"

    for name, code, stem, dup, ins, count, _ in KINDS:
        cond = conditions(dup)
        ldt.append((f"CHECK_LDTACC_DUPL_{stem}",
                    f"SELECT COUNT(*) AS RecNumber FROM LdtAccessori WHERE TipoLav = {code} AND {cond}"))
        if stem == "CJ":
            nullcond = cond.replace("Ldt2 = '%s'", "(Ldt2 = '%s' OR Ldt2 = '' OR Ldt2 = 'EMPTY')")
            ldt.append(("CHECK_LDTACC_DUPL_NULL_CJ",
                        f"SELECT COUNT(*) AS RecNumber FROM LdtAccessori WHERE TipoLav = {code} AND {nullcond}"))
        ldt.append((f"GET_PKID_{stem}",
                    f"SELECT PkId FROM LdtAccessori WHERE TipoLav = {code} AND {cond} ORDER BY PkId"))
        cols, vals = ["TipoLav"], [str(code)]
        for e in ins:
            if e == "added":
                cols.append("Aggiunto")
                vals.append("%d")
            else:
                f, c = split(e)
                cols.append(col(c))
                vals.append(ph(f))
        # A row of the same natural key, stored by another process since the duplicate test, makes
        # the insert do nothing (the unique key of the kind, write_keys).
        ldt.append((f"INS_LDT_DATA_{stem}",
                    f"INSERT INTO LdtAccessori ({', '.join(cols)}) VALUES ({', '.join(vals)}) ON CONFLICT DO NOTHING"))
        if count is not None:
            ldt.append((f"DEL_LDT_DATA_{stem}", f"DELETE FROM LdtAccessori WHERE TipoLav = {code} AND {cond}"))
            ldt.append((f"DEL_LDT_DATA_{stem}_CODSPEC",
                        "DELETE FROM LdtAccessori WHERE CodCompatLink = %d AND Aggiunto = 1 AND Macchina = '%s'"))
            ccond = conditions(count)
            # SQLite, without statistics, would walk the machine index for the LIKE: the kind's
            # profile index instead (every count starts with profile 1).
            kind = " INDEXED BY LdtAccessori_Kind" if dialect == "sqlite" else ""
            ldt.append((f"COUNT_LDT_DATA_{stem}_USER",
                        f"SELECT COUNT(*) AS RecNumber FROM LdtAccessori{kind} WHERE TipoLav = {code} AND Aggiunto = 0 "
                        f"AND {ccond} AND {flt}"))
            ldt.append((f"COUNT_LDT_DATA_{stem}_ALL",
                        f"SELECT COUNT(*) AS RecNumber FROM LdtAccessori{kind} WHERE TipoLav = {code} AND {ccond} "
                        f"AND {flt}"))
    # Rows of every kind.
    bycode = "(Ldt = '%s' OR Ldt2 = '%s' OR Ldt3 = '%s' OR Ldt4 = '%s') AND (%d = 0 OR (%d = 1 AND PkId = %d))"
    if dialect == "sqlite":
        # The readers by LDT code keep to the four LDT indexes. Given statistics (ANALYZE), SQLite
        # rates Ldt2..Ldt4 by their one common value, the empty text, and would scan the table.
        bycode = "PkId IN (" + " UNION ALL ".join(
            f"SELECT PkId FROM LdtAccessori INDEXED BY LdtAccessori_{c} WHERE {c} = '%s'"
            for c in ("Ldt", "Ldt2", "Ldt3", "Ldt4")) + ") AND (%d = 0 OR (%d = 1 AND PkId = %d))"
    for lav in ("", "_LAV"):
        lc = " AND TipoLav = %d" if lav else ""
        ldt.append((f"GET_DATA_ALL{lav}", f"SELECT {SELECT_ALL} FROM LdtAccessori WHERE {flt}{lc} ORDER BY PkId"))
        ldt.append((f"GET_DATA_USER_OR_ADDED{lav}",
                    f"SELECT {SELECT_ALL} FROM LdtAccessori WHERE Aggiunto = %d AND {flt}{lc} ORDER BY PkId"))
        ldt.append((f"GET_LDT_DATA_ALL{lav}",
                    f"SELECT {SELECT_ALL} FROM LdtAccessori WHERE {bycode} AND {flt}{lc} ORDER BY PkId"))
        ldt.append((f"GET_LDT_DATA_USER_OR_ADDED{lav}",
                    f"SELECT {SELECT_ALL} FROM LdtAccessori WHERE {bycode} AND Aggiunto = %d AND {flt}{lc} "
                    f"ORDER BY PkId"))
        ldt.append((f"COUNT_DATA_ALL{lav}", f"SELECT COUNT(*) AS RecNumber FROM LdtAccessori WHERE {flt}{lc}"))
        ldt.append((f"COUNT_DATA_USER_OR_ADDED{lav}",
                    f"SELECT COUNT(*) AS RecNumber FROM LdtAccessori WHERE Aggiunto = %d AND {flt}{lc}"))
    all_ins = SP(1) + SP(2) + ["Marca", "Serie", "Codice", "Quantita", "Ldt", "Ldt2", "TipoNodo", "Direzione",
                               "Lung", "TipoLav", "Quota", "Quota2", "Quota3", "Offset", "Step", "Apertura", "Marca2",
                               "Serie2", "Codice2", "0>CodCompatLink"] + SP(3) + ["Ldt3", "0>Aggiunto",
                               "PrioritaCerniera", "Quota4"] + SP(4) + ["Ldt4", "Disabled", "Offset1", "Step1",
                               "Quantita1", "LMIN", "LMAX", "LStep", "HMIN", "HMAX", "HStep", "Tabella", "Tabella1",
                               "Descrizione", "Macchina", "Gammista", "Lk"]
    cols = [col(split(e)[1]) for e in all_ins]
    vals = ["%d" if e.startswith("0>") else ph(e) for e in all_ins]
    ldt.append(("INS_DATA_ALL", f"INSERT INTO LdtAccessori ({', '.join(cols)}) VALUES ({', '.join(vals)})"))
    specific = "Aggiunto = 1 AND (CodiceProfilo1 = '%s' OR CodiceProfilo2 = '%s' OR CodiceProfilo3 = '%s' " \
           "OR CodiceProfilo4 = '%s') AND Macchina LIKE '%s'"
    if dialect == "sqlite":
        # Through the four code indexes, as the readers by LDT code go through the LDT indexes.
        specific = "PkId IN (" + " UNION ALL ".join(
            f"SELECT PkId FROM LdtAccessori INDEXED BY LdtAccessori_Code{n} WHERE CodiceProfilo{n} = '%s'"
            for n in range(1, 5)) + ") AND Aggiunto = 1 AND Macchina LIKE '%s'"
    ldt.append(("DEL_LDTACC_COD_SPEC", f"DELETE FROM LdtAccessori WHERE {specific}"))
    ldt.append(("DEL_LDTACC_COD_SPEC_LAV", f"DELETE FROM LdtAccessori WHERE {specific} AND TipoLav = %d"))
    ldt.append(("CHECK_PKID_NUMBER", "SELECT COUNT(*) AS PkIdNumber FROM LdtAccessori WHERE PkId = %d"))
    # Specific codes.
    ldt += [
        ("DEL_COD_SPEC", "DELETE FROM CodiciSpecifici WHERE Macchina = '%s' AND Ldt = '%s'"),
        ("INS_COD_SPEC_3", "INSERT INTO CodiciSpecifici (Macchina, Ldt, Serie, Codice, SerieBase, CodiceBase) "
                           "VALUES ('%s', '%s', '%s', '%s', '%s', '%s')"),
        ("GET_PROF_BASE_FROM_PROF_SPEC_CODE", "SELECT SerieBase, CodiceBase FROM CodiciSpecifici WHERE Macchina = '%s' "
                                              "AND Ldt = '%s' AND Serie = '%s' AND Codice = '%s' ORDER BY PkId"),
        ("LDT_HAS_SPEC_CODES", "SELECT COUNT(*) AS LdtNumber FROM CodiciSpecifici WHERE Macchina = '%s' AND Ldt = '%s' "
                               "AND SerieBase = '%s' AND CodiceBase = '%s' AND NOT (Serie = SerieBase AND Codice = CodiceBase)"),
        ("GET_LDT_SPEC_CODES", "SELECT Serie, Codice FROM CodiciSpecifici WHERE Macchina = '%s' AND Ldt = '%s' "
                               "AND SerieBase = '%s' AND CodiceBase = '%s' AND NOT (Serie = SerieBase AND Codice = CodiceBase) "
                               "ORDER BY PkId"),
        ("GET_LDT_SPEC_CODES_INTERSECT",
         "SELECT a.Serie, a.Codice FROM CodiciSpecifici a WHERE a.Macchina = '%s' AND a.Ldt = '%s' AND EXISTS "
         "(SELECT 1 FROM CodiciSpecifici b WHERE b.Macchina = a.Macchina AND b.Ldt = '%s' AND b.Serie = a.Serie "
         "AND b.Codice = a.Codice) AND a.SerieBase = '%s' AND a.CodiceBase = '%s' "
         "AND NOT (a.Serie = a.SerieBase AND a.Codice = a.CodiceBase) ORDER BY a.PkId"),
    ]
    for lav in ("", "_LAV"):
        parts = []
        for n, ldtcol in ((1, "Ldt"), (2, "Ldt2"), (3, "Ldt3"), (4, "Ldt4")):
            lc = " AND TipoLav = %d" if lav else ""
            parts.append(f"SELECT SerieProfilo{n} AS SerieProfX, CodiceProfilo{n} AS CodiceProfX, {ldtcol} AS LdtX, "
                         f"Macchina AS MacchinaX, Lk AS LkX FROM LdtAccessori WHERE {ldtcol} <> '' AND {ldtcol} <> 'EMPTY' "
                         f"AND {flt}{lc}")
        ldt.append((f"GET_LDT_LIST{lav}", " UNION ALL ".join(parts) + " ORDER BY 3, 1, 2, 4, 5"))
    # Maintenance.
    copy_cols = [c for c in ALL_COLUMNS if c not in ("PkId", "Ldt")] + ["Aggiunto"]
    cc = ", ".join(col(c) for c in copy_cols)
    drain_multi = " AND PrioritaCerniera = 0 AND Direzione = 0"
    drain_slide = " AND (PrioritaCerniera <> 0 OR Direzione <> 0)"
    ldt += [
        ("LDT_DELETE_RECORD", "DELETE FROM LdtAccessori WHERE PkId = %d OR CodCompatLink = %d"),
        ("LDT_DUPLICATE_RECORD", f"INSERT INTO LdtAccessori (Ldt, {cc}) SELECT '%s', {cc} FROM LdtAccessori WHERE PkId = %d"),
        ("LDT_DELETE_TAB", "DELETE FROM LdtAccessori WHERE TipoLav = %d AND Ldt = '%s'"),
        ("LDT_DELETE_TAB_SCARICHI_MULTIBATTENTE", "DELETE FROM LdtAccessori WHERE TipoLav = %d AND Ldt = '%s'" + drain_multi),
        ("LDT_DELETE_TAB_SCARICHI_SCORREVOLE", "DELETE FROM LdtAccessori WHERE TipoLav = %d AND Ldt = '%s'" + drain_slide),
        ("LDT_DUPLICATE_TAB", f"INSERT INTO LdtAccessori (Ldt, {cc}) SELECT '%s', {cc} FROM LdtAccessori "
                              "WHERE TipoLav = %d AND Ldt = '%s' AND Aggiunto = 0"),
        ("LDT_DUPLICATE_TAB_SCARICHI_MULTIBATTENTE", f"INSERT INTO LdtAccessori (Ldt, {cc}) SELECT '%s', {cc} FROM "
                                                     f"LdtAccessori WHERE TipoLav = %d AND Ldt = '%s' AND Aggiunto = 0{drain_multi}"),
        ("LDT_DUPLICATE_TAB_SCARICHI_SCORREVOLE", f"INSERT INTO LdtAccessori (Ldt, {cc}) SELECT '%s', {cc} FROM "
                                                  f"LdtAccessori WHERE TipoLav = %d AND Ldt = '%s' AND Aggiunto = 0{drain_slide}"),
        ("LDT_DELETE_TABLE", "DELETE FROM LdtAccessori WHERE Ldt = '%s'"),
        ("LDT_DUPLICATE_TABLE", f"INSERT INTO LdtAccessori (Ldt, {cc}) SELECT '%s', {cc} FROM LdtAccessori "
                                "WHERE Ldt = '%s' AND Aggiunto = 0"),
        # NOT EXISTS: one key lookup per copy (NOT IN cannot use the key, NULLs being possible).
        ("LDT_DELETE_CODSPEC_EXTRA_RECORD", "DELETE FROM LdtAccessori WHERE Aggiunto = 1 AND Macchina LIKE '%s' "
                                            "AND NOT EXISTS (SELECT 1 FROM LdtAccessori b WHERE b.PkId = LdtAccessori.CodCompatLink)"),
        ("LDT_ASSIGN_MACHINE", "UPDATE LdtAccessori SET Macchina = '%s' WHERE Macchina = ''"),
        ("LDT_UPD_DISABLED_FLAG", "UPDATE LdtAccessori SET Disabled = %d WHERE PkId = %d OR CodCompatLink = %d"),
        ("LDT_UPD_LK_FLAG_RECORD", "UPDATE LdtAccessori SET Lk = %d, Gammista = '%s' WHERE PkId = %d OR CodCompatLink = %d"),
        ("LDT_UPD_LK_FLAG_TAB", "UPDATE LdtAccessori SET Lk = %d, Gammista = '%s' WHERE TipoLav = %d AND Ldt LIKE '%s'"),
        ("LDT_UPD_LK_FLAG_TABLE", "UPDATE LdtAccessori SET Lk = %d, Gammista = '%s' WHERE Ldt LIKE '%s'"),
        ("LDT_UPD_QUOTA_GUIDA_TFIX", "UPDATE LdtAccessori SET \"Offset\" = %f WHERE TipoLav = 1 AND (Ldt = '%s' OR Ldt2 = '%s') "
                                     "AND Macchina = '%s'"),
        ("LDT_UPD_QUOTA_GUIDA_CJ_O", "UPDATE LdtAccessori SET Quota = '%f' WHERE TipoLav = 4 AND Ldt = '%s' AND Macchina = '%s'"),
        ("LDT_UPD_QUOTA_GUIDA_CJ_V", "UPDATE LdtAccessori SET Quota2 = '%f' WHERE TipoLav = 4 AND Ldt2 = '%s' AND Macchina = '%s'"),
        ("LDT_UPD_QUOTA_GUIDA_LOCK", "UPDATE LdtAccessori SET \"Offset\" = %f WHERE TipoLav = 7 AND Ldt = '%s' AND Macchina = '%s'"),
        ("LDT_UPD_QUOTA_GUIDA_SIDEARM_LDT1", "UPDATE LdtAccessori SET \"Offset\" = %f WHERE TipoLav = 13 AND Ldt = '%s' "
                                             "AND Macchina = '%s'"),
        ("LDT_UPD_QUOTA_GUIDA_SIDEARM_LDT2", "UPDATE LdtAccessori SET \"Offset\" = %f WHERE TipoLav = 13 AND Ldt2 = '%s' "
                                             "AND Macchina = '%s'"),
        ("GET_DELTA_CJ_TJ", "SELECT DeltaSquadrette, DeltaCavallotti FROM DeltaCjTj WHERE Chiave = '%s'"),
        # Variables and null profiles.
        ("GET_VARS", "SELECT PkId, TipoLav, Quota, Quota3, Descrizione FROM LdtAccessori WHERE Aggiunto = 0 ORDER BY PkId"),
        ("UPD_VARS_HND", "UPDATE LdtAccessori SET Quota = '%s', Descrizione = '%s' WHERE PkId = %d AND TipoLav = 2"),
        ("UPD_VARS_HNG", "UPDATE LdtAccessori SET Quota3 = '%s', Descrizione = '%s' WHERE PkId = %d AND TipoLav = 6"),
        ("UPD_VARS_LCK", "UPDATE LdtAccessori SET Quota = '%s', Quota2 = '%s', Descrizione = '%s' WHERE PkId = %d AND TipoLav = 7"),
    ]
    for n in range(1, 5):
        ldt.append((f"UPD_NULL_PROFILE{n}", f"UPDATE LdtAccessori SET CodiceProfilo{n} = '' "
                                            f"WHERE SerieProfilo{n} = '' AND CodiceProfilo{n} <> ''"))
    ldt += [
        ("GET_FIT_BRAND_CODE", "SELECT Codifica FROM MarcheCodifica WHERE Marca = '%s'"),
        ("GET_FIT_BRAND_CODE_ALL", "SELECT m.Marca AS Marca, c.Codifica AS Codifica FROM Marche m LEFT JOIN MarcheCodifica c "
                                   "ON c.Marca = m.Marca ORDER BY m.Marca"),
        # A brand is listed with an empty code both when it has no row here and when its row holds
        # none: the insert gives either one its code, and never replaces a code that is there.
        ("INS_FIT_BRAND_CODE", "INSERT INTO MarcheCodifica (Codifica, Marca) VALUES ('%s', '%s') "
                               "ON CONFLICT (Marca) DO UPDATE SET Codifica = excluded.Codifica "
                               "WHERE MarcheCodifica.Codifica IS NULL OR MarcheCodifica.Codifica = ''"),
        ("UPD_FIT_BRAND_CODE", "UPDATE MarcheCodifica SET Codifica = '%s' WHERE Marca = '%s'"),
        ("DEL_FIT_BRAND_CODE", "DELETE FROM MarcheCodifica WHERE Marca = '%s'"),
        ("GET_MACH_INFO_BYCODE", "SELECT l.TipoLav AS TipoLav, t.DescrTipo AS DescrTipo, l.CodLav AS CodLav, l.Descr AS Descr, "
                                 "l.TelAnta AS TelAnta, l.Mano AS Mano, l.Apertura AS Apertura FROM Lavorazioni l LEFT JOIN "
                                 "TipiLavorazione t ON t.TipoLav = l.TipoLav WHERE l.CodLav = %d"),
        ("GET_MACH_INFO_BYTYPE", "SELECT l.TipoLav AS TipoLav, t.DescrTipo AS DescrTipo, l.CodLav AS CodLav, l.Descr AS Descr, "
                                 "l.TelAnta AS TelAnta, l.Mano AS Mano, l.Apertura AS Apertura FROM Lavorazioni l LEFT JOIN "
                                 "TipiLavorazione t ON t.TipoLav = l.TipoLav WHERE l.TipoLav = %d ORDER BY l.CodLav"),
        ("GET_MACH_TYPE_ALL", "SELECT TipoLav, DescrTipo FROM TipiLavorazione ORDER BY TipoLav"),
        ("GET_MACH_TYPE_FULL", "SELECT l.TipoLav AS TipoLav, t.DescrTipo AS DescrTipo, l.CodLav AS CodLav, l.Descr AS Descr, "
                               "l.TelAnta AS TelAnta, l.Mano AS Mano, l.Apertura AS Apertura FROM Lavorazioni l LEFT JOIN "
                               "TipiLavorazione t ON t.TipoLav = l.TipoLav ORDER BY l.TipoLav, l.CodLav"),
    ]
    q["LDT.XML"] = ldt
    q["DB.XML"] = [("GET_VER", "SELECT Versione FROM Versione"),
                   ("GET_OPTION", "SELECT Valore, Descr, Item FROM Opzioni WHERE Nome = '%s'")]
    q["REMOTE.XML"] = [("GET_ORDER_INFO", "SELECT ORDST, ORDFLG FROM Ordini WHERE ORDNUM = '%s'")]
    q["MOBILECE.XML"] = [("GET_ALL_TIMESTAMP", "SELECT TimestampFile FROM MobileTimestamp ORDER BY TimestampFile"),
                         ("GET_LASTTIMESTAMP", "SELECT MAX(TimestampFile) AS TimestampFile FROM MobileTimestamp"),
                         ("INS_MAT", "INSERT INTO MobileMateriali (IdMateriale, Quantita, Magazzino, Stato) "
                                     "VALUES (%d, %d, %d, %d)")]
    q["PROFILI.XML"] = [("GET_PROF_LDT_ROOT", "SELECT ldt_root FROM Profili WHERE Serie = '%s' AND Codice = '%s'")]
    return q


def families():
    """The family modules of families/, in name order."""
    mods = []
    for path in sorted(glob.glob(os.path.join(HERE, "families", "*.py"))):
        name = os.path.splitext(os.path.basename(path))[0]
        mod = types.ModuleType(f"qvpdal_family_{name}")
        mod.__file__ = path
        with open(path, encoding="utf-8") as f:
            exec(compile(f.read(), path, "exec"), mod.__dict__)
        mods.append((name, mod))
    return mods


def family_queries(base, dialect):
    """base (file -> [(id, sql)]) with the queries of every family appended; an id given twice in a
    file stops the generator, since the engine would find only one of them."""
    q = {k: list(v) for k, v in base.items()}
    for name, mod in families():
        for file, items in mod.queries(dialect).items():
            q.setdefault(file, []).extend(items)
    for file, items in q.items():
        seen = set()
        for qid, _ in items:
            if qid in seen:
                raise SystemExit(f"{file}: the query {qid} is given twice")
            seen.add(qid)
    return q


def xml_escape(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def write_xml(dialect):
    folder = os.path.join(HERE, "..", "sql", dialect)
    os.makedirs(folder, exist_ok=True)
    for name, items in family_queries(queries(dialect), dialect).items():
        lines = ['<?xml version="1.0" encoding="UTF-8"?>',
                 f"<!-- Query texts of {name} for {dialect}; generated by libs/qvpdal/schema/make_queries.py. -->",
                 "<QUERIES>"]
        for qid, sql in items:
            lines.append(f"  <{qid}>{xml_escape(sql)}</{qid}>")
        lines.append("</QUERIES>")
        with open(os.path.join(folder, name), "w", newline="\n") as f:
            f.write("\n".join(lines) + "\n")


def cxx_val(entry):
    if entry == "added":
        return "ArgInt(1)"
    if entry == "Q3flag":
        return "DAL_FSET(LdtAccessoryRow, Quota3, 0)"
    f, _ = split(entry)
    t = ftype(f)
    return f"DAL_F{'T' if t == 'T' else 'I' if t == 'I' else 'R'}(LdtAccessoryRow, {f}, 0)"


def write_cxx():
    out = ["// Generated by libs/qvpdal/schema/make_queries.py: the accessory kinds, their duplicate keys",
           "// (= natural keys), stored values and count columns, in the order their statements bind them.", ""]
    rows = []
    for name, code, stem, dup, ins, count, null_zero in KINDS:
        out.append(f"constexpr Val kDup{name}[] = {{{', '.join(cxx_val(e) for e in dup)}}};")
        out.append(f"constexpr Val kIns{name}[] = {{{', '.join(cxx_val(e) for e in ins)}}};")
        if count is not None:
            vals = [cxx_val(e) for e in count] + ["ArgFlag(2)", "ConstInt(0)", "DAL_FT(LdtAccessoryRow, Macchina, 0)"]
            out.append(f"constexpr Val kCount{name}[] = {{{', '.join(vals)}}};")
        rows.append(f'  {{"{name}", {code}, "{stem}", {"true" if code >= 100 else "false"}, kDup{name}, kIns{name}, '
                    f'{"kCount" + name if count is not None else "{}"}, {"true" if null_zero else "false"}}},')
    out.append("")
    out.append("constexpr KindRow kKindRows[] = {")
    out += rows
    out.append("};")
    with open(os.path.join(HERE, "..", "ldt", "ldt_kinds_table.inc"), "w") as f:
        f.write("\n".join(out) + "\n")


def key_columns(keys):
    """The columns of a duplicate key, each once, in key order."""
    out = []
    for e in keys:
        c = "Quota3" if e == "Q3flag" else split(e)[1]
        if c not in out:
            out.append(c)
    return out


def write_keys():
    """The unique key of every kind: its duplicate key, for the rows of that kind only."""
    out = ["-- Generated by libs/qvpdal/schema/make_queries.py: the natural key of every accessory kind,",
           "-- the columns that the kind's duplicate test compares, unique among the rows of the kind."]
    for name, code, stem, dup, ins, count, _ in KINDS:
        cols = ", ".join(col(c) for c in key_columns(dup))
        out.append(f"CREATE UNIQUE INDEX LdtAccessori_Key_{stem} ON LdtAccessori ({cols}) WHERE TipoLav = {code};")
    with open(os.path.join(HERE, "families", "ldt_keys.sql"), "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


def write_family_files():
    """The files that a family generates besides its queries (`def cxx()` returning {path relative
    to this folder: text}): descriptor tables, declarations, export lists."""
    for name, mod in families():
        for rel, text in getattr(mod, "cxx", lambda: {})().items():
            with open(os.path.join(HERE, rel), "w", newline="\n") as f:
                f.write(text)


if __name__ == "__main__":
    write_xml("sqlite")
    write_xml("postgresql")
    write_cxx()
    write_keys()
    write_family_files()
