#pragma once
// A company database for the purchase-order creator: purchase settings, three habitual
// suppliers (20 01 000007, 000008, 000009), articles ART1..ART3 (one per supplier, without
// levels), ARTL (levels, supplier 000007) and ARTX (no supplier), and quote 2026/1 from
// warehouse 01. A fake host with the warehouse year 2026 and user "mario"; quantities with 3
// decimals, lire 0 and euro 2, the lira at 1936,27 per euro; the working date 15/05/2026.

#include "common/ContestoProva.h"
#include "common/DbProva.h"
#include "common/GlobaleProva.h"
#include "common/MenuClientFinto.h"
#include "common/TeskAiutoFinto.h"
#include "company/BloccoRecord.h"
#include "frame/StatoFrame.h"
#include "purchases/scCreaAcq.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"

#include <QStringList>

class AmbienteAcquisti {
public:
    explicit AmbienteAcquisti(DbProva::Motore motore)
        : db(Opzioni(motore)), link(gMenuClient, &host) {
        host.utente = QStringLiteral("mario");
        host.parametri[QStringLiteral("Mag.AnnoCorr")] = QStringLiteral("2026");
        host.parametri[QStringLiteral("Mag.GesTaglie")] = QStringLiteral("N");
        host.parametri[QStringLiteral("Mag.GesArtFor")] = QStringLiteral("S");
        ctx.az.db = db.Base();
        ctx.az.host = &host;
        ctx.az.gtDataLavoro = Data::daGma(2026, 5, 15);
        ctx.az.giNumDecQta = 3;
        ctx.az.giNumDecLire = 0;
        ctx.az.giNumDecEuro = 2;
        ctx.az.gsCodLira = QStringLiteral("L.");
        ctx.az.gsCodEuro = QStringLiteral("Euro");
        ctx.az.gsCambioLiraEuro = QStringLiteral("1936,27");
        ctx.az.gsOperCambio = QStringLiteral("/");
        db.Inserisci(QStringLiteral("TabAcq"), QStringLiteral(R"(
            Codice | AcqDocOrd | ListAcq
            1      | OFA       | ACQ)"));
        db.Inserisci(QStringLiteral("PianoConti"), QStringLiteral(R"(
            Gruppo | Mastro | Conto  | Descrizione
            20     | 01     | 000007 | Fornitore A
            20     | 01     | 000008 | Fornitore B
            20     | 01     | 000009 | Fornitore C)"));
        db.Inserisci(QStringLiteral("Articoli"), QStringLiteral(R"(
            Articolo | ArtMag | ScortaMinima | GruppoForAb | MastroForAb | ContoForAb
            ART1     | S      | 0            | 20          | 01          | 000007
            ART2     | S      | 0            | 20          | 01          | 000008
            ART3     | S      | 0            | 20          | 01          | 000009
            ARTL     | S      | 0            | 20          | 01          | 000007
            ARTX     | S      | 0            |             |             |)"));
        db.Inserisci(QStringLiteral("PreVenTest"), QStringLiteral(R"(
            Anno | NumRif | MagazzProv | FattDocumento
            2026 | 1      | 01         | PRV)"));
    }
    AmbienteAcquisti(const AmbienteAcquisti&) = delete;
    AmbienteAcquisti& operator=(const AmbienteAcquisti&) = delete;

    // A quote row of quote 2026/1 (RigDet = RigLiv), marked for purchase unless told.
    void Riga(int rigLiv, const QString& articolo, const Variant& qta, const Variant& evasa = 0,
              const Variant& fatCon = 1, const QString& flag = QStringLiteral("N")) {
        db.Esegui(QStringLiteral("insert into PreVenDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, "
                                 "Articolo, Qta, QtaEvasa, FatCon, FlagStato) values (2026, 1, %1, "
                                 "%1, 'A', %2, %3, %4, %5, %6)")
                      .arg(rigLiv)
                      .arg(Lett(articolo), Lett(qta), Lett(evasa), Lett(fatCon), Lett(flag)));
    }
    // A level row of a quote row.
    void Livello(int rigLiv, const QString& l1, const QString& l2, const Variant& qta,
                 const Variant& evasa = 0) {
        db.Esegui(QStringLiteral("insert into PreVenLiv (Anno, NumRif, RigLiv, Livello1, Livello2, "
                                 "Qta, QtaEvasa, FlagStato) values (2026, 1, %1, %2, %3, %4, %5, "
                                 "'N')")
                      .arg(rigLiv)
                      .arg(Lett(l1), Lett(l2), Lett(qta), Lett(evasa)));
    }
    // A stock progressive: opening, loaded, unloaded, ordered from suppliers, committed.
    void Prog(const QString& articolo, const Variant& iniziale, const Variant& carico = 0,
              const Variant& scarico = 0, const Variant& ordinato = 0, const Variant& impegnato = 0,
              const QString& l1 = QStringLiteral("~ç~"), const QString& l2 = QStringLiteral("~ç~"),
              int anno = 2026, const QString& magazzino = QStringLiteral("01")) {
        db.Esegui(QStringLiteral("insert into ArticoliProg (Anno, Magazzino, Articolo, Livello1, "
                                 "Livello2, QtaIniziale, QtaCarico, QtaSCarico, QtaOrdFor, "
                                 "QtaImpCli) values (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10)")
                      .arg(anno)
                      .arg(Lett(magazzino), Lett(articolo), Lett(l1), Lett(l2), Lett(iniziale),
                           Lett(carico), Lett(scarico), Lett(ordinato), Lett(impegnato)));
    }

    // Every article in pieces, bought by the piece from the purchase list ACQ in euro (2
    // decimals, 3 for prices) at 10, 20 and 30 for ART1 to ART3; VAT 22.
    void AcquistiAPezzi() {
        db.Esegui(
            QStringLiteral("update Articoli set ArtUM = 'PZ', ArtUMVen = 'PZ', "
                           "FatConVen = 1, ArtUMAcq = 'PZ', FatConAcq = 1, "
                           "PezziPerConf = 0"));
        db.Inserisci(QStringLiteral("Listini"), QStringLiteral(R"(
            Listino | Moneta | Ivato
            ACQ     | Euro   | N)"));
        db.Inserisci(QStringLiteral("Monete"), QStringLiteral(R"(
            Moneta | NumDec | NumDecGest | Operatore | Cee
            Euro   | 2      | 3          | /         | S)"));
        db.Inserisci(QStringLiteral("TabIva"), QStringLiteral(R"(
            Iva | Aliquota | TipoIva
            22  | 22       | 0)"));
        db.Inserisci(QStringLiteral("ArtListini"), QStringLiteral(R"(
            Articolo | Listino | Livello1 | Livello2 | DataInizio | DataFine   | Prezzo | PrezzoLire | ScoSomSost
            ART1     | ACQ     | ~ç~      | ~ç~      | 2026-01-01 | 9999-12-31 | 10     | 0          | L
            ART2     | ACQ     | ~ç~      | ~ç~      | 2026-01-01 | 9999-12-31 | 20     | 0          | L
            ART3     | ACQ     | ~ç~      | ~ç~      | 2026-01-01 | 9999-12-31 | 30     | 0          | L)"));
    }

    static QString Lett(const Variant& v) { return UtilDbase::FormattaSql(v); }

    DbProva db;
    MenuClientFinto host;
    AiutoProva aiuto;                // no exchange rates: a new order in euro keeps the rate 0
    GlobaleProva<MenuClient*> link;  // the frame's parameter reads go to the fake host
    // The locks the creators take, closed before the database goes.
    GlobaleProva<std::unique_ptr<GestRecordset>> rsLock{gRsLock, nullptr};
    ContestoProva ctx;  // the company the creators are handed

private:
    static DbProva::Opzioni Opzioni(DbProva::Motore motore) {
        DbProva::Opzioni o;
        o.tabelle = {QStringLiteral("TabAcq"),
                     QStringLiteral("Vettori"),
                     QStringLiteral("FattDocumenti"),
                     QStringLiteral("Listini"),
                     QStringLiteral("MagCausali"),
                     QStringLiteral("PreVenTest"),
                     QStringLiteral("PreVenDett"),
                     QStringLiteral("PreVenLiv"),
                     QStringLiteral("PreVenEvaDett"),
                     QStringLiteral("Articoli"),
                     QStringLiteral("PianoConti"),
                     QStringLiteral("Pagamenti"),
                     QStringLiteral("TabIva"),
                     QStringLiteral("ArticoliProg"),
                     QStringLiteral("ArtScorte"),
                     QStringLiteral("ArticoliFor"),
                     QStringLiteral("ArticoliCosti"),
                     QStringLiteral("ArtListini"),
                     QStringLiteral("ArtLisPromozioni"),
                     QStringLiteral("Monete"),
                     QStringLiteral("OrdAcqTes"),
                     QStringLiteral("OrdAcqDett"),
                     QStringLiteral("OrdAcqLiv"),
                     QStringLiteral("OrdAcqSpese"),
                     QStringLiteral("PagTipi"),
                     QStringLiteral("Stati"),
                     QStringLiteral("Spese"),
                     QStringLiteral("TaBolli"),
                     QStringLiteral("Cambi"),
                     QStringLiteral("NumeriRiservati"),
                     QStringLiteral("LockGest")};
        o.motore = motore;
        return o;
    }
};

// The creator with the order-writing steps recorded instead of done: "T:<account>" for an
// order found or created, "C" for an order closed, "D:<RigDet>[/<level 1>] disp <a> qta <q>"
// for a purchase row (its availability and quantity to buy, in stock units).
class CreaAcqProva : public scCreaAcq {
public:
    QStringList chiamate;
    using scCreaAcq::MsgErrCreaAcq;

protected:
    void CercaCreaTestAcq() override {
        chiamate << QStringLiteral("T:") + CampoRiga(u"PianoConti.Conto").testo();
    }
    void ChiudiAcquisto() override { chiamate << QStringLiteral("C"); }
    void CreaDettAcq(double pdDisponibile, double pdScortaMinima, int32_t& plRighe) override {
        (void)plRighe;
        QString riga = QStringLiteral("D:") + CampoRiga(u"PreVenDett.RigDet").testo();
        const QString livello = CampoRiga(u"PreVenLiv.Livello1").testo();
        if (!livello.isEmpty()) {
            riga += u'/' + livello;
        }
        chiamate << riga + QStringLiteral(" disp %1 qta %2")
                               .arg(pdDisponibile)
                               .arg(QtaDaAcquistare(pdDisponibile, pdScortaMinima));
    }
};
