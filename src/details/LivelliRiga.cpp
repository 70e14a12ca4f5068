// Size/colour level rows: each level of a quote row becomes a level row under the row's target
// row, records on the quote what it delivered and, for sales orders, commits its stock; the
// target row then carries the sums of its level rows.
#include "details/DettagliEvasione.h"

#include "company/ContestoAzienda.h"
#include "details/ProgImpegni.h"
#include "frame/ConfrontaValori.h"
#include "run/SqlRun.h"
#include "run/scEvaPrev.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/CodiciTipo.h"
#include "suite/values/ConfrontaTesti.h"

namespace {

// The quantities of one level record of the selection as a run counts them: evadere goes into the
// target level row, entroResiduo is booked on the quote level and summed for the quote row.
struct QuantitaLivello {
    Currency evadere;       // into the target level row
    Currency entroResiduo;  // counted against the quote level
    bool crea = true;       // the level gets a target level row
};

// Reads the current record of dett. The residual is Qta less QtaEvasa: with Qta 10 and QtaEvasa 4
// it is 6, and an automatic run delivers 6 and books 6. A manual one delivers the user's QtaDaEva
// and books what UtilDbase::MinMax gives of that and the residual. An empty Qta, or in a manual
// run an empty QtaDaEva, fails through QuantitaRichiesta.
QuantitaLivello CalcolaQuantitaLivello(GestRecordset& recs, const QString& dett, bool manuale) {
    QuantitaLivello q;
    // As for a row: the level's quantity and the user's must be there, the delivered one not.
    const Currency residuo = QuantitaRichiesta(recs, dett, u"PreVenLiv.Qta").valuta() -
                             recs.LeggiCampo(dett, u"PreVenLiv.QtaEvasa").valuta();
    // An automatic run always gives the level a level row.
    if (!manuale) {
        q.evadere = q.entroResiduo = residuo;
        return q;
    }
    const Variant daEva = QuantitaRichiesta(recs, dett, u"PreVenEvaDett.QtaDaEva");
    q.evadere = daEva.valuta();
    q.entroResiduo = UtilDbase::MinMax({Variant(residuo), daEva}).valuta();
    // A level closed "a saldo" with nothing delivered gets no level row.
    q.crea = !(Uguale(recs.LeggiCampo(dett, u"PreVenEvaDett.ASaldo").testo(), "S") &&
               ConfrontaValori(Variant(q.evadere), Variant(0), -8) == 0);
    return q;
}

// True while the current record of dett is a level record of quote row rigLiv: not at the end, the
// same RigLiv, a non-empty Livello1. It ends the level loops at the next row or at a row without
// levels.
bool RecordDiLivello(GestRecordset& recs, const QString& dett, int32_t rigLiv) {
    return !recs.Eof(dett) && recs.LeggiCampo(dett, u"PreVenLiv.RigLiv").intero() == rigLiv &&
           !recs.LeggiCampo(dett, u"PreVenLiv.Livello1").testo().isEmpty();
}

// From the row's last level record back onto it, when the loop ran past it.
void TornaAllUltimo(GestRecordset& recs, const QString& dett) {
    // The level loops stop one record past the row's last level, or at the end. Either way this
    // puts the cursor back on the last level, so the caller's own MuoviSucc reaches the next row
    // without skipping it.
    if (recs.Eof(dett)) {
        recs.MuoviUlt(dett);
    } else {
        recs.MuoviPrec(dett);
    }
}

}  // namespace

// Only reads: the position is saved first and restored at the end, though the scan stops at the
// first level whose quantities would create a level row. A current record that is not a level
// record gives false at once.
bool DettagliEvasione::LivelliConConsegna(scEvaPrev& e) {
    GestRecordset& recs = Recs(e);
    const int posizione = recs.Posizione(msKeyDett);
    const int32_t rigLiv = recs.LeggiCampo(msKeyDett, u"PreVenLiv.RigLiv").intero();
    bool consegna = false;
    while (!consegna && RecordDiLivello(recs, msKeyDett, rigLiv)) {
        consegna = CalcolaQuantitaLivello(recs, msKeyDett, e.obEvasManule).crea;
        recs.MuoviSucc(msKeyDett);
    }
    recs.MuoviA(msKeyDett, posizione);
    return consegna;
}

// Precondition: msKeyDett stands on the row's first level record, since the do-while handles it
// before any RecordDiLivello check. Each level adds its booked quantity to totEvaDet whether or
// not it gets a level row; only levels with a level row add to the target row's sums.
void DettagliEvasione::EvadeLivelliRiga(scEvaPrev& e, ValoriDett& v, bool pbRigaCreata) {
    const ContestoAzienda& az = Azienda(e);
    const PreventivoInCorso& s = Preventivo(e);
    GestRecordset& recs = Recs(e);
    Passo(e, QStringLiteral("Evasione dettagli: Creazione dettagli documento: Creazione livello"));
    const bool aperto = Uguale(s.msPrevAperto, "S");
    const bool ordine = Uguale(e.osDocEvaTipo, "O");
    const int32_t rigLivPre = recs.LeggiCampo(msKeyDett, u"PreVenLiv.RigLiv").intero();
    // A row that got no target row books with its own factor.
    const Currency fatCon =
        pbRigaCreata ? v.uFatCon : recs.LeggiCampo(msKeyDett, u"PreVenDett.FatCon").valuta();
    Currency totQta, totVal, totLire, totEuro, totEvaDet;

    do {
        const QuantitaLivello q = CalcolaQuantitaLivello(recs, msKeyDett, e.obEvasManule);
        const auto livello = [&](QStringView campo) {
            return recs.ValoreCampo(msKeyDett, QStringLiteral("PreVenLiv.") + campo.toString());
        };
        totEvaDet += q.entroResiduo;

        // Never under another quote row's target row.
        const bool creaLivello = pbRigaCreata && q.crea;
        // Zero values for a level without a level row, so an order's stock booking below carries
        // no value for it.
        Importi imp{Variant(Currency()), Variant(Currency()), Variant(Currency())};
        if (creaLivello) {
            // The value of the quantity the level row delivers, as for the row itself.
            imp =
                ImportiConsegna(e, v, q.evadere, livello(u"Qta").valuta(), livello(u"ValUnitario"),
                                livello(u"ValTotale"), livello(u"ValLire"), livello(u"ValEuro"),
                                livello(u"RigLiv").testo());
            totQta += q.evadere;
            totVal += imp.valTotale.valuta();
            totLire += imp.valLire.valuta();
            totEuro += imp.valEuro.valuta();
            recs.Aggiungi(msKeyDocLiv);
            recs.ScriviCampo(msKeyDocLiv, u"Anno", e.oiAnno);
            recs.ScriviCampo(msKeyDocLiv, u"NumRif", v.lNumRifDoc);
            // Every level row takes the target row's RigLiv, v.lRigLiv, which is how they hang
            // under it.
            recs.ScriviCampo(msKeyDocLiv, u"RigLiv", v.lRigLiv);
            recs.ScriviCampo(msKeyDocLiv, u"Livello1", livello(u"Livello1"));
            recs.ScriviCampo(msKeyDocLiv, u"Livello2", livello(u"Livello2"));
            recs.ScriviCampo(msKeyDocLiv, u"RigLivOrig", livello(u"RigLiv"));
            recs.ScriviCampo(msKeyDocLiv, u"UM", livello(u"UM"));
            recs.ScriviCampo(msKeyDocLiv, u"FatCon", livello(u"FatCon"));
            recs.ScriviCampo(msKeyDocLiv, u"Qta", q.evadere);
            recs.ScriviCampo(msKeyDocLiv, u"ValUnitario", livello(u"ValUnitario"));
            recs.ScriviCampo(msKeyDocLiv, u"ValTotale", imp.valTotale);
            recs.ScriviCampo(msKeyDocLiv, u"FlagStato", 0);
            recs.ScriviCampo(msKeyDocLiv, u"ValLire", imp.valLire);
            recs.ScriviCampo(msKeyDocLiv, u"ValEuro", imp.valEuro);
            // QtaProv, the quantity counted against the quote, is written only when the target is
            // not an order.
            if (!ordine) {
                recs.ScriviCampo(msKeyDocLiv, u"QtaProv", q.entroResiduo);
            }
            recs.Aggiorna(msKeyDocLiv);
        }

        // An open quote books nothing on its levels, its row or its committed stock.
        if (!aperto) {
            const QString aSaldo = recs.LeggiCampo(msKeyDett, u"PreVenEvaDett.ASaldo").testo();
            msKeyRilLiv = recs.ApriRs(az.db, msKeyRilLiv, e.PrepSqlRilettPreDettLiv(msKeyDett),
                                      false, kRsModificabile);
            // The level re-read alone is the record that changes; RegistraConsegna leaves it in
            // edit, so the FlagStato mark goes into the same Aggiorna. evasaPrec is its QtaEvasa
            // before this booking.
            const Currency evasaPrec =
                RegistraConsegna(recs, msKeyRilLiv, q.entroResiduo, Uguale(aSaldo, "S"));
            // "D" lasts only for this call: the update after the loop puts every level of the
            // quote row back to "0".
            recs.ScriviCampo(msKeyRilLiv, u"FlagStato", QStringLiteral("D"));
            recs.Aggiorna(msKeyRilLiv);

            if (ordine) {
                ArgProgImpegni a = ArgImpegnoRiga(e, msKeyDett, true);
                // The values belong to the quantity the level row delivers.
                a.pvQtaRiga = (creaLivello ? q.evadere : q.entroResiduo) * fatCon;
                // Quantities go to the stock multiplied by the factor: with entroResiduo 3 and
                // fatCon 2, pvQta is 6. pvQtaEvasa is read from the selection record,
                // pvQtaEvasaPrec from the re-read one.
                a.pvQtaEvasa = livello(u"QtaEvasa").valuta() * fatCon;
                a.pvQtaEvasaPrec = evasaPrec * fatCon;
                a.pvQta = q.entroResiduo * fatCon;
                a.pvValEuro = imp.valEuro;
                a.pvValLire = imp.valLire;
                AggProgImpegni(az, a);
            }
        }
        recs.MuoviSucc(msKeyDett);
    } while (RecordDiLivello(recs, msKeyDett, rigLivPre));
    TornaAllUltimo(recs, msKeyDett);

    // Runs after every level is booked, so in a manual run the query of open levels sees the
    // states just written; the row's QtaEvasa grows by totEvaDet.
    if (!aperto) {
        ControllaDettaglioEvaso(e, msKeyRilDett, msKeyDett, totEvaDet);
    }
    // Overwrites the quantity and values CreaRigaDett wrote with the level sums; the target row
    // must still be the current record of msKeyDocDett.
    if (pbRigaCreata) {
        // The row carries what its level rows carry.
        recs.Modifica(msKeyDocDett);
        recs.ScriviCampo(msKeyDocDett, u"Qta", totQta);
        recs.ScriviCampo(msKeyDocDett, u"ValTotale", totVal);
        recs.ScriviCampo(msKeyDocDett, u"ValLire", totLire);
        recs.ScriviCampo(msKeyDocDett, u"ValEuro", totEuro);
        recs.Aggiorna(msKeyDocDett);
    }
    // Keyed by rigLivPre, read before the loop, and by the year and number of the current record,
    // which after TornaAllUltimo is still a level of the same quote row.
    az.db.EseguiSql(QStringLiteral("update PreVenLiv Set FlagStato = ") +
                    UtilDbase::FormattaSql(QStringLiteral("0")) + QStringLiteral(" WHERE Anno=") +
                    UtilDbase::FormattaSql(recs.LeggiCampo(msKeyDett, u"PreVenDett.Anno")) +
                    QStringLiteral(" AND NumRif=") +
                    UtilDbase::FormattaSql(recs.LeggiCampo(msKeyDett, u"PreVenDett.NumRif")) +
                    QStringLiteral(" AND RigLiv=") + UtilDbase::FormattaSql(Variant(rigLivPre)));
    // The quote row alone gets FlagStato "0" too, after ControllaDettaglioEvaso has stored its
    // quantity and state.
    recs.Modifica(msKeyRilDett);
    recs.ScriviCampo(msKeyRilDett, u"FlagStato", QStringLiteral("0"));
    recs.Aggiorna(msKeyRilDett);
}

// Warehouse and the prices-with-VAT flag come from the quote header record s.msKeyPre, the rest
// from the current record of psDett. Every quantity and value is left for the caller to set.
ArgProgImpegni DettagliEvasione::ArgImpegnoRiga(scEvaPrev& e, const QString& psDett,
                                                bool pbLivello) {
    const PreventivoInCorso& s = Preventivo(e);
    GestRecordset& recs = Recs(e);
    ArgProgImpegni a;
    a.piAnno = recs.LeggiCampo(psDett, u"PreVenDett.Anno").intero16();
    a.psMagazzino = recs.LeggiCampo(s.msKeyPre, u"PreVenTest.MagazzProv").testo();
    a.psArticolo = recs.LeggiCampo(psDett, u"PreVenDett.Articolo").testo();
    // Without pbLivello the level codes stay default, so the booking is for the article as a
    // whole.
    if (pbLivello) {
        a.psLivello1 = recs.LeggiCampo(psDett, u"PreVenLiv.Livello1").testo();
        a.psLivello2 = recs.LeggiCampo(psDett, u"PreVenLiv.Livello2").testo();
    }
    a.psASaldo = recs.LeggiCampo(psDett, u"PreVenEvaDett.ASaldo").testo();
    a.psTipoIva = recs.LeggiCampo(psDett, u"TabIva.TipoIva").testo();
    a.pvAliquota = recs.LeggiCampo(psDett, u"TabIva.Aliquota");
    a.psPrezziIvati = recs.LeggiCampo(s.msKeyPre, u"PreVenTest.PrezziIvati").testo();
    a.psArtMag = recs.LeggiCampo(psDett, u"Articoli.ArtMag").testo();
    a.psCarScar = s.msCarScarPre;
    return a;
}

void DettagliEvasione::ControllaDettaglioEvaso(scEvaPrev& e, const QString& psRPreDetAgg,
                                               const QString& psRPreDet, Currency puTotQtaEvaDet) {
    const PreventivoInCorso& s = Preventivo(e);
    GestRecordset& recs = Recs(e);
    if (Uguale(s.msPrevAperto, "S")) {
        return;
    }
    // An automatic run closes every row it books; a manual one only a row none of whose
    // levels is still open.
    bool evaso = true;
    // The query reads the database, so levels stored earlier in the same transaction count; a row
    // without levels finds none and is closed.
    if (e.obEvasManule) {
        const QString sql = QStringLiteral("SELECT * From PreVenLiv WHERE PreVenLiv.Anno=") +
                            Lett(recs.LeggiCampo(psRPreDet, u"PreVenDett.Anno"), kTipoIntero) +
                            QStringLiteral(" AND PreVenLiv.NumRif=") +
                            Lett(recs.LeggiCampo(psRPreDet, u"PreVenDett.NumRif"), kTipoLungo) +
                            QStringLiteral(" AND PreVenLiv.RigLiv=") +
                            Lett(recs.LeggiCampo(psRPreDet, u"PreVenDett.RigLiv"), kTipoLungo) +
                            QStringLiteral(" AND (PreVenLiv.StatoRiga<>") +
                            Lett(QStringLiteral("E"), kTipoTesto) +
                            QStringLiteral(" OR PreVenLiv.StatoRiga Is Null)");
        msKeyCtrLiv = recs.ApriRs(Azienda(e).db, msKeyCtrLiv, sql, false, kRsSoloLettura);
        evaso = recs.NessunRecord(msKeyCtrLiv);
        recs.ChiudiRs(msKeyCtrLiv);
    }
    recs.Modifica(psRPreDetAgg);
    // psRPreDetAgg must hold the quote row alone: QtaEvasa 4 plus a delivery of 6 stores 10. A
    // delivery of zero, as in the close-only run, changes only the state.
    recs.ScriviCampo(psRPreDetAgg, u"QtaEvasa",
                     recs.LeggiCampo(psRPreDetAgg, u"QtaEvasa").valuta() + puTotQtaEvaDet);
    recs.ScriviCampo(psRPreDetAgg, u"StatoRiga", evaso ? QStringLiteral("E") : QStringLiteral("P"));
    recs.Aggiorna(psRPreDetAgg);
}

// Nothing is delivered here: each row or level of the selection is closed through its own re-read
// record, and ControllaDettaglioEvaso adds zero to the row.
void DettagliEvasione::EvadeDettSoloASaldo(scEvaPrev& e, bool& pbEsci) {
    const PreventivoInCorso& s = Preventivo(e);
    GestRecordset& recs = Recs(e);
    const ContestoAzienda& az = Azienda(e);
    // An open quote is left untouched and no recordset is opened.
    if (Uguale(s.msPrevAperto, "S")) {
        return;
    }
    Passo(e, QStringLiteral("Evasione dettagli solo a saldo"));
    // The selection's rows, opened for change; the loop below also stops once pbEsci is set.
    const QString sql = e.PrepSqlDett(SqlDett::Righe, false);
    Passo(e, QStringLiteral("Evasione dettagli: preparazione dei recordset della fattura"));
    msKeyDettSaldo = recs.ApriRs(az.db, msKeyDettSaldo, sql, false, kRsModificabile);
    const bool ordine = Uguale(e.osDocEvaTipo, "O");
    // Closes a row or level: its state only, its delivered quantity as it is; an order's
    // committed stock gets a booking of nothing, which creates the year's progressive row
    // when missing and adds no quantity and no value.
    const auto chiudi = [&](const QString& chiave, const QString& sqlRiga, bool livello) {
        // tab picks the table prefix of the selection's fields; rilettura picks the member key, so
        // a row's re-read stays in msKeyRilDettSaldo for ControllaDettaglioEvaso.
        const QString tab = livello ? QStringLiteral("PreVenLiv.") : QStringLiteral("PreVenDett.");
        QString& rilettura = livello ? msKeyRilLivSaldo : msKeyRilDettSaldo;
        rilettura = recs.ApriRs(az.db, rilettura, sqlRiga, false, kRsModificabile);
        // Read before the state changes, for pvQtaEvasaPrec.
        const double evasaPrec = recs.LeggiCampo(rilettura, u"QtaEvasa").numero();
        recs.Modifica(rilettura);
        recs.ScriviCampo(rilettura, u"StatoRiga", QStringLiteral("E"));
        recs.Aggiorna(rilettura);
        if (ordine) {
            ArgProgImpegni a = ArgImpegnoRiga(e, chiave, livello);
            // The booking takes the stored quantities and values of the selection record as they
            // are, with pvQta 0.
            a.pvQtaRiga = recs.LeggiCampo(chiave, tab + QStringLiteral("Qta"));
            a.pvQtaEvasa = recs.LeggiCampo(chiave, tab + QStringLiteral("QtaEvasa"));
            a.pvQtaEvasaPrec = evasaPrec;
            a.pvQta = 0.0;
            a.pvValEuro = recs.LeggiCampo(chiave, tab + QStringLiteral("ValEuro"));
            a.pvValLire = recs.LeggiCampo(chiave, tab + QStringLiteral("ValLire"));
            AggProgImpegni(az, a);
        }
    };

    if (!recs.NessunRecord(msKeyDettSaldo)) {
        while (!pbEsci && !recs.Eof(msKeyDettSaldo)) {
            Passo(e, QStringLiteral("Evasione dettagli: Evasione dei dettagli Solo a Saldo"));
            // Levels count only when the company manages them and the record carries a Livello1;
            // otherwise the row is closed as a whole.
            const bool livelli =
                Uguale(s.msGesTaglie, "S") &&
                !recs.LeggiCampo(msKeyDettSaldo, u"PreVenLiv.Livello1").testo().isEmpty();
            if (livelli) {
                const int32_t rigLiv =
                    recs.LeggiCampo(msKeyDettSaldo, u"PreVenLiv.RigLiv").intero();
                // Closes each level of the row, then steps back onto the last one so the MuoviSucc
                // at the end of the outer loop reaches the next row.
                do {
                    chiudi(msKeyDettSaldo, e.PrepSqlRilettPreDettLiv(msKeyDettSaldo), true);
                    recs.MuoviSucc(msKeyDettSaldo);
                } while (RecordDiLivello(recs, msKeyDettSaldo, rigLiv));
                TornaAllUltimo(recs, msKeyDettSaldo);
            }
            if (livelli) {
                // The row's own state; its levels booked their stock.
                msKeyRilDettSaldo =
                    recs.ApriRs(az.db, msKeyRilDettSaldo, e.PrepSqlRilettPreDett(msKeyDettSaldo),
                                false, kRsModificabile);
                recs.Modifica(msKeyRilDettSaldo);
                recs.ScriviCampo(msKeyRilDettSaldo, u"StatoRiga", QStringLiteral("E"));
                recs.Aggiorna(msKeyRilDettSaldo);
            } else {
                chiudi(msKeyDettSaldo, e.PrepSqlRilettPreDett(msKeyDettSaldo), false);
            }
            // msKeyRilDettSaldo holds this row's re-read in both branches, opened just above or
            // inside chiudi.
            ControllaDettaglioEvaso(e, msKeyRilDettSaldo, msKeyDettSaldo, Currency());
            recs.MuoviSucc(msKeyDettSaldo);
        }
    }
    // Each close is tried on its own: a failure on one is ignored, so the others still get closed.
    for (const QString* chiave : {&msKeyDettSaldo, &msKeyRilLivSaldo, &msKeyRilDettSaldo}) {
        try {
            recs.ChiudiRs(*chiave);
        } catch (...) {
        }
    }
}
