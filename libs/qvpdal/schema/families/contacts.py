"""Contacts of profiles at nodes and their fittings (nodes connection), glass contacts (CONTACT.XML)."""

PLACE = [f"RT{n}_{f}" for n in (1, 2, 3) for f in ("Rot90", "HMirror", "IMirror", "DH", "DI")]
CONTACT = ["NodeType", "NodeOrientation", "Serie1", "Codice1", "ElementType1", "Serie2", "Codice2", "ElementType2",
           "Serie3", "Codice3", "CentralProfilePos", "Section1View", "Section2View", "Section3View", "S1Side",
           "S2Side", "Gap", "WeldingCorrection"] + PLACE + ["Angle"]
TEXTS = {"Serie1", "Codice1", "Serie2", "Codice2", "Serie3", "Codice3"}
REALS = {"Gap", "WeldingCorrection", "Angle"} | {p for p in PLACE if p.endswith(("DH", "DI"))}
KEY = ["NodeType", "Serie1", "Codice1", "Serie2", "Codice2", "Serie3", "Codice3", "ElementType1", "ElementType2",
       "Section1View", "Section2View", "Section3View"]
CHANGEABLE = ["NodeOrientation", "CentralProfilePos", "S1Side", "S2Side", "Gap", "WeldingCorrection"] + PLACE + ["Angle"]
FILTER = "Serie1 LIKE '%s' AND Codice1 LIKE '%s' AND Serie2 LIKE '%s' AND Codice2 LIKE '%s' AND Serie3 LIKE '%s' " \
         "AND Codice3 LIKE '%s'"
FITTING = ["IdContatto", "Marca", "Serie", "Codice", "Tipo", "Opzionale", "dim_calc", "FormulaL", "FormulaH",
           "FormulaR", "Corr_ml", "Corr_mq_L", "Corr_mq_H", "AngoloDX", "AngoloSX", "EreditaColore", "Direzione",
           "Dim_rif", "Step", "Num_max", "Lim_inf_range", "Lim_sup_range", "Riservato", "DescrEst", "FormulaR2",
           "LimInfRange2", "LimSupRange2", "DimRif2", "Num_base", "Dim_rifdist", "FormulaDist"]
FIT_TEXTS = {"Marca", "Serie", "Codice", "FormulaL", "FormulaH", "FormulaR", "DescrEst", "FormulaR2", "FormulaDist"}
FIT_REALS = {"Corr_ml", "Corr_mq_L", "Corr_mq_H", "Step", "Lim_inf_range", "Lim_sup_range", "LimInfRange2",
             "LimSupRange2"}


def ph(c, texts, reals):
    return "'%s'" if c in texts else "%f" if c in reals else "%d"


def cond(cols):
    return " AND ".join(f"{c} = {ph(c, TEXTS, REALS)}" for c in cols)


def queries(dialect):
    return {"CONTACT.XML": [
        ("GET_CONTACT_FULL", f"SELECT ID, {', '.join(CONTACT)} FROM Contatti WHERE {FILTER} ORDER BY ID"),
        ("GET_CONTACT_ONE_SHOT", f"SELECT ID FROM Contatti WHERE {FILTER} AND NodeType = %d AND NodeOrientation = %d "
                                 "AND ElementType1 = %d AND ElementType2 = %d AND Section1View = %d "
                                 "AND Section2View = %d ORDER BY ID"),
        ("INS_CONTACT", f"INSERT INTO Contatti ({', '.join(CONTACT)}) "
                        f"VALUES ({', '.join(ph(c, TEXTS, REALS) for c in CONTACT)})"),
        ("UPDATE_CONTACT", f"UPDATE Contatti SET {', '.join(c + ' = ' + ph(c, TEXTS, REALS) for c in CHANGEABLE)} "
                           f"WHERE {cond(KEY)}"),
        ("DELETE_CONTACT", f"DELETE FROM Contatti WHERE {cond(KEY)}"),
        ("GET_CONTACT_FITTING", f"SELECT {', '.join(c for c in FITTING if c != 'Riservato')} FROM ContattiAccessori "
                                "WHERE IdContatto = %d ORDER BY PkId"),
        ("INS_CONTACT_FITTING", f"INSERT INTO ContattiAccessori ({', '.join(FITTING)}) "
                                f"VALUES ({', '.join(ph(c, FIT_TEXTS, FIT_REALS) for c in FITTING)})"),
        ("RESET_FITTINGS_IN_CONTACT", "DELETE FROM ContattiAccessori WHERE IdContatto = %d"),
        # Glass contacts: the thickness is a bound real, compared as stored.
        ("GET_SINGLE_CONTACT_GLASS", "SELECT Dx, Dy FROM ContattiVetro WHERE Serie = '%s' AND SpessoreVetro = %f "
                                     "AND Tipo = %d ORDER BY PkId"),
        ("GET_CONTACT_GLASS_ALL", "SELECT Serie, SpessoreVetro, Dx, Dy FROM ContattiVetro ORDER BY Serie, SpessoreVetro"),
        ("GET_CONTACT_GLASS", "SELECT SpessoreVetro, Dx, Dy FROM ContattiVetro WHERE Serie = '%s' ORDER BY SpessoreVetro"),
        ("INS_CONTACT_GLASS", "INSERT INTO ContattiVetro (SpessoreVetro, Dx, Dy, Serie) VALUES (%f, %f, %f, '%s')"),
        ("UPD_CONTACT_GLASS", "UPDATE ContattiVetro SET Dx = %f, Dy = %f WHERE Serie = '%s' AND SpessoreVetro = %f"),
        ("DEL_CONTACT_GLASS", "DELETE FROM ContattiVetro WHERE Serie = '%s' AND SpessoreVetro = %f"),
    ]}
