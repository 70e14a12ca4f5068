// Retail receipts: the quote's rows and levels staged, the movement posted, the quote closed.
#include "details/Corrispettivi.h"

#include "company/BloccoRecord.h"
#include "company/CalcoliIva.h"
#include "company/ContestoAzienda.h"
#include "company/ConversioneValute.h"
#include "company/Sconti.h"
#include "details/DettagliEvasione.h"
#include "frame/ConfrontaValori.h"
#include "frame/Transazioni.h"
#include "run/scEvaPrev.h"
#include "stock/AggiornaMovimento.h"
#include "stock/ValoriRiga.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/CodiciTipo.h"
#include "suite/values/ConfrontaTesti.h"
#include "suite/values/Currency.h"
#include "suite/values/Errore.h"
#include "suite/values/ErroreCorrente.h"

namespace {

const QString kPassoRiga =
    QStringLiteral("Evasione dettagli: Evasione dei dettagli a Corrispettivo");
const QString kPassoLivello =
    QStringLiteral("Evasione dettagli: Creazione dettagli fattura: Creazione livello");

double Num(GestRecordset& recs, const QString& k, QStringView campo) {
    return UtilDbase::Valore(recs.LeggiCampo(k, campo));
}

double FattoreConv(double f) {
    return f <= 0 ? 1 : f;
}

struct ValoriConsegna {
    double totale = 0, lire = 0, euro = 0;
};

// The value of `qta` of the current quote row or level (`tabella` "PreVenDett" or "PreVenLiv")
// and its lire and euro twins, VAT as the quote has it: the whole row's or level's as the quote
// stores them, a part priced again from its unit price and the row's discount chain, at the
// quote's rate.
ValoriConsegna ValoriDellaConsegna(const ContestoAzienda& az, GestRecordset& recs, const QString& d,
                                   const QString& pre, const QString& tabella, double qtaIntera,
                                   double qta, int16_t numDec, int16_t numDecGest) {
    const auto campo = [&](const char* nome) -> QString {
        return tabella + u'.' + QLatin1String(nome);
    };
    ValoriConsegna v;
    if (ConfrontaValori(qtaIntera, qta, -8) == 0) {
        v.totale = Num(recs, d, campo("ValTotale"));
        v.lire = Num(recs, d, campo("ValLire"));
        v.euro = Num(recs, d, campo("ValEuro"));
        return v;
    }
    const double sconto =
        CalcScontoEquivalente(recs.LeggiCampo(d, u"PreVenDett.ScontoTot").testo(), nullptr, 0, 6);
    v.totale = CalcImportoRiga(recs.LeggiCampo(d, campo("ValUnitario")), qta, sconto,
                               az.gbArrUnitIntermedio, numDecGest);
    v.totale = UtilDbase::Arrotonda(v.totale, u"A", 1, -numDec);
    Variant vLire, vEuro, vMoneta;
    ConvertiValori(az, v.totale, recs.LeggiCampo(pre, u"PreVenTest.Cambio"),
                   recs.LeggiCampo(pre, u"Monete.Operatore").testo(),
                   recs.LeggiCampo(pre, u"Monete.Moneta"), vLire, vEuro, vMoneta, true, true,
                   false);
    v.lire = UtilDbase::Valore(vLire);
    v.euro = UtilDbase::Valore(vEuro);
    return v;
}

// "E" once the delivered quantity reaches the quantity, else "P"; "E" whenever the user
// closes the balance.
QString StatoEvaso(double qtaEvasa, double qta, const Variant& aSaldo) {
    if (Uguale(aSaldo.isVuotoONull() ? QString() : aSaldo.testo(), "S")) {
        return QStringLiteral("E");
    }
    return ConfrontaValori(qtaEvasa, qta, -8) >= 0 ? QStringLiteral("E") : QStringLiteral("P");
}

}  // namespace

void Corrispettivi::ControllaQuantitaCorrisp(scEvaPrev& e, bool& pbEsci, bool pbRipri) {
    const PreventivoInCorso& s = Preventivo(e);
    GestRecordset& recs = Recs(e);
    // This road writes as it goes, each row in a transaction of its own: a row found wanting
    // half-way would leave the rows before it staged and the quote half converted. The
    // selection does not depend on the run marks: the conversion step walks these very records
    // (left open for it), so the rows it converts are the rows checked.
    Passo(e, QStringLiteral("Evasione dettagli a corrispettivo"));
    try {
        msKeyDettCorr = recs.ApriRs(Azienda(e).db, msKeyDettCorr,
                                    e.PrepSqlDett(SqlDett::Righe, pbRipri), false, kRsModificabile);
        const bool livelli = Uguale(s.msGesTaglie, "S");
        for (; !recs.Eof(msKeyDettCorr); recs.MuoviSucc(msKeyDettCorr)) {
            ControllaQuantitaRecord(recs, msKeyDettCorr, e.obEvasManule, livelli);
        }
        recs.MuoviPrimo(msKeyDettCorr);
        return;
    } catch (...) {
        const ErroreCorrente errore = ErroreCorrente::Leggi();
        AggiungiErrore(e, errore.numero, errore.descrizione);
        pbEsci = true;
    }
    try {
        recs.ChiudiRs(msKeyDettCorr);
    } catch (...) {
    }
}

QString Corrispettivi::EvadeDettCorrisp(scEvaPrev& e, bool& pbEsci, bool pbRipri,
                                        const ControllaDettaglio& pControllaDettaglio) {
    mControllaDettaglio = pControllaDettaglio;
    const PreventivoInCorso& s = Preventivo(e);
    GestRecordset& recs = Recs(e);
    const BaseDati& db = Azienda(e).db;
    const bool livelli = Uguale(s.msGesTaglie, "S");
    bool testata = false;
    mlRigheMov = 0;
    try {
        // 1. The rows taken by this run, outside any transaction.
        db.EseguiSql(e.PrepSqlDett(SqlDett::SegnaRighe, pbRipri));
        if (livelli) {
            db.EseguiSql(e.PrepSqlDett(SqlDett::SegnaLivelli, pbRipri));
        }

        // 2. The movement header, locked.
        CreaTestMovMagCorr(e, pbEsci);
        if (pbEsci) {
            return msKeyLockMov;
        }
        testata = true;

        // 3-4. The rows, and the staging recordsets only ever added to. The check before the
        // purchase step left them open, standing on the first; read here when it did not run.
        // Whatever ends a quote closes them: this step's closing, a failed check, the run's end.
        Passo(e, QStringLiteral("Evasione dettagli a corrispettivo"));
        const bool controllate = recs.Aperto(msKeyDettCorr);
        const QString sql = controllate ? QString() : e.PrepSqlDett(SqlDett::Righe, pbRipri);
        Passo(e, QStringLiteral("Evasione dettagli: preparazione dei recordset"));
        if (!controllate) {
            msKeyDettCorr = recs.ApriRs(db, msKeyDettCorr, sql, false, kRsModificabile);
        }
        if (!recs.NessunRecord(msKeyDettCorr)) {
            msKeyMovDett = recs.ApriRs(
                db, msKeyMovDett, QStringLiteral("Select * from MovMagDettApp where Anno = -1"),
                false, kRsModificabile);
            if (livelli) {
                msKeyMovLiv = recs.ApriRs(
                    db, msKeyMovLiv, QStringLiteral("Select * from MovMagLivApp where Anno = -1"),
                    false, kRsModificabile);
            }
        }

        // 5-6. Row by row, each in a transaction of its own; then its levels.
        while (!recs.NessunRecord(msKeyDettCorr) && !recs.Eof(msKeyDettCorr) && !pbEsci) {
            msKeyRilDettCorr =
                recs.ApriRs(db, msKeyRilDettCorr, e.PrepSqlRilettPreDett(msKeyDettCorr), false,
                            kRsModificabile);
            Passo(e, kPassoRiga);
            const double qtaRiga = Num(recs, msKeyDettCorr, u"PreVenDett.Qta");
            const double residuo = qtaRiga - Num(recs, msKeyDettCorr, u"PreVenDett.QtaEvasa");
            const Variant qtaDaEva = recs.ValoreCampo(msKeyDettCorr, u"PreVenEvaDett.QtaDaEva");
            const double q = e.obEvasManule ? UtilDbase::Valore(qtaDaEva) : residuo;
            const double b = UtilDbase::Valore(UtilDbase::MinMax({residuo, qtaDaEva}));
            const bool conLivelli =
                livelli && !recs.LeggiCampo(msKeyDettCorr, u"PreVenLiv.Livello1").testo().isEmpty();
            const bool staged =
                Uguale(recs.LeggiCampo(msKeyDettCorr, u"PreVenDett.TipoRiga").testo(), "A") &&
                Uguale(recs.LeggiCampo(msKeyDettCorr, u"Articoli.ArtMag").testo(), "S");

            AmbitoTrans riga = db.IniziaTrans();
            if (staged) {
                StageRiga(e, q, qtaRiga);
            }
            SegnaRiga(e, b, conLivelli);
            ConfermaTransazione(riga);
            if (staged) {
                ++mlRigheMov;
            }

            if (conLivelli) {
                EvadeLivelli(e, staged);
            }
            recs.MuoviSucc(msKeyDettCorr);
        }

        // 7. Posting, or no movement at all.
        if (mlRigheMov == 0) {
            CancellaTestMovMag(e, recs, msKeyMovTes, msKeyLockMov);
        } else {
            PostaMovimento(e, pbEsci);
        }
    } catch (...) {
        // The open row or level transaction went with the exception.
        const ErroreCorrente errore = ErroreCorrente::Leggi();
        AggiungiErrore(e, errore.numero, errore.descrizione);
        pbEsci = true;
        // A header with nothing staged under it goes; staged rows keep theirs, locked.
        if (testata && mlRigheMov == 0) {
            CancellaTestMovMag(e, recs, msKeyMovTes, msKeyLockMov);
        }
    }

    // 8. Closing; a recordset that is not open is no error here.
    Passo(e, QStringLiteral("Evasione dettagli A CORRISPETTIVO: Chiusura recordset"));
    for (QString* chiave : {&msKeyDettCorr, &msKeyRilDettCorr, &msKeyRilLiv, &msKeyMovDett,
                            &msKeyMovLiv, &msKeyMovTes}) {
        try {
            recs.ChiudiRs(*chiave);
        } catch (...) {
        }
    }
    return msKeyLockMov;
}

void Corrispettivi::StageRiga(scEvaPrev& e, double q, double qtaRiga) {
    const PreventivoInCorso& s = Preventivo(e);
    GestRecordset& recs = Recs(e);
    const QString& d = msKeyDettCorr;
    const QString& m = msKeyMovDett;
    const double f = FattoreConv(Num(recs, d, u"PreVenDett.FatCon"));
    // Counted once its transaction has committed.
    recs.Aggiungi(m);
    recs.ScriviCampo(m, u"Anno", miAnnoMov);
    recs.ScriviCampo(m, u"NumReg", mlNumRegMov);
    recs.ScriviCampo(m, u"RigReg", mlRigheMov + 1);
    recs.ScriviCampo(m, u"RigLiv", recs.LeggiCampo(d, u"PreVenDett.RigLiv"));
    recs.ScriviCampo(m, u"RigDoc", recs.LeggiCampo(d, u"PreVenDett.RigDet").intero());
    recs.ScriviCampo(m, u"Articolo", recs.LeggiCampo(d, u"PreVenDett.Articolo"));
    recs.ScriviCampo(m, u"UM", recs.LeggiCampo(d, u"PreVenDett.UM"));
    recs.ScriviCampo(m, u"FatCon", f);
    recs.ScriviCampo(m, u"Qta", q);
    recs.ScriviCampo(m, u"QtaAggMag", q * f);

    msPrezziIvati = recs.LeggiCampo(s.msKeyPre, u"PreVenTest.PrezziIvati").testo();
    msTipoIva = recs.LeggiCampo(d, u"TabIva.TipoIva").testo();
    mdAliquota = Num(recs, d, u"TabIva.Aliquota");
    miNumDec = recs.LeggiCampo(s.msKeyPre, u"Monete.NumDec").intero16();
    miNumDecGest = recs.LeggiCampo(s.msKeyPre, u"Monete.NumDecGest").intero16();

    const ValoriConsegna v =
        ValoriDellaConsegna(Azienda(e), recs, d, s.msKeyPre, QStringLiteral("PreVenDett"), qtaRiga,
                            q, miNumDec, miNumDecGest);
    double unitario = 0, netto = 0, nettoLire = 0, nettoEuro = 0;
    ScorporaValoriRiga(Azienda(e), q, msTipoIva, mdAliquota, msPrezziIvati, miNumDec, miNumDecGest,
                       v.totale, v.lire, v.euro, unitario, netto, nettoLire, nettoEuro);
    recs.ScriviCampo(m, u"ValUnitario", unitario);
    recs.ScriviCampo(m, u"ValTotale", netto);
    recs.ScriviCampo(m, u"ValLire", nettoLire);
    recs.ScriviCampo(m, u"ValEuro", nettoEuro);
    recs.ScriviCampo(m, u"FlagStato", QStringLiteral("0"));
    recs.ScriviCampo(m, u"CopiaTaglia", 0);
    recs.ScriviCampo(m, u"TipoProv", QStringLiteral("P"));
    recs.ScriviCampo(m, u"AnnoRifProv", recs.LeggiCampo(d, u"PreVenDett.Anno"));
    recs.ScriviCampo(m, u"NumRifProv", recs.LeggiCampo(d, u"PreVenDett.NumRif"));
    recs.ScriviCampo(m, u"RigaRifProv", recs.LeggiCampo(d, u"PreVenDett.RigLiv"));
    recs.Aggiorna(m);
    // The level step rewrites this row with its levels' totals.
    recs.Riaggiorna(m);
}

void Corrispettivi::SegnaRiga(scEvaPrev& e, double b, bool conLivelli) {
    const PreventivoInCorso& s = Preventivo(e);
    GestRecordset& recs = Recs(e);
    const QString& r = msKeyRilDettCorr;
    const QString tipo = recs.LeggiCampo(msKeyDettCorr, u"PreVenDett.TipoRiga").testo();
    recs.Modifica(r);
    if (Uguale(s.msPrevAperto, "N") && (Uguale(tipo, "A") || Uguale(tipo, "M")) && !conLivelli) {
        const double evasa = Num(recs, r, u"PreVenDett.QtaEvasa") + b;
        recs.ScriviCampo(r, u"PreVenDett.QtaEvasa", evasa);
        recs.ScriviCampo(r, u"PreVenDett.StatoRiga",
                         StatoEvaso(evasa, Num(recs, r, u"PreVenDett.Qta"),
                                    recs.LeggiCampo(msKeyDettCorr, u"PreVenEvaDett.ASaldo")));
    }
    recs.ScriviCampo(r, u"PreVenDett.FlagStato",
                     conLivelli ? QStringLiteral("B") : QStringLiteral("0"));
    recs.Aggiorna(r);
}

void Corrispettivi::EvadeLivelli(scEvaPrev& e, bool staged) {
    const PreventivoInCorso& s = Preventivo(e);
    GestRecordset& recs = Recs(e);
    const ContestoAzienda& az = Azienda(e);
    const QString& d = msKeyDettCorr;
    const bool prenota = Uguale(s.msPrevAperto, "N");
    const bool ivati = Uguale(msPrezziIvati, "S") && (msTipoIva == u"0" || msTipoIva == u"1");
    const auto netto = [&](const Variant& v, int16_t decimali) {
        return ivati ? ScorporaIva(az, v, mdAliquota, decimali) : UtilDbase::Valore(v);
    };

    Passo(e, kPassoLivello);
    const int32_t rigLiv = recs.LeggiCampo(d, u"PreVenLiv.RigLiv").intero();
    double qtaTot = 0, totaleTot = 0, lireTot = 0, euroTot = 0, qtaAggMagTot = 0;
    Currency evasaTot;
    do {
        const double residuo = Num(recs, d, u"PreVenLiv.Qta") - Num(recs, d, u"PreVenLiv.QtaEvasa");
        const Variant qtaDaEva = recs.ValoreCampo(d, u"PreVenEvaDett.QtaDaEva");
        const double qtaLiv = e.obEvasManule ? UtilDbase::Valore(qtaDaEva) : residuo;
        const double qtaEva =
            e.obEvasManule ? UtilDbase::Valore(UtilDbase::MinMax({residuo, qtaDaEva})) : qtaLiv;
        const double f = FattoreConv(Num(recs, d, u"PreVenLiv.FatCon"));
        if (prenota) {
            msKeyRilLiv = recs.ApriRs(az.db, msKeyRilLiv, e.PrepSqlRilettPreDettLiv(d), false,
                                      kRsModificabile);
        }
        // The level's values follow what it stages, as a row's do.
        const ValoriConsegna v =
            ValoriDellaConsegna(az, recs, d, s.msKeyPre, QStringLiteral("PreVenLiv"),
                                Num(recs, d, u"PreVenLiv.Qta"), qtaLiv, miNumDec, miNumDecGest);
        const double totale = netto(v.totale, miNumDec);
        const double lire = netto(v.lire, az.giNumDecLire);
        const double euro = netto(v.euro, az.giNumDecEuro);

        AmbitoTrans livello = az.db.IniziaTrans();
        // A row that was not staged (no stock article) has no movement rows to carry.
        if (staged) {
            const QString& m = msKeyMovLiv;
            recs.Aggiungi(m);
            recs.ScriviCampo(m, u"Anno", miAnnoMov);
            recs.ScriviCampo(m, u"NumReg", mlNumRegMov);
            recs.ScriviCampo(m, u"RigLiv", rigLiv);
            recs.ScriviCampo(m, u"Livello1", recs.LeggiCampo(d, u"PreVenLiv.Livello1"));
            recs.ScriviCampo(m, u"Livello2", recs.LeggiCampo(d, u"PreVenLiv.Livello2"));
            recs.ScriviCampo(m, u"RigLivDoc", rigLiv);
            recs.ScriviCampo(m, u"UM", recs.LeggiCampo(d, u"PreVenLiv.UM"));
            recs.ScriviCampo(m, u"FatCon", f);
            recs.ScriviCampo(m, u"Qta", qtaLiv);
            // Goods leave as asked, as from a row without levels; the quote books no more
            // than was open.
            recs.ScriviCampo(m, u"QtaAggMag", qtaLiv * f);
            recs.ScriviCampo(m, u"ValUnitario",
                             netto(recs.LeggiCampo(d, u"PreVenLiv.ValUnitario"), miNumDecGest));
            recs.ScriviCampo(m, u"ValTotale", totale);
            recs.ScriviCampo(m, u"ValLire", lire);
            recs.ScriviCampo(m, u"ValEuro", euro);
            recs.ScriviCampo(m, u"FlagStato", QStringLiteral("0"));
            recs.Aggiorna(m);
        }
        if (prenota) {
            const QString& l = msKeyRilLiv;
            recs.Modifica(l);
            const double evasa = Num(recs, l, u"PreVenLiv.QtaEvasa") + qtaEva;
            recs.ScriviCampo(l, u"PreVenLiv.QtaEvasa", evasa);
            recs.ScriviCampo(l, u"PreVenLiv.StatoRiga",
                             StatoEvaso(evasa, Num(recs, l, u"PreVenLiv.Qta"),
                                        recs.LeggiCampo(d, u"PreVenEvaDett.ASaldo")));
            recs.ScriviCampo(l, u"PreVenLiv.FlagStato", QStringLiteral("D"));
            recs.Aggiorna(l);
        }
        ConfermaTransazione(livello);

        qtaTot += qtaLiv;
        totaleTot += totale;
        lireTot += lire;
        euroTot += euro;
        evasaTot += Currency::daDouble(qtaEva);
        qtaAggMagTot += qtaLiv * f;
        recs.MuoviSucc(d);
    } while (!recs.Eof(d) && recs.LeggiCampo(d, u"PreVenLiv.RigLiv").intero() == rigLiv);
    if (recs.Eof(d)) {
        recs.MuoviUlt(d);
    } else {
        recs.MuoviPrec(d);
    }

    // The quote row's booking: its delivered quantity is the sum of its levels'.
    if (prenota) {
        mControllaDettaglio(msKeyRilDettCorr, d, evasaTot);
    }
    if (staged) {
        const QString& m = msKeyMovDett;
        recs.Modifica(m);
        recs.ScriviCampo(m, u"Qta", qtaTot);
        recs.ScriviCampo(m, u"ValTotale", totaleTot);
        recs.ScriviCampo(m, u"ValLire", lireTot);
        recs.ScriviCampo(m, u"ValEuro", euroTot);
        recs.ScriviCampo(m, u"QtaAggMag", qtaAggMagTot);
        recs.Aggiorna(m);
    }
    az.db.EseguiSql(QStringLiteral("update PreVenLiv Set FlagStato = ") +
                    UtilDbase::FormattaSql(QStringLiteral("0"), kTipoTesto) +
                    QStringLiteral(" WHERE PreVenLiv.Anno=") +
                    UtilDbase::FormattaSql(recs.LeggiCampo(d, u"PreVenDett.Anno"), kTipoIntero) +
                    QStringLiteral(" AND PreVenLiv.NumRif=") +
                    UtilDbase::FormattaSql(recs.LeggiCampo(d, u"PreVenDett.NumRif"), kTipoLungo) +
                    QStringLiteral(" AND PreVenLiv.RigLiv=") +
                    UtilDbase::FormattaSql(rigLiv, kTipoLungo));
    recs.Modifica(msKeyRilDettCorr);
    recs.ScriviCampo(msKeyRilDettCorr, u"PreVenDett.FlagStato", QStringLiteral("0"));
    recs.Aggiorna(msKeyRilDettCorr);
}

void Corrispettivi::PostaMovimento(scEvaPrev& e, bool& pbEsci) {
    const PreventivoInCorso& s = Preventivo(e);
    GestRecordset& recs = Recs(e);
    const QString movimento = QStringLiteral("%1/%2").arg(miAnnoMov).arg(mlNumRegMov);

    // The posting state on the lock. A lock that is no longer ours (or cannot be written)
    // means someone else may be working on the movement: it is not posted.
    bool nuovo = false;
    QString utente, gestione = QStringLiteral("M"), varie, statoLetto;
    const int16_t blocco = BloccaRecord(Azienda(e), QStringLiteral("3"), QString(), 0, 0, nuovo,
                                        false, msKeyLockMov, QStringLiteral("Il movimento"), utente,
                                        gestione, varie, false, QString(), 0, 0, 0, statoLetto);
    if (blocco != BloccoPreso) {
        QString descrizione;
        const int numero = UltimoErroreBlocco(&descrizione);
        AggiungiErrore(e, numero != 0 ? numero : ErrDatiBloccati,
                       QStringLiteral("Il movimento %1 non è più bloccato da questa elaborazione: "
                                      "non aggiornato. %2")
                           .arg(movimento, descrizione)
                           .trimmed());
        pbEsci = true;
        return;
    }

    const EsitoAggMov esito =
        AggiornaMovimento(Azienda(e), miAnnoMov, mlNumRegMov, true, false, msKeyLockMov, false);
    if (!esito.Completo()) {
        // What was not posted stays staged, the movement keeps its lock for the recovery and
        // the quote stays open.
        AggiungiErrore(e, esito.errore != 0 ? esito.errore : ErrDatiBloccati,
                       QStringLiteral("Movimento %1 non aggiornato completamente: %2")
                           .arg(movimento, esito.messaggi.join(QStringLiteral("; "))));
        pbEsci = true;
        return;
    }

    // The quote's state.
    QString stato = QStringLiteral("E");
    if (e.obEvasManule) {
        msKeyRigheAperte = recs.ApriRs(
            Azienda(e).db, msKeyRigheAperte,
            QStringLiteral("Select PreVenDett.* from PreVenDett Where PreVenDett.Anno = ") +
                UtilDbase::FormattaSql(recs.LeggiCampo(s.msKeyPre, u"PreVenTest.Anno"),
                                       kTipoIntero) +
                QStringLiteral(" AND PreVenDett.NumRif = ") +
                UtilDbase::FormattaSql(recs.LeggiCampo(s.msKeyPre, u"PreVenTest.NumRif"),
                                       kTipoLungo) +
                QStringLiteral(" AND (PreVenDett.TipoRiga= ") +
                UtilDbase::FormattaSql(QStringLiteral("A"), kTipoTesto) +
                QStringLiteral(" OR PreVenDett.TipoRiga= ") +
                UtilDbase::FormattaSql(QStringLiteral("M"), kTipoTesto) +
                QStringLiteral(") AND (PreVenDett.StatoRiga<>") +
                UtilDbase::FormattaSql(QStringLiteral("E"), kTipoTesto) +
                QStringLiteral(" OR PreVenDett.StatoRiga is NULL)"),
            false, kRsSoloLettura);
        if (!recs.NessunRecord(msKeyRigheAperte)) {
            stato = QStringLiteral("P");
        }
        recs.ChiudiRs(msKeyRigheAperte);
    }
    recs.Modifica(s.msKeyPre);
    recs.ScriviCampo(s.msKeyPre, u"PreVenTest.Stato", stato);
    recs.Aggiorna(s.msKeyPre);
    SbloccaRecord(&msKeyLockMov, true);
}
