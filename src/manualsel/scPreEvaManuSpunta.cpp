// Ticking and unticking a quote of the group: its lock, and the copy of its open rows, level
// rows and expenses into the user's work tables.
#include "manualsel/scPreEvaManu.h"

#include "manualsel/TestiSelezione.h"

#include "company/BloccoRecord.h"
#include "company/ContestoAzienda.h"
#include "frame/FunVarie.h"
#include "frame/MsgCom.h"
#include "run/SqlRun.h"
#include "run/scEvaPrev.h"
#include "suite/db/Dialetto.h"
#include "suite/db/GestConnessione.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/Schema.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/values/ConfrontaTesti.h"

// The head row of a quote as the head grid stored it.
struct scPreEvaManu::Testa {
    // anno and numRif are the quote's key; selez and evadeTutto are the flags as stored in the
    // head grid for the run's user.
    int16_t anno = 0;
    int32_t numRif = 0;
    QString selez;
    QString evadeTutto;
    Variant dataCons;  // the quote header's delivery date
};

namespace {

// " WHERE Table.Anno = ... AND Table.NumRif = ..." of a quote, with the user's condition when
// one is given.
QString DovePreventivo(const QString& tabella, int16_t anno, int32_t numRif,
                       const QString& utente = {}) {
    // The table name is repeated in every condition so the clause stays unambiguous after joins;
    // with no user the clause covers every user's rows, which CopiaRighe relies on.
    QString s = QStringLiteral(" WHERE %1.Anno = ").arg(tabella) + Lett(anno, kTipoIntero) +
                QStringLiteral(" AND %1.NumRif = ").arg(tabella) + Lett(numRif, kTipoLungo);
    if (!utente.isEmpty()) {
        s += QStringLiteral(" AND %1.Utente = ").arg(tabella) + Lett(utente, kTipoTesto);
    }
    return s;
}

// Whether rows without their own delivery date pass the run's delivery range: only when the
// quote header's date lies within it (bounds included).
bool SenzaDataPassano(const Variant& dataTestata, const Variant& da, const Variant& a) {
    // A header without a date lets no undated row through.
    if (UtilDbase::Vuoto(dataTestata)) {
        return false;
    }
    // Day numbers are compared, and an empty bound leaves that side open: with only "da" set, any
    // header dated on or after it passes.
    const int64_t giorno = dataTestata.data().giorno();
    return (UtilDbase::Vuoto(da) || giorno >= da.data().giorno()) &&
           (UtilDbase::Vuoto(a) || giorno <= a.data().giorno());
}

// A value of the level row when the row has one, else the quote row's.
QString DelLivello(const QString& riga, const QString& livello) {
    // The LEFT JOIN leaves every PreVenLiv column NULL for a quote row without levels, so Livello1
    // being NULL tells the two cases apart.
    return QStringLiteral("CASE WHEN PreVenLiv.Livello1 IS NULL THEN ") + riga +
           QStringLiteral(" ELSE ") + livello + QStringLiteral(" END");
}

}  // namespace

// Reads back the flags just stored for this user's head row, with the header's delivery date, then
// ticks or unticks the quote. Every path, the error path included, turns the hourglass off again.
void scPreEvaManu::TestaAggiornata(int16_t piAnno, int32_t plNumRif) {
    Clessidra(true);
    Testa t{piAnno, plNumRif, {}, {}, {}};
    try {
        GestRecordset rs;
        const QString k =
            rs.ApriRs(Azienda().db, QString(),
                      QStringLiteral("SELECT PreVenEvaTest.Selez, PreVenEvaTest.EvadeTutto, "
                                     "PreVenTest.DataCons FROM PreVenEvaTest LEFT JOIN PreVenTest"
                                     " ON PreVenEvaTest.Anno = PreVenTest.Anno"
                                     " AND PreVenEvaTest.NumRif = PreVenTest.NumRif") +
                          DovePreventivo(QStringLiteral("PreVenEvaTest"), piAnno, plNumRif,
                                         UtenteRun(Azienda())),
                      false, kRsSoloLettura);
        t.selez = rs.LeggiCampo(k, u"Selez").testo();
        t.evadeTutto = rs.LeggiCampo(k, u"EvadeTutto").testo();
        t.dataCons = rs.ValoreCampo(k, u"DataCons");
    } catch (...) {
        const QString testo = TestoErroreSelezione(QStringLiteral("AfterUpdate"));
        Clessidra(false);
        msgCom(testo);
        return;
    }
    // Only Selez chooses the branch; EvadeTutto matters only to the starting quantities
    // InserisciRighe writes.
    if (Uguale(t.selez, u"S")) {
        Spunta(t);
    } else {
        Togli(t);
    }
    Clessidra(false);
}

bool scPreEvaManu::PrendiLockPreventivo(const Testa& t) {
    // mcLock maps (anno, numRif) to the lock key BloccaRecord returned.
    if (mcLock.count({t.anno, t.numRif})) {
        // Ticked before (stored again): the lock is already this selection's.
        return true;
    }
    const QString etichetta =
        QStringLiteral("Preventivo n.rif %1 anno %2").arg(t.numRif).arg(t.anno);
    // The loop repeats only when the user answers "Riprova" to a busy lock; "Esci" and any other
    // failure leave it.
    for (;;) {
        bool nuovo = true;
        // In/out arguments of BloccaRecord: chiave receives the lock's key and utente the holder
        // named in the message.
        QString chiave, utente, gestione = QStringLiteral("5"), varie, stato;
        const int16_t esito =
            BloccaRecord(Azienda(), QStringLiteral("0"), QStringLiteral("P"), t.anno, t.numRif,
                         nuovo, false, chiave, QStringLiteral("L' Ordine"), utente, gestione, varie,
                         false, QString(), 0, 0, 0, stato);
        if (esito == BloccoPreso) {
            // Kept open: the proof, for the run it is handed to, that the lock is its own.
            mcLock[{t.anno, t.numRif}] = chiave;
            return true;
        }
        // Whatever was opened under chiave is closed before asking or reporting, so a retry starts
        // from nothing.
        RsLock().ChiudiRs(chiave);
        if (esito == BloccoOccupato || esito == BloccoRifiutato) {
            // Whoever holds it, this user's other selection or program included.
            const int risposta = msgCom(etichetta + QStringLiteral(" in uso da ") + utente,
                                        QStringLiteral("Riprova"), QStringLiteral("Esci"));
            if (risposta == 1) {
                continue;
            }
        } else {
            QString descrizione;
            const int numero = UltimoErroreBlocco(&descrizione);
            // The number shown is the one UtilDbase::CodiceErrore derives from the last lock
            // error.
            msgCom(QStringLiteral("Errore N°") + QString::number(UtilDbase::CodiceErrore(numero)) +
                   QStringLiteral(" : ") + descrizione + QStringLiteral(" in ") + etichetta);
        }
        break;
    }
    // Not locked: the quote goes back to unticked.
    try {
        // Both flags go back to N for this user; a failure here is reported, and the head grid is
        // still refreshed and false returned.
        Azienda().db.EseguiSql(
            QStringLiteral("UPDATE PreVenEvaTest SET Selez = 'N', EvadeTutto = 'N'") +
            DovePreventivo(QStringLiteral("PreVenEvaTest"), t.anno, t.numRif,
                           UtenteRun(Azienda())));
    } catch (...) {
        msgCom(TestoErroreSelezione(QStringLiteral("AfterUpdate")));
    }
    // The head grid is told to reload so it shows the flags reset.
    Avvisa(VistaPreEvaManu::Testa);
    return false;
}

// Order: lock, copy of rows and expenses, then the body and expense grids reload; without the lock
// nothing is copied.
void scPreEvaManu::Spunta(const Testa& t) {
    if (!PrendiLockPreventivo(t)) {
        return;
    }
    try {
        CopiaRighe(t);
        Avvisa(VistaPreEvaManu::Corpo | VistaPreEvaManu::Spese);
        return;
    } catch (...) {
        // The copy was rolled back whole; the quote goes back to unticked, without rows and
        // without its lock.
        const QString testo = TestoErroreSelezione(QStringLiteral("AfterUpdate"));
        try {
            // With pbTogliSpunta set, this user's Selez also goes back to N.
            CancellaRighe(t, true);
        } catch (...) {
            // The database refuses everything: the first error is the one reported.
        }
        // Released after the rows are gone, so no rows remain for a quote this selection no longer
        // holds.
        RilasciaLockPreventivo(t.anno, t.numRif);
        msgCom(testo);
    }
    // Reached only after a failed copy: all three grids reload to show the quote unticked.
    Avvisa(VistaPreEvaManu::Testa | VistaPreEvaManu::Corpo | VistaPreEvaManu::Spese);
}

void scPreEvaManu::CopiaRighe(const Testa& t) {
    // With the "Mag.GesTaglie" parameter at S, a second insert adds one summary row for each quote
    // row that has levels.
    const bool livelli =
        Uguale(Azienda().Host().LeggiParametro(QStringLiteral("Mag.GesTaglie")).testo(), u"S");
    const BaseDati& db = Azienda().db;
    const QString utente = UtenteRun(Azienda());
    // If any statement throws, Conferma is never reached and the scope ends without committing.
    AmbitoTrans ambito = db.IniziaTrans();
    // The quote's rows of every user: the quote's lock is this user's now.
    db.EseguiSql(QStringLiteral("DELETE FROM PreVenEvaDett") +
                 DovePreventivo(QStringLiteral("PreVenEvaDett"), t.anno, t.numRif));
    db.EseguiSql(InserisciRighe(t, false));
    if (livelli) {
        db.EseguiSql(InserisciRighe(t, true));
    }
    db.EseguiSql(QStringLiteral("DELETE FROM PreVenEvaSpese") +
                 DovePreventivo(QStringLiteral("PreVenEvaSpese"), t.anno, t.numRif));
    // Each expense arrives unselected; the user picks them in the expense grid.
    db.EseguiSql(QStringLiteral("INSERT INTO PreVenEvaSpese (Utente, Anno, NumRif, Riga, Selez)"
                                " SELECT ") +
                 Lett(utente, kTipoTesto) +
                 QStringLiteral(", PreVenSpese.Anno, PreVenSpese.NumRif, PreVenSpese.Riga, 'N'"
                                " FROM PreVenSpese") +
                 DovePreventivo(QStringLiteral("PreVenSpese"), t.anno, t.numRif));
    ambito.Conferma();
}

// One INSERT ... SELECT: without pbRiepilogo, one row per level of a quote row, or one for a row
// without levels; with it, one "*liv" row per quote row that has levels. The SELECT list must
// follow the column list position by position.
QString scPreEvaManu::InserisciRighe(const Testa& t, bool pbRiepilogo) const {
    // COALESCE makes a missing QtaEvasa count as 0, so the open quantity is not NULL.
    const QString evasaRiga = QStringLiteral("COALESCE(PreVenDett.QtaEvasa, 0)");
    const QString evasaLiv = QStringLiteral("COALESCE(PreVenLiv.QtaEvasa, 0)");
    const QString descrittiva =
        QStringLiteral("PreVenDett.TipoRiga = ") + Lett(QStringLiteral("D"), kTipoTesto);

    QString sql = QStringLiteral(
        "INSERT INTO PreVenEvaDett (Utente, Anno, NumRif, RigDet, RigLiv, Livello1, Livello2,"
        " Articolo, Descrizione, UM, Qta, QtaEvasa, ASaldo, QtaDaEva, ValUnitario, DataCons,"
        " RigLivRAEE");
    // This loop and the one at the end of the SELECT walk the same vector, keeping the extra
    // columns aligned.
    for (const CampoAggiuntivo& c : ogCampiAgg.corpo) {
        sql += QStringLiteral(", ") + c.colonna;
    }
    sql += QStringLiteral(") SELECT ") + Lett(UtenteRun(Azienda()), kTipoTesto) +
           QStringLiteral(
               ", PreVenDett.Anno, PreVenDett.NumRif, PreVenDett.RigDet,"
               " PreVenDett.RigLiv, ");
    if (pbRiepilogo) {
        sql += Lett(QStringLiteral("*liv"), kTipoTesto) + QStringLiteral(", ' ', ");
    } else {
        // Rows without levels get a blank, not NULL, in both level columns.
        sql += QStringLiteral(
            "COALESCE(PreVenLiv.Livello1, ' '), COALESCE(PreVenLiv.Livello2, ' '), ");
    }

    // The description: a descriptive row's note, else the row's own text or the article's;
    // with the "PartitaEnse" setting followed by the article's attributes. Cut to what the
    // work table holds (a note has no limit).
    QString descrizione = QStringLiteral("CASE WHEN ") + descrittiva +
                          QStringLiteral(
                              " THEN PreVenDett.NotaSopra ELSE "
                              "COALESCE(PreVenDett.Descrizione, Articoli.Descrizione) "
                              "END");
    // Example of the result: the description, " -", up to 5 characters of the class-1 attribute's
    // description, "-", 3 characters of attribute 2, "-", 3 characters of attribute 4.
    if (Uguale(msPartitaEnse, u"S")) {
        descrizione = Azienda().db.DialettoDb().Concatena(
            {descrizione, QStringLiteral("' -'"),
             QStringLiteral("(SELECT substr(ArtClasseAttr.Descrizione, 1, 5) FROM ArtClasseAttr"
                            " WHERE ArtClasseAttr.ArtClasse = 1"
                            " AND ArtClasseAttr.ArtClasseAttr = Articoli.ArtClasseAttr1)"),
             QStringLiteral("'-'"), QStringLiteral("substr(Articoli.ArtClasseAttr2, 1, 3)"),
             QStringLiteral("'-'"), QStringLiteral("substr(Articoli.ArtClasseAttr4, 1, 3)")});
    }
    const ColonnaTabella* colonnaDescrizione =
        Schema::Incorporato().Colonna(u"PreVenEvaDett", u"Descrizione");
    // A column missing from the embedded schema, or with length 0, leaves the description uncut.
    if (colonnaDescrizione && colonnaDescrizione->lunghezza > 0) {
        descrizione =
            QStringLiteral("substr(%1, 1, %2)").arg(descrizione).arg(colonnaDescrizione->lunghezza);
    }
    sql += QStringLiteral("Articoli.Articolo, ") + descrizione + QStringLiteral(", ");

    // Example: Qta 10, QtaEvasa 4: with EvadeTutto S, QtaDaEva starts at 6; with N it starts at 0
    // and the user types what to run.
    const bool daZero = Uguale(t.evadeTutto, u"N");
    if (pbRiepilogo) {
        // A summary row carries the quote row's own unit and quantities, not any level's.
        sql += QStringLiteral("PreVenDett.UM, PreVenDett.Qta, ") + evasaRiga;
    } else {
        sql += DelLivello(QStringLiteral("PreVenDett.UM"), QStringLiteral("PreVenLiv.UM")) +
               QStringLiteral(", ") +
               DelLivello(QStringLiteral("PreVenDett.Qta"), QStringLiteral("PreVenLiv.Qta")) +
               QStringLiteral(", ") + DelLivello(evasaRiga, evasaLiv);
    }
    // Descriptive rows start with ASaldo 'S', every other row with 'N'.
    sql +=
        QStringLiteral(", CASE WHEN ") + descrittiva + QStringLiteral(" THEN 'S' ELSE 'N' END, ");
    if (daZero) {
        sql += u'0';
    } else if (pbRiepilogo) {
        sql += QStringLiteral("PreVenDett.Qta - ") + evasaRiga;
    } else {
        sql += DelLivello(QStringLiteral("PreVenDett.Qta - ") + evasaRiga,
                          QStringLiteral("PreVenLiv.Qta - ") + evasaLiv);
    }
    sql += QStringLiteral(", ") +
           (pbRiepilogo ? QStringLiteral("PreVenDett.ValUnitario")
                        : DelLivello(QStringLiteral("PreVenDett.ValUnitario"),
                                     QStringLiteral("PreVenLiv.ValUnitario"))) +
           QStringLiteral(", PreVenDett.DataCons, PreVenDett.RigLivRAEE");
    for (const CampoAggiuntivo& c : ogCampiAgg.corpo) {
        // A summary row stands for the row, not for one of its levels.
        const bool diLivello =
            c.campo.startsWith(QStringLiteral("PreVenLiv."), Qt::CaseInsensitive);
        // The summary query has no PreVenLiv in its FROM, so a level column is replaced by NULL.
        sql += QStringLiteral(", ") + (pbRiepilogo && diLivello ? QStringLiteral("NULL") : c.campo);
    }

    if (pbRiepilogo) {
        sql += QStringLiteral(" FROM PreVenDett");
    } else {
        sql += QStringLiteral(
            " FROM PreVenDett LEFT JOIN PreVenLiv"
            " ON PreVenDett.Anno = PreVenLiv.Anno"
            " AND PreVenDett.NumRif = PreVenLiv.NumRif"
            " AND PreVenDett.RigLiv = PreVenLiv.RigLiv");
    }
    // Rows of type 'C' are never copied.
    sql += QStringLiteral(" LEFT JOIN Articoli ON PreVenDett.Articolo = Articoli.Articolo") +
           DovePreventivo(QStringLiteral("PreVenDett"), t.anno, t.numRif) +
           QStringLiteral(" AND PreVenDett.TipoRiga <> ") + Lett(QStringLiteral("C"), kTipoTesto);

    // Open rows only: a row's own state, or each level's.
    const QString aperta = QStringLiteral("(%1.StatoRiga <> ") +
                           Lett(QStringLiteral("E"), kTipoTesto) +
                           QStringLiteral(" OR %1.StatoRiga IS NULL)");
    if (pbRiepilogo) {
        sql += QStringLiteral(" AND ") + aperta.arg(QStringLiteral("PreVenDett"));
    } else {
        // A row without levels is judged by its own state, a level row by its level's, so a closed
        // level drops out while its sibling levels stay.
        sql += QStringLiteral(" AND ((PreVenLiv.Livello1 IS NULL AND ") +
               aperta.arg(QStringLiteral("PreVenDett")) +
               QStringLiteral(") OR (PreVenLiv.Livello1 IS NOT NULL AND ") +
               aperta.arg(QStringLiteral("PreVenLiv")) + QStringLiteral("))");
    }

    // The run's delivery range: a row's own date, or, for a row without one, the header's.
    const scEvaPrev& e = *ogEvaPre;
    const bool da = !UtilDbase::Vuoto(e.ovDataConsDa);
    const bool a = !UtilDbase::Vuoto(e.ovDataConsA);
    if (da || a) {
        QStringList limiti;
        if (da) {
            limiti << QStringLiteral("PreVenDett.DataCons >= ") + Lett(e.ovDataConsDa, kTipoData);
        }
        if (a) {
            limiti << QStringLiteral("PreVenDett.DataCons <= ") + Lett(e.ovDataConsA, kTipoData);
        }
        // Example with only "da": " AND ((PreVenDett.DataCons >= d) OR PreVenDett.DataCons IS
        // NULL)" when the header passes, else " AND ((PreVenDett.DataCons >= d))", where an
        // undated row fails the comparison and is left out.
        sql += QStringLiteral(" AND ((") + limiti.join(QStringLiteral(" AND ")) +
               (SenzaDataPassano(t.dataCons, e.ovDataConsDa, e.ovDataConsA)
                    ? QStringLiteral(") OR PreVenDett.DataCons IS NULL)")
                    : QStringLiteral("))"));
    }
    // Both article bounds are inclusive and compared as text.
    if (!UtilDbase::Vuoto(e.osArticoloDa)) {
        sql += QStringLiteral(" AND PreVenDett.Articolo >= ") + Lett(e.osArticoloDa, kTipoTesto);
    }
    if (!UtilDbase::Vuoto(e.osArticoloA)) {
        sql += QStringLiteral(" AND PreVenDett.Articolo <= ") + Lett(e.osArticoloA, kTipoTesto);
    }
    if (pbRiepilogo) {
        // Summary rows only for quote rows with at least one level row.
        sql += QStringLiteral(
            " AND EXISTS (SELECT 1 FROM PreVenLiv"
            " WHERE PreVenDett.Anno = PreVenLiv.Anno"
            " AND PreVenDett.NumRif = PreVenLiv.NumRif"
            " AND PreVenDett.RigLiv = PreVenLiv.RigLiv)");
    }
    return sql;
}

// Only this user's rows and expenses, in one transaction; with pbTogliSpunta Selez goes back to N
// while EvadeTutto is left as it is.
void scPreEvaManu::CancellaRighe(const Testa& t, bool pbTogliSpunta) {
    const BaseDati& db = Azienda().db;
    const QString utente = UtenteRun(Azienda());
    AmbitoTrans ambito = db.IniziaTrans();
    db.EseguiSql(QStringLiteral("DELETE FROM PreVenEvaDett") +
                 DovePreventivo(QStringLiteral("PreVenEvaDett"), t.anno, t.numRif, utente));
    db.EseguiSql(QStringLiteral("DELETE FROM PreVenEvaSpese") +
                 DovePreventivo(QStringLiteral("PreVenEvaSpese"), t.anno, t.numRif, utente));
    if (pbTogliSpunta) {
        db.EseguiSql(QStringLiteral("UPDATE PreVenEvaTest SET Selez = 'N'") +
                     DovePreventivo(QStringLiteral("PreVenEvaTest"), t.anno, t.numRif, utente));
    }
    ambito.Conferma();
}

void scPreEvaManu::Togli(const Testa& t) {
    // The lock first: the rows of a quote another user holds stay theirs, and only this
    // user's rows are deleted.
    RilasciaLockPreventivo(t.anno, t.numRif);
    try {
        CancellaRighe(t, false);
    } catch (...) {
        // On failure the message is shown and the grids are not refreshed; the lock is already
        // gone.
        msgCom(TestoErroreSelezione(QStringLiteral("AfterUpdate")));
        return;
    }
    Avvisa(VistaPreEvaManu::Corpo | VistaPreEvaManu::Spese);
}
