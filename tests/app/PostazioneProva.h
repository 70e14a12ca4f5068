// A workstation of the whole-program tests: the demo company with six more quotes, and a run
// of a user with the program's own services.
#pragma once

#include "app/ServiziProgramma.h"
#include "common/ContestoProva.h"
#include "common/CorrispettiviProva.h"
#include "common/GlobaleProva.h"
#include "common/TeskAiutoFinto.h"
#include "company/ContestoAzienda.h"
#include "run/AmbienteRun.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

// The copies of the demo's first quote the two runs share: odd numbers of Rossi, even of
// Bianchi (so that each run also puts two quotes of a customer into one invoice), each with
// a chair row of as many pieces as its number and a table row, neither a gift.
inline void AggiungiPreventivi(DbProva& db) {
    QString testate =
        "Anno | NumRif | FattDocumento | NumDoc | DataDoc | DataRif | DataCons | Descrizione | "
        "Interno | GruppoCli | MastroCli | ContoCli | RagSocCli | Moneta | Cambio | Pagamento | "
        "Iva | RagOrd | MagazzProv\n";
    QString righe =
        "Anno | NumRif | RigLiv | RigDet | TipoRiga | Articolo | Descrizione | UM | FatCon | Qta "
        "| QtaEvasa | ValUnitario | ValTotale | Iva | Omaggio\n";
    for (int n = 11; n <= 16; ++n) {
        const bool rossi = n % 2 == 1;
        testate += QStringLiteral(
                       "2026 | %1 | PRE | %1 | 2026-03-02 | 2026-03-02 | 2026-04-15 | "
                       "Prev %1 | N | 01 | 01 | %2 | %3 | Euro | 1 | RB30 | 22 | S | "
                       "01\n")
                       .arg(n)
                       .arg(rossi ? "000001" : "000002",
                            rossi ? "Rossi Arredamenti srl" : "Bianchi & Figli snc");
        righe += QStringLiteral(
                     "2026 | %1 | 1 | 1 | A | SEDIA01 | Sedia prev %1 | NR | 1 | %1 | "
                     "0 | 45 | %2 | 22 | N\n"
                     "2026 | %1 | 2 | 2 | A | TAVOLO01 | Tavolo prev %1 | NR | 1 | 1 "
                     "| 0 | 380 | 380 | 22 | N\n")
                     .arg(n)
                     .arg(45 * n);
    }
    db.Inserisci("PreVenTest", testate);
    db.Inserisci("PreVenDett", righe);
}

// The boxes of a run: "in uso" answered "Esci" (the run steps back), the rest by default.
class BoxPostazione : public BoxRun {
public:
    BoxPostazione() {
        risposta = [](const ArgomentiMsgCom& a) {
            return a.psLabel.contains(QStringLiteral(" in uso da ")) ? 2 : a.PulsanteIniziale();
        };
    }
};

// The purchase set-up of the tests that buy: supplier 20 01 000901 sells both articles (20 a
// chair, 150 a table by the purchase list ACQ), into orders of type OFT for warehouse 01. It
// takes the place of the demo company's own settings and purchase prices.
inline void PreparaAcquisti(DbProva& db) {
    db.Esegui("delete from TabAcq");
    db.Esegui("delete from ArtListini where Listino = 'ACQ'");
    db.Inserisci("TabAcq", R"(
        Codice | AcqDocOrd | ListAcq | Oggetto
        1      | OFT       | ACQ     | Ordine da preventivo)");
    db.Inserisci("FattDocumenti", R"(
        FattDocumento | Descrizione        | Tipo | Segno | Interno | MagProposto
        OFT           | Ordine a fornitore | O    | +     | N       | 01)");
    db.Inserisci("PianoConti", R"(
        Gruppo | Mastro | Conto  | Descrizione    | TipoConto
        20     | 01     | 000901 | Legni del Nord | 4)");
    db.Inserisci("ArtListini", R"(
        Articolo | Listino | Livello1 | Livello2 | DataInizio | DataFine   | Prezzo | PrezzoLire | ScoSomSost
        SEDIA01  | ACQ     | ~ç~      | ~ç~      | 2026-01-01 | 9999-12-31 | 20     | 0          | L
        TAVOLO01 | ACQ     | ~ç~      | ~ç~      | 2026-01-01 | 9999-12-31 | 150    | 0          | L)");
    db.Esegui(
        "update Articoli set ArtUMVen = 'NR', FatConVen = 1, ArtUMAcq = 'NR', FatConAcq = 1, "
        "GruppoForAb = '20', MastroForAb = '01', ContoForAb = '000901' where Articolo in "
        "('SEDIA01', 'TAVOLO01')");
}

// A stale staging row holding the key of row 2 of the company's first retail movement,
// 2026/1: the movement of the first retail quote fails on that row.
inline void RigaStadiataVecchia(DbProva& db) {
    db.Inserisci("MovMagDettApp", R"(
        Anno | NumReg | RigLiv | Qta
        2026 | 1      | 2      | 99)");
}

// The host of a workstation's user: the demo's, with its VAT register and main warehouse.
inline void PreparaHostPostazione(MenuClientFinto& host, const QString& utente) {
    PreparaHost(host, utente);
    host.parametri.insert("Ditta.EleRegIvaVen", QStringLiteral("AM"));
    host.parametri.insert("Mag.MagPrincipale", QStringLiteral("01"));
    EsercizioProva(host);
}

// What a workstation's run makes of its quotes.
enum class Evasione {
    Fatture,        // invoices
    Corrispettivi,  // retail receipts: a posted unloading movement per quote
};

struct OpzioniCorsa {
    Evasione evasione = Evasione::Fatture;
    bool acquisti = false;  // purchase orders for the quotes' rows (PreparaAcquisti)
    std::function<void(ServiziEvasione&)> decora;  // wraps the program's services
    QString tipoDocEva;                            // the target type ("": invoices, FAT)
    // Runs the same engine makes after the first, each of its own quotes (from, to): as the
    // groups of a manual selection, or runs one after another from one parameter form.
    std::vector<std::pair<int, int>> poi;
};

// One workstation: the host of `utente`, the program's services, a run of quotes `da` to `a`
// on the primary connection. Gives the texts of the boxes the run showed.
inline QStringList CorsaPostazione(const QString& utente, int da, int a,
                                   const OpzioniCorsa& opzioni = {}) {
    MenuClientFinto host;
    PreparaHostPostazione(host, utente);
    // The tests' lookup component (the real one wants the program's start-up).
    AiutoProva aiuto;
    const bool corrispettivi = opzioni.evasione == Evasione::Corrispettivi;
    if (corrispettivi) {
        PreparaCorrispettivi(host, aiuto);
    }
    HostProgramma collegamento(&host);
    GlobaleProva<QString> keyPrg(gsKeyPrg, QString::fromLatin1(kKeyPrg));
    GlobaleProva<QString> keySec(gsKeySec, QString::fromLatin1(kKeySec));
    ContestoProva ctx;
    ctx.az.gtDataLavoro = kDataEvasioneProva;
    // The lock recordset the run opens, closed before the connection can go.
    GlobaleProva<std::unique_ptr<GestRecordset>> rsLock(gRsLock, nullptr);
    Installato<Riquadri, BoxPostazione> box{ImpostaRiquadri, std::make_unique<BoxPostazione>()};
    QStringList testi;
    {
        ServiziFinti finti;
        scEvaPrev e(ctx.az);
        PreparaMotore(e, finti);
        e.olNumRifDa = da;
        e.olNumRifA = a;
        if (corrispettivi) {
            e.obEvACorrisp = true;
            e.osTipoDocEva.clear();
        }
        if (opzioni.acquisti) {
            e.oiCreAcq = 1;
        }
        if (!opzioni.tipoDocEva.isEmpty()) {
            e.osTipoDocEva = opzioni.tipoDocEva;
        }
        ServiziEvasione s = ServiziProgramma();
        if (opzioni.decora) {
            opzioni.decora(s);
        }
        e.ImpostaServizi(s);
        e.LanciaEvasionePrev();
        for (const auto& [daPoi, aPoi] : opzioni.poi) {
            e.olNumRifDa = daPoi;
            e.olNumRifA = aPoi;
            e.LanciaEvasionePrev();
        }
        testi = box->Testi();
    }
    frmInElab::Scarica();
    return testi;
}

// Rows of a query as "a|b|c" of the columns named ("-" for Null).
inline QStringList Righe(DbProva& db, const QString& sql, const QStringList& colonne) {
    return db.Righe(sql, colonne);
}

// Quote n is converted whole (state "E", each row on rows of the target's detail table, invoice
// rows by default, in full, once) or untouched (no state, no target row). Each row's delivered
// quantity is what its target rows hold, exactly. True when converted.
inline bool ControllaPreventivo(DbProva& db, int n, int giro,
                                const QString& psTabDett = QStringLiteral("FatDett")) {
    const QString stato =
        db.Valore(QStringLiteral("select Stato from PreVenTest where Anno = 2026 and NumRif = "
                                 "%1")
                      .arg(n))
            .testo();
    const bool evaso = stato == u"E";
    EXPECT_TRUE(evaso || stato.isEmpty())
        << "quote " << n << " state " << stato.toStdString() << ", round " << giro;
    for (const auto& [riga, descrizione, qta] :
         {std::tuple{1, QStringLiteral("Sedia prev %1").arg(n), n},
          std::tuple{2, QStringLiteral("Tavolo prev %1").arg(n), 1}}) {
        const double fatturata =
            db.Valore("select coalesce(sum(Qta), 0) from " + psTabDett +
                      " where Descrizione = " + UtilDbase::FormattaSql(descrizione, kTipoTesto))
                .numero();
        EXPECT_EQ(fatturata, evaso ? qta : 0) << descrizione.toStdString() << ", round " << giro;
        const double evasa =
            db.Valore(QStringLiteral("select QtaEvasa from PreVenDett where Anno = 2026 and "
                                     "NumRif = %1 and RigLiv = %2")
                          .arg(n)
                          .arg(riga))
                .numero();
        EXPECT_EQ(evasa, fatturata) << descrizione.toStdString() << " delivered, round " << giro;
    }
    return evaso;
}
