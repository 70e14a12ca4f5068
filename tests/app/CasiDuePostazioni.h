// Two workstations converting overlapping selections of one company with the program's own
// header phase, rows and closing, again and again on a fresh company: this process is mario
// (quotes 11 to 14), a copy of the test program is luigi (quotes 13 to 16), both started
// together. Whatever the order the two meet in, a quote is converted whole by one of them or
// left untouched, no document number is shared, no lock or pending-document row is left, and
// the run that stepped back says which quote it found in use.
//
// Run once per engine: SQLite in DuePostazioni_test.cpp, PostgreSQL in
// DuePostazioni_pg_test.cpp. The other workstation only gets the database's name.
#pragma once

#include "app/ServiziProgramma.h"
#include "common/AltraPostazione.h"
#include "run/AmbienteRun.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <iostream>
#include <optional>
#include <string>
#include <tuple>

namespace {

const char* const kUtentePostazione = "EVASPRE_POSTAZIONE_UTENTE";
const QString kSeparatoreBox = QStringLiteral(" ## ");
constexpr int kRipetizioni = 20;

// The copies of the demo's first quote the two runs share: odd numbers of Rossi, even of
// Bianchi (so that each run also puts two quotes of a customer into one invoice), each with
// a chair row of as many pieces as its number and a table row.
void AggiungiPreventivi(DbProva& db) {
    QString testate =
        "Anno | NumRif | FattDocumento | NumDoc | DataDoc | DataRif | DataCons | Descrizione | "
        "Interno | GruppoCli | MastroCli | ContoCli | RagSocCli | Moneta | Cambio | Pagamento | "
        "Iva | RagOrd | MagazzProv\n";
    QString righe =
        "Anno | NumRif | RigLiv | RigDet | TipoRiga | Articolo | Descrizione | UM | FatCon | Qta "
        "| QtaEvasa | ValUnitario | ValTotale | Iva\n";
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
                     "0 | 45 | %2 | 22\n"
                     "2026 | %1 | 2 | 2 | A | TAVOLO01 | Tavolo prev %1 | NR | 1 | 1 "
                     "| 0 | 380 | 380 | 22\n")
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

// One workstation: the host of `utente`, the program's services for header, rows and closing
// (the others the tests' stand-ins), a run of quotes `da` to `a` on the primary connection.
// Gives the texts of the boxes the run showed.
QStringList CorsaPostazione(const QString& utente, int da, int a) {
    MenuClientFinto host;
    PreparaHost(host, utente);
    host.parametri.insert("Ditta.EleRegIvaVen", QStringLiteral("AM"));
    EsercizioProva(host);
    MenuClient* const hostPrima = gMenuClient;
    const QString keyPrg = gsKeyPrg, keySec = gsKeySec;
    gMenuClient = &host;
    gsKeyPrg = QString::fromLatin1(kKeyPrg);
    gsKeySec = QString::fromLatin1(kKeySec);
    Installato<Riquadri, BoxPostazione> box{ImpostaRiquadri, std::make_unique<BoxPostazione>()};
    QStringList testi;
    {
        ServiziFinti finti;
        scEvaPrev e;
        PreparaMotore(e, finti);
        e.olNumRifDa = da;
        e.olNumRifA = a;
        ServiziEvasione s = finti.Servizi();
        const ServiziEvasione programma = ServiziProgramma();
        s.testata = programma.testata;
        s.dettagli = programma.dettagli;
        s.chiusura = programma.chiusura;
        e.ImpostaServizi(s);
        e.LanciaEvasionePrev();
        testi = box->Testi();
    }
    gRsLock.reset();
    frmInElab::Scarica();
    gMenuClient = hostPrima;
    gsKeyPrg = keyPrg;
    gsKeySec = keySec;
    return testi;
}

// ---- The other workstation: for each line "CORRI database da a" a run, answered with a line
// "FATTO" and the texts of its boxes ----

TEST(AiutoPostazioni, Esegui) {
    const QString utente = qEnvironmentVariable(kUtentePostazione);
    if (utente.isEmpty()) {
        GTEST_SKIP() << "only as the other process of the two-workstation tests";
    }
    std::string riga;
    while (std::getline(std::cin, riga)) {
        const QStringList parole = QString::fromStdString(riga).split(u' ', Qt::SkipEmptyParts);
        if (parole.size() != 4 || parole[0] != u"CORRI") {
            continue;
        }
        gConn = std::make_unique<GestConnessione>();
        gsNomeDb = gConn->ApriDb(parole[1]);
        const QStringList testi = CorsaPostazione(utente, parole[2].toInt(), parole[3].toInt());
        gConn.reset();
        SegnalaRiga(QStringLiteral("FATTO ") + testi.join(kSeparatoreBox));
    }
}

// ---- This side ----

class DuePostazioniTest : public ProvaMotore {
protected:
    // Rows of a query as "a|b|c" of the columns named ("-" for Null).
    static QStringList Righe(DbProva& db, const QString& sql, const QStringList& colonne) {
        GestRecordset rs;
        const QString k = rs.ApriRs(db.Conn(), db.Nome(), QString(), sql, false, kRsSoloLettura);
        QStringList righe;
        for (; !rs.Eof(k); rs.MuoviSucc(k)) {
            QStringList r;
            for (const QString& c : colonne) {
                const Variant v = rs.ValoreCampo(k, c);
                r << (v.isVuotoONull() ? QStringLiteral("-") : v.testo());
            }
            righe << r.join(u'|');
        }
        return righe;
    }

    // Quote n is converted whole (state "E", each row on invoice rows in full, once) or
    // untouched (no state, no invoice row). A row's delivered quantity, where the run writes
    // it, is what its invoice rows hold. True when converted.
    static bool ControllaPreventivo(DbProva& db, int n, int giro) {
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
                db.Valore("select coalesce(sum(Qta), 0) from FatDett where Descrizione = " +
                          UtilDbase::FormattaSql(descrizione, 8))
                    .numero();
            EXPECT_EQ(fatturata, evaso ? qta : 0)
                << descrizione.toStdString() << ", round " << giro;
            const double evasa =
                db.Valore(QStringLiteral("select QtaEvasa from PreVenDett where Anno = 2026 and "
                                         "NumRif = %1 and RigLiv = %2")
                              .arg(n)
                              .arg(riga))
                    .numero();
            EXPECT_TRUE(evasa == 0 || evasa == fatturata)
                << descrizione.toStdString() << " delivered " << evasa << ", round " << giro;
        }
        return evaso;
    }

    // A run that stepped back names a quote both runs selected and the other user, the
    // other user's invoice it wanted to join, or the quote converted meanwhile; one that went
    // through ends with its closing box. True when it went through.
    static bool ControllaBox(const QStringList& testi, const QString& altro, int giro) {
        static const QRegularExpression inUso(
            QStringLiteral(R"(^Preventivi n\.rif (1[34]) anno 2026 in uso da (\w+)$)"));
        static const QRegularExpression docInUso(QStringLiteral(R"(^Doc\. in uso da (\w+)$)"));
        static const QRegularExpression giaEvaso(
            QStringLiteral(R"(^Prev\. n\.rif (1[34]) anno 2026 Già evaso\. ?$)"));
        if (testi == QStringList{QStringLiteral("Elaborazione terminata")}) {
            return true;
        }
        EXPECT_EQ(testi.size(), 1) << testi.join(u'\n').toStdString() << ", round " << giro;
        const QString testo = testi.value(0);
        if (const auto m = inUso.match(testo); m.hasMatch()) {
            EXPECT_EQ(m.captured(2), altro) << "round " << giro;
        } else if (const auto d = docInUso.match(testo); d.hasMatch()) {
            EXPECT_EQ(d.captured(1), altro) << "round " << giro;
        } else {
            EXPECT_TRUE(giaEvaso.match(testo).hasMatch())
                << testo.toStdString() << ", round " << giro;
        }
        return false;
    }
};

TEST_P(DuePostazioniTest, SelezioniSovrappostePerVentiGiri) {
    AltraPostazione luigi(QStringLiteral("AiutoPostazioni.Esegui"),
                          {{QString::fromLatin1(kUtentePostazione), QStringLiteral("luigi")}});
    int evasiDaEntrambi = 0;
    for (int giro = 1; giro <= kRipetizioni; ++giro) {
        DbProva db(Opzioni({}, true));
        AggiungiPreventivi(db);
        luigi.Scrivi(QStringLiteral("CORRI %1 13 16").arg(db.Nome()));
        const QStringList testiMario = CorsaPostazione(QStringLiteral("mario"), 11, 14);
        const std::optional<QStringList> fatto = luigi.AttendiParole("FATTO");
        ASSERT_TRUE(fatto) << "round " << giro;
        const QStringList testiLuigi = fatto->join(u' ').split(kSeparatoreBox);

        const bool finitoMario = ControllaBox(testiMario, QStringLiteral("luigi"), giro);
        const bool finitoLuigi = ControllaBox(testiLuigi, QStringLiteral("mario"), giro);
        int evasi = 0;
        for (int n = 11; n <= 16; ++n) {
            evasi += ControllaPreventivo(db, n, giro) ? 1 : 0;
        }
        // A run that went through converted its four quotes, or found some converted by the
        // other meanwhile.
        if (finitoMario || finitoLuigi) {
            EXPECT_GE(evasi, 4) << "round " << giro;
        }
        evasiDaEntrambi += evasi == 6 ? 1 : 0;
        EXPECT_EQ(Righe(db,
                        "select NumDoc, count(*) as N from FatTest where NumDoc is not null "
                        "group by NumDoc having count(*) > 1",
                        {"NumDoc", "N"}),
                  QStringList{})
            << "round " << giro;
        // A run that went through leaves nothing; one that stepped back keeps each invoice it
        // made listed for the recovery, under its own lock, and nothing else.
        QStringList lasciati;
        for (const auto& [utente, finito] : {std::pair{QStringLiteral("mario"), finitoMario},
                                             std::pair{QStringLiteral("luigi"), finitoLuigi}}) {
            const QString dove = QStringLiteral(" where Utente = '%1' order by NumReg").arg(utente);
            const QStringList elenco =
                Righe(db, "select * from DocDaElab" + dove, {"Anno", "NumReg"});
            EXPECT_EQ(Righe(db, "select * from LockGest" + dove, {"Anno", "NumReg"}), elenco)
                << utente.toStdString() << ", round " << giro;
            if (finito) {
                EXPECT_EQ(elenco, QStringList{}) << utente.toStdString() << ", round " << giro;
            }
            lasciati << elenco;
        }
        EXPECT_EQ(db.Conta("LockGest"), lasciati.size()) << "round " << giro;
        EXPECT_EQ(db.Conta("DocDaElab"), lasciati.size()) << "round " << giro;
        if (HasFailure()) {
            std::cerr << "mario: " << testiMario.join(u'|').toStdString()
                      << "\nluigi: " << testiLuigi.join(u'|').toStdString() << '\n';
            break;
        }
    }
    luigi.Termina();
    RecordProperty("ConvertitiDaEntrambi", evasiDaEntrambi);
}

}  // namespace
