// Two workstations converting overlapping selections of one company with the program's own
// header phase, rows and closing, again and again on a fresh company: this process is mario
// (quotes 11 to 14), a copy of the test program is luigi (quotes 13 to 16), both started
// together. Whatever the order the two meet in, a quote is converted whole by one of them or
// left untouched, no document number is shared, no lock or pending-document row is left, and
// the run that stepped back says which quote it found in use. In one case both runs also buy
// the quotes' rows from one supplier: a quote's order rows come and go with the quote, and no
// order number is shared.
//
// Run once per engine: SQLite in DuePostazioni_test.cpp, PostgreSQL in
// DuePostazioni_pg_test.cpp. The other workstation only gets the database's name.
#pragma once

#include "PostazioneProva.h"
#include "common/AltraPostazione.h"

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

// ---- The other workstation: for each line "CORRI database da a [ACQUISTI]" a run (buying
// with ACQUISTI), answered with a line "FATTO" and the texts of its boxes ----

TEST(AiutoPostazioni, Esegui) {
    const QString utente = qEnvironmentVariable(kUtentePostazione);
    if (utente.isEmpty()) {
        GTEST_SKIP() << "only as the other process of the two-workstation tests";
    }
    std::string riga;
    while (std::getline(std::cin, riga)) {
        const QStringList parole = QString::fromStdString(riga).split(u' ', Qt::SkipEmptyParts);
        if (parole.size() < 4 || parole[0] != u"CORRI") {
            continue;
        }
        QStringList testi;
        {
            const ConnessioneProgramma connessione(parole[1]);
            OpzioniCorsa corsa;
            corsa.acquisti = parole.value(4) == u"ACQUISTI";
            testi = CorsaPostazione(utente, parole[2].toInt(), parole[3].toInt(), corsa);
        }
        SegnalaRiga(QStringLiteral("FATTO ") + testi.join(kSeparatoreBox));
    }
}

// ---- This side ----

class DuePostazioniTest : public ProvaMotore {
protected:
    // Twenty rounds, each on a fresh company; with `acquisti` both runs buy the quotes' rows
    // from one supplier.
    void Giri(bool acquisti);

    // A run that stepped back names a quote both runs selected and the other user, the
    // other user's invoice or order it wanted to join, or the quote converted meanwhile; one
    // that went through ends with its closing box. True when it went through.
    static bool ControllaBox(const QStringList& testi, const QString& altro, int giro) {
        static const QRegularExpression inUso(
            QStringLiteral(R"(^Preventivi n\.rif (1[34]) anno 2026 in uso da (\w+)$)"));
        // The other's invoice, or (when buying) its purchase order.
        static const QRegularExpression docInUso(
            QStringLiteral(R"(^(?:Doc\.|Fattura) in uso da (\w+)$)"));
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

void DuePostazioniTest::Giri(bool acquisti) {
    AltraPostazione luigi(QStringLiteral("AiutoPostazioni.Esegui"),
                          {{QString::fromLatin1(kUtentePostazione), QStringLiteral("luigi")}});
    OpzioniCorsa corsa;
    corsa.acquisti = acquisti;
    int evasiDaEntrambi = 0;
    for (int giro = 1; giro <= kRipetizioni; ++giro) {
        DbProva db(Opzioni({}, true));
        AggiungiPreventivi(db);
        if (acquisti) {
            PreparaAcquisti(db);
        }
        const auto ordinato = [&db](const char* articolo) {
            return db
                .Valore(QStringLiteral("select coalesce(sum(QtaOrdFor), 0) from ArticoliProg "
                                       "where Articolo = '%1' and Magazzino = '01'")
                            .arg(QLatin1String(articolo)))
                .numero();
        };
        const double sediePrima = ordinato("SEDIA01"), tavoliPrima = ordinato("TAVOLO01");
        luigi.Scrivi(QStringLiteral("CORRI %1 13 16%2")
                         .arg(db.Nome(), acquisti ? QStringLiteral(" ACQUISTI") : QString()));
        const QStringList testiMario = CorsaPostazione(QStringLiteral("mario"), 11, 14, corsa);
        const std::optional<QStringList> fatto = luigi.AttendiParole("FATTO");
        ASSERT_TRUE(fatto) << "round " << giro;
        const QStringList testiLuigi = fatto->join(u' ').split(kSeparatoreBox);

        const bool finitoMario = ControllaBox(testiMario, QStringLiteral("luigi"), giro);
        const bool finitoLuigi = ControllaBox(testiLuigi, QStringLiteral("mario"), giro);
        int evasi = 0;
        double sedie = 0, merce = 0;
        for (int n = 11; n <= 16; ++n) {
            const bool evaso = ControllaPreventivo(db, n, giro);
            evasi += evaso ? 1 : 0;
            // A converted quote bought its rows, once; an untouched one nothing.
            for (const auto& [articolo, qta] :
                 {std::pair{"SEDIA01", n}, std::pair{"TAVOLO01", 1}}) {
                const double comprata =
                    db.Valore(QStringLiteral("select coalesce(sum(Qta), 0) from OrdAcqDett where "
                                             "AnnoRifProv = 2026 and NumRifProv = %1 and "
                                             "Articolo = '%2'")
                                  .arg(n)
                                  .arg(QLatin1String(articolo)))
                        .numero();
                EXPECT_EQ(comprata, acquisti && evaso ? qta : 0)
                    << articolo << " of quote " << n << ", round " << giro;
            }
            if (evaso) {
                sedie += n;
                merce += 20 * n + 150;
            }
        }
        if (acquisti) {
            // The orders' goods at 20 a chair and 150 a table, and the stock on order, are
            // those of the converted quotes; no order number is shared.
            EXPECT_EQ(db.Valore("select coalesce(sum(TotMerce), 0) from OrdAcqTes").numero(), merce)
                << "round " << giro;
            EXPECT_EQ(ordinato("SEDIA01") - sediePrima, sedie) << "round " << giro;
            EXPECT_EQ(ordinato("TAVOLO01") - tavoliPrima, evasi) << "round " << giro;
            EXPECT_EQ(Righe(db,
                            "select NumDoc, count(*) as N from OrdAcqTes where NumDoc is not "
                            "null group by NumDoc having count(*) > 1",
                            {"NumDoc", "N"}),
                      QStringList{})
                << "round " << giro;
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

TEST_P(DuePostazioniTest, SelezioniSovrappostePerVentiGiri) {
    Giri(false);
}

TEST_P(DuePostazioniTest, SelezioniSovrappostePerVentiGiriConOrdiniAFornitore) {
    Giri(true);
}

}  // namespace
