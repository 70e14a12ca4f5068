// The purchase-order creator: its driver, its log and the supplier-article lookup.
#include "purchases/scCreaAcq.h"
#include "run/RegistroErrori.h"

#include "company/ContestoAzienda.h"
#include "company/Livelli.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/values/CodiciTipo.h"
#include "suite/values/ConfrontaTesti.h"
#include "suite/values/Errore.h"
#include "suite/values/ErroreCorrente.h"

namespace {

// Drives the purchase orders of one quote. LanciaCreaz reads the company parameters and the
// purchase table, then walks the quote rows from SqlRighe, which come grouped by supplier. For
// each row it works out availability and minimum stock and decides whether to buy; if so, it looks
// up the supplier's article code, opens a new order whenever the supplier changes and writes the
// row. Every set lives in mgRs, created on first use by Rs and addressed by the key strings, and
// ChiudiTutto closes them all. Problems go to the log through MsgErrCreaAcq and set obEsci, which
// the loop checks after each step.
QString Testo(const QString& s) {
    return UtilDbase::FormattaSql(s, kTipoTesto);
}

}  // namespace

scCreaAcq::scCreaAcq() {
    obRipri = false;
}

scCreaAcq::~scCreaAcq() = default;

// Created on first use; ChiudiTutto returns at once when no set was ever opened.
GestRecordset& scCreaAcq::Rs() {
    if (!mgRs) {
        mgRs = std::make_unique<GestRecordset>();
    }
    return *mgRs;
}

// Reads from msKeyRsRighe, so the value follows that set's current record as MuoviSucc advances
// it.
Variant scCreaAcq::CampoRiga(QStringView psCampo) {
    return Rs().LeggiCampo(msKeyRsRighe, psCampo);
}

void scCreaAcq::LanciaCreaz() {
    if (oiCreAcq == 0) {
        return;
    }
    bool ordineAperto = false;
    try {
        msGruppoIvaAcq =
            Azienda().Host().LeggiParametro(QStringLiteral("CauCon.GruppoIvaAcq")).testo();
        msMastroIvaAcq =
            Azienda().Host().LeggiParametro(QStringLiteral("CauCon.MastroIvaAcq")).testo();
        msContoIvaAcq =
            Azienda().Host().LeggiParametro(QStringLiteral("CauCon.ContoIvaAcq")).testo();
        // The personal setting defaults to "1" when missing.
        mdDivPezziConf = UtilDbase::Valore(Azienda().LeggiPersonal(
            QStringLiteral("Articoli"), QStringLiteral("DivPezziConf"), QStringLiteral("1")));
        GestRecordset& rs = Rs();
        // Set before any order is searched: SqlRicercaTestata, CreaTestata, BloccaOrdine and
        // ChiudiAcquisto all read these names and the type.
        msTabTesta = QStringLiteral("OrdAcqTes");
        msTabDett = QStringLiteral("OrdAcqDett");
        msTabLiv = QStringLiteral("OrdAcqLiv");
        msTabSpese = QStringLiteral("OrdAcqSpese");
        msTipoGest = QStringLiteral("A");

        // Only read here: a snapshot serves as well as a changeable set.
        msKeyRsTabAcq = rs.ApriRs(
            Azienda().db, msKeyRsTabAcq,
            QStringLiteral(
                // The two price lists under names of their own: by their table's name the
                // fields of one would answer for the other.
                "SELECT TabAcq.*, Vettori.*, FattDocumenti.*,"
                " FattDocListini.Listino AS \"FattDocListini.Listino\","
                " FattDocListini.Moneta AS \"FattDocListini.Moneta\","
                " FattDocListini.Ivato AS \"FattDocListini.Ivato\","
                " TabAcqListini.Listino AS \"TabAcqListini.Listino\","
                " TabAcqListini.Moneta AS \"TabAcqListini.Moneta\","
                " TabAcqListini.Ivato AS \"TabAcqListini.Ivato\", MagCausali.*"
                " FROM TabAcq LEFT JOIN Vettori ON TabAcq.Vettore = Vettori.Vettore"
                " LEFT JOIN FattDocumenti ON TabAcq.AcqDocOrd = FattDocumenti.FattDocumento"
                " LEFT JOIN Listini FattDocListini"
                " ON FattDocumenti.Listino = FattDocListini.Listino"
                " LEFT JOIN Listini TabAcqListini ON TabAcq.ListAcq = TabAcqListini.Listino"
                " LEFT JOIN MagCausali ON MagCausali.MagCausale = FattDocumenti.MagCausale"),
            false, kRsSoloLettura);
        // No purchase-table row: one log line, the sets closed, and no order to roll back yet.
        if (rs.NessunRecord(msKeyRsTabAcq)) {
            MsgErrCreaAcq(0, QStringLiteral("Manca la tabella acquisti"));
            ChiudiTutto();
            return;
        }
        // Orders are numbered in the current store year and dated the company's working date.
        miAnnoAcq =
            UtilDbase::Intero(Azienda().Host().LeggiParametro(QStringLiteral("Mag.AnnoCorr")));
        mtDataAcq = Variant(Azienda().gtDataLavoro);
        msGesTaglie =
            Uguale(Azienda().Host().LeggiParametro(QStringLiteral("Mag.GesTaglie")).testo(),
                   QStringLiteral("S"))
                ? QStringLiteral("S")
                : QStringLiteral("N");
        msPasso = QStringLiteral("Lettura righe di preventivo");
        msKeyRsRighe = rs.ApriRs(Azienda().db, msKeyRsRighe, SqlRighe(), false, kRsModificabile);
        // A quote with no rows left to buy ends without a log line.
        if (rs.NessunRecord(msKeyRsRighe)) {
            ChiudiTutto();
            return;
        }
        QString gruppo, mastro, conto;
        int32_t righe = 0;
        // A change of gruppo, mastro or conto closes the previous order and finds or creates the
        // next, while the empty starting values close nothing. For example, rows of suppliers A, A
        // and B give A's order, closed when B's row arrives, and B's order, closed after the loop.
        while (!rs.Eof(msKeyRsRighe) && !obEsci) {
            double disponibile = 0;
            double minimo = 0;
            CalcDisponibile(disponibile);
            if (obEsci) {
                break;
            }
            LeggiScortaMinima(minimo);
            if (obEsci) {
                break;
            }
            if (DaAcquistare(disponibile, minimo)) {
                LeggiArticoloFor();
                if (obEsci) {
                    break;
                }
                const QString g = CampoRiga(u"PianoConti.Gruppo").testo();
                const QString m = CampoRiga(u"PianoConti.Mastro").testo();
                const QString c = CampoRiga(u"PianoConti.Conto").testo();
                if (!Uguale(g, gruppo) || !Uguale(m, mastro) || !Uguale(c, conto)) {
                    if (!(gruppo.isEmpty() && mastro.isEmpty() && conto.isEmpty()) &&
                        ordineAperto) {
                        ChiudiAcquisto();
                        ordineAperto = false;
                        if (obEsci) {
                            break;
                        }
                    }
                    gruppo = g;
                    mastro = m;
                    conto = c;
                    CercaCreaTestAcq();
                    if (obEsci) {
                        break;
                    }
                }
                ordineAperto = true;
                CreaDettAcq(disponibile, minimo, righe);
                if (obEsci) {
                    break;
                }
            }
            // The per-row sets close before the next record whether the row was bought or not; the
            // minimum-stock set is closed only in mode 2.
            rs.ChiudiRs(msKeyRsDispon);
            rs.ChiudiRs(msKeyRsArtFor);
            if (oiCreAcq == 2) {
                rs.ChiudiRs(msKeyRsScorte);
            }
            rs.MuoviSucc(msKeyRsRighe);
        }
        if (ordineAperto && !obEsci) {
            ChiudiAcquisto();
        }
    } catch (...) {
        // Any exception is logged and sets obEsci; the order left open is rolled back just below.
        const ErroreCorrente errore = ErroreCorrente::Leggi();
        MsgErrCreaAcq(errore.numero, errore.descrizione);
        obEsci = true;
    }
    // An order left open by a failure goes back whole, its lock with it: no empty header, no
    // lock row left behind.
    AnnullaOrdine();
    ChiudiTutto();
}

QString scCreaAcq::SegnoAcquistata() const {
    return obCorrisp ? QStringLiteral("A") : QStringLiteral("0");
}

// Selects the rows of quote oiAnnoPrev/olNumRifPrev with FlagStato "N". The inner joins to the
// article and to its supplier's account leave out any row whose article or account is missing. The
// list, payment, quote-header and VAT joins are left joins, so their fields may be Null.
QString scCreaAcq::SqlRighe() const {
    QString sql =
        QStringLiteral("SELECT PreVenDett.*, PreVenTest.MagazzProv, PreVenTest.FattDocumento,");
    // Level rows only where sizes and colours are managed, as the run converts them: else a
    // row that still has level rows would come once per level, each bought for the whole row
    // (and never in a manual run, whose work rows then carry no levels).
    const bool livelli = msGesTaglie == u"S";
    if (livelli) {
        sql += QStringLiteral(" PreVenLiv.*,");
    }
    sql += QStringLiteral(
        " Listini.*, Pagamenti.Sconto, Articoli.ScortaMinima, Articoli.PezziPerConf,"
        " Articoli.ArtMag, Articoli.FlagLivLis, Articoli.ArtUM, Articoli.ArtUMVen,"
        " Articoli.FatConVen, Articoli.ArtUMAcq, Articoli.FatConAcq, Articoli.GruppoMerAcq,"
        " Articoli.MastroMerAcq, Articoli.ContoMerAcq, PianoConti.Gruppo, PianoConti.Mastro,"
        " PianoConti.Conto, PianoConti.Listino, PianoConti.Pagamento, PianoConti.Iva,"
        " PianoConti.Banca, PianoConti.IvaSosp, PianoConti.Sconto, PianoConti.Resa,"
        " PianoConti.Vettore, TabIva.TipoIva, TabIva.Aliquota");
    // In a manual run each row also carries the quantity the current user chose to deliver, taken
    // from PreVenEvaDett for that user only.
    if (obEvasManule) {
        sql += QStringLiteral(", PreVenEvaDett.QtaDaEva");
    }
    sql += QStringLiteral(" FROM PreVenDett");
    if (livelli) {
        sql += QStringLiteral(
            " LEFT JOIN PreVenLiv ON PreVenDett.Anno = PreVenLiv.Anno"
            " AND PreVenDett.NumRif = PreVenLiv.NumRif AND PreVenDett.RigLiv = PreVenLiv.RigLiv");
    }
    sql += QStringLiteral(
        " INNER JOIN Articoli ON Articoli.Articolo = PreVenDett.Articolo"
        " INNER JOIN PianoConti ON Articoli.GruppoForAb = PianoConti.Gruppo"
        " AND Articoli.MastroForAb = PianoConti.Mastro AND Articoli.ContoForAb = PianoConti.Conto"
        " LEFT JOIN Listini ON Listini.Listino = PianoConti.Listino"
        " LEFT JOIN Pagamenti ON Pagamenti.Pagamento = PianoConti.Pagamento"
        " LEFT JOIN PreVenTest ON PreVenDett.Anno = PreVenTest.Anno"
        " AND PreVenDett.NumRif = PreVenTest.NumRif"
        " LEFT JOIN TabIva ON TabIva.Iva = PreVenDett.Iva");
    if (obEvasManule) {
        sql += QStringLiteral(
                   " LEFT JOIN PreVenEvaDett ON PreVenEvaDett.Anno = PreVenDett.Anno"
                   " AND PreVenEvaDett.NumRif = PreVenDett.NumRif"
                   " AND PreVenEvaDett.RigDet = PreVenDett.RigDet"
                   " AND PreVenEvaDett.Utente = ") +
               Testo(Azienda().Host().Utente());
    }
    sql += QStringLiteral(" WHERE PreVenDett.Anno = ") +
           UtilDbase::FormattaSql(oiAnnoPrev, kTipoIntero) +
           QStringLiteral(" AND PreVenDett.NumRif = ") +
           UtilDbase::FormattaSql(olNumRifPrev, kTipoLungo) +
           QStringLiteral(" AND PreVenDett.FlagStato = ") + Testo(QStringLiteral("N"));
    // With levels too, the chosen quantity must belong to the same level pair, unless the row has
    // no level row.
    if (obEvasManule && livelli) {
        sql += QStringLiteral(
            " AND (PreVenEvaDett.Livello1 = PreVenLiv.Livello1 OR PreVenLiv.Livello1 IS NULL)"
            " AND (PreVenEvaDett.Livello2 = PreVenLiv.Livello2 OR PreVenLiv.Livello2 IS NULL)");
    }
    // The levels of one row last: their order is free, a fixed one keeps runs repeatable.
    sql += QStringLiteral(
        " ORDER BY PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto, PreVenDett.RigDet");
    if (livelli) {
        sql += QStringLiteral(", PreVenLiv.Livello1, PreVenLiv.Livello2");
    }
    return sql;
}

// Closes the previous row's set first, then opens a read-only set with the supplier's code for
// this article, level pair and supplier. The set may hold no record. A failure is logged and sets
// obEsci.
void scCreaAcq::LeggiArticoloFor() {
    try {
        GestRecordset& rs = Rs();
        rs.ChiudiRs(msKeyRsArtFor);
        // The quote rows carry no levels of their own: a level record's are its level row's.
        // ArticoliFor keeps the placeholder for a missing level, so a row without levels is
        // looked up by it (an empty level would never find the supplier's code).
        QString livello1 = CampoRiga(u"PreVenLiv.Livello1").testo();
        QString livello2 = CampoRiga(u"PreVenLiv.Livello2").testo();
        msKeyRsArtFor = rs.ApriRs(
            Azienda().db, msKeyRsArtFor,
            QStringLiteral("Select ArticoliFor.ArticoloFor from ArticoliFor WHERE Articolo = ") +
                Testo(CampoRiga(u"Articoli.Articolo").testo()) +
                QStringLiteral(" And Livello1 = ") + Testo(NormLivello(livello1)) +
                QStringLiteral(" And Livello2 = ") + Testo(NormLivello(livello2)) +
                QStringLiteral(" And ArticoliFor.GruppoFor  = ") +
                Testo(CampoRiga(u"PianoConti.Gruppo").testo()) +
                QStringLiteral(" And ArticoliFor.MastroFor = ") +
                Testo(CampoRiga(u"PianoConti.Mastro").testo()) +
                QStringLiteral(" And ArticoliFor.ContoFor = ") +
                Testo(CampoRiga(u"PianoConti.Conto").testo()),
            false, kRsSoloLettura);
    } catch (...) {
        const ErroreCorrente errore = ErroreCorrente::Leggi();
        MsgErrCreaAcq(errore.numero, errore.descrizione);
        obEsci = true;
    }
}

// Each line names the current step, so the steps set msPasso before anything that can fail.
void scCreaAcq::MsgErrCreaAcq(int32_t plNumErr, const QString& psTesto) {
    AggiungiRigaRegistro(osErrori, oiNumErrori,
                         RigaErrore(plNumErr, psTesto, msPasso + QStringLiteral(" di CreaAcq")));
}

// Each set is closed in a try of its own, so one failure does not stop the rest from closing.
void scCreaAcq::ChiudiTutto() {
    if (!mgRs) {
        return;
    }
    for (QString* k : {&msKeyRsRighe, &msKeyRsDispon, &msKeyRsScorte, &msKeyRsArtFor, &msKeyRsTesta,
                       &msKeyRsTabAcq}) {
        try {
            mgRs->ChiudiRs(*k);
        } catch (...) {
        }
    }
}
