#include "common/DbProva.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "suite/Errore.h"
#include "suite/GestRecordset.h"
#include "suite/UtilDbase.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

class TransazioniTest : public ::testing::Test {
protected:
    TransazioniTest() {
        db.CreaTabelle(R"(
table Voci
    Id    integer
    Nome  text(20)
    primary key Id
)");
        db.Inserisci("Voci", "Id | Nome\n1 | uno\n2 | due");
        altra = db.NuovaConnessione();
    }

    void Inserisci(int id) {
        db.Esegui(QStringLiteral("INSERT INTO Voci (Id, Nome) VALUES (%1, 'x')").arg(id));
    }
    // Rows as another connection sees them: committed rows only.
    int Confermate() {
        GestRecordset r;
        return r.NumRecord(r.ApriRs(*altra, {}, {}, "SELECT * FROM Voci", false, 4));
    }
    int Livello() { return gConn->LivelloTrans(gsNomeDb); }

    DbProva db;
    std::unique_ptr<GestConnessione> altra;
};

TEST_F(TransazioniTest, AnnidateAnnullanoSoloIlLoroLivello) {
    AmbitoTrans esterna = UtilDbase::IniziaTrans(*gConn, 0, true, gsNomeDb);
    EXPECT_EQ(esterna.Livello(), 1);
    Inserisci(10);
    {
        AmbitoTrans interna = UtilDbase::IniziaTrans(*gConn, 0, true, gsNomeDb);
        EXPECT_EQ(interna.Livello(), 2);
        Inserisci(11);
        UtilDbase::AnnullaTrans(interna);
        EXPECT_FALSE(interna.Aperto());
        // A second rollback of the same scope does nothing.
        UtilDbase::AnnullaTrans(interna);
    }
    EXPECT_EQ(Livello(), 1);
    EXPECT_EQ(db.Conta("Voci", "Id = 10"), 1);
    EXPECT_EQ(db.Conta("Voci", "Id = 11"), 0);
    {
        AmbitoTrans interna = gConn->IniziaTrans(gsNomeDb);
        Inserisci(12);
        interna.Conferma();
    }
    EXPECT_EQ(Confermate(), 2);  // nothing is committed before the outermost scope
    UtilDbase::ConfermaTrans(esterna);
    EXPECT_EQ(Livello(), 0);
    EXPECT_EQ(Confermate(), 4);
    // A commit of an ended scope does nothing either.
    esterna.Conferma();
}

TEST_F(TransazioniTest, UnAnnullamentoSenzaTransazioneNonFaNulla) {
    AmbitoTrans nessuna;
    UtilDbase::AnnullaTrans(nessuna);
    UtilDbase::ConfermaTrans(nessuna);
    EXPECT_EQ(Livello(), 0);
    Inserisci(20);
    EXPECT_EQ(Confermate(), 3);
}

TEST_F(TransazioniTest, LAnnullamentoDiChiNonHaIniziatoLasciaApertaQuellaDelChiamante) {
    // The Parts' error handlers roll back whether or not they began a transaction.
    const auto procedura = [this] {
        AmbitoTrans propria;  // this procedure begins nothing
        try {
            Inserisci(30);
            Inserisci(1);  // duplicate: 3022
        } catch (const Errore&) {
            UtilDbase::AnnullaTrans(propria);
        }
    };
    AmbitoTrans chiamante = gConn->IniziaTrans(gsNomeDb);
    procedura();
    EXPECT_TRUE(chiamante.Aperto());
    EXPECT_EQ(Livello(), 1);
    EXPECT_EQ(db.Conta("Voci", "Id = 30"), 1);
    chiamante.Conferma();
    EXPECT_EQ(Confermate(), 3);
}

TEST_F(TransazioniTest, UnAmbitoDistruttoSenzaConfermaAnnulla) {
    {
        AmbitoTrans t = gConn->IniziaTrans(gsNomeDb);
        Inserisci(40);
        AmbitoTrans interna = gConn->IniziaTrans(gsNomeDb);
        Inserisci(41);
        // Committing the outer scope rolls back the inner one, still open.
        t.Conferma();
        EXPECT_FALSE(interna.Aperto());
    }
    EXPECT_EQ(db.Conta("Voci", "Id = 40"), 1);
    EXPECT_EQ(db.Conta("Voci", "Id = 41"), 0);
    {
        AmbitoTrans t = gConn->IniziaTrans(gsNomeDb);
        Inserisci(42);
    }
    EXPECT_EQ(Livello(), 0);
    EXPECT_EQ(db.Conta("Voci", "Id = 42"), 0);
}

TEST_F(TransazioniTest, LAnnullamentoRieseguiLeQueryDeiRecordsetToccati) {
    GestRecordset rs;
    const QString nuove = rs.ApriRs(*gConn, gsNomeDb, {}, "SELECT * FROM Voci WHERE 0 = 1");
    const QString tutte = rs.ApriRs(*gConn, gsNomeDb, {}, "SELECT * FROM Voci ORDER BY Id");
    const QString letture =
        rs.ApriRs(*gConn, gsNomeDb, {}, "SELECT * FROM Voci ORDER BY Id", false, 4);
    rs.MuoviUlt(letture);
    rs.MuoviUlt(tutte);

    AmbitoTrans esterna = gConn->IniziaTrans(gsNomeDb);
    rs.Modifica(tutte);
    rs.ScriviCampo(tutte, u"Nome", "cambiato");
    rs.Aggiorna(tutte);
    {
        AmbitoTrans interna = gConn->IniziaTrans(gsNomeDb);
        rs.Aggiungi(nuove);
        rs.ScriviCampo(nuove, u"Id", 50);
        rs.Aggiorna(nuove);
        EXPECT_EQ(rs.NumRecord(nuove), 1);
        interna.Annulla();
    }
    // Touched in the rolled-back scope: ran again, holds what the database holds.
    EXPECT_EQ(rs.NumRecord(nuove), 0);
    // Touched only in the outer scope: still as it was (not run again).
    EXPECT_EQ(rs.Posizione(tutte), 1);
    EXPECT_EQ(rs.LeggiCampo(tutte, u"Nome"), Variant("cambiato"));

    esterna.Annulla();
    EXPECT_EQ(rs.Posizione(tutte), 0);  // ran again: back on its first row
    rs.MuoviUlt(tutte);
    EXPECT_EQ(rs.LeggiCampo(tutte, u"Nome"), Variant("due"));
    // Never touched: not run again, still on the row it stood on.
    EXPECT_EQ(rs.Posizione(letture), 1);
    EXPECT_EQ(db.Conta("Voci"), 2);
}

TEST_F(TransazioniTest, DueConnessioniUnDatabaseOccupatoAttendePoiProsegue) {
    std::atomic<bool> iniziata{false};
    std::thread tenitore([&] {
        AmbitoTrans t = altra->IniziaTrans();
        altra->EseguiSql({}, "INSERT INTO Voci (Id, Nome) VALUES (60, 'altra')");
        iniziata = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        t.Conferma();
    });
    while (!iniziata) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    QElapsedTimer orologio;
    orologio.start();
    GestRecordset rs;
    const QString k = rs.ApriRs(*gConn, gsNomeDb, {}, "SELECT * FROM Voci WHERE 0 = 1");
    rs.Aggiungi(k);
    rs.ScriviCampo(k, u"Id", 61);
    rs.Aggiorna(k);  // waits for the other connection's commit, then goes on
    tenitore.join();
    EXPECT_GE(orologio.elapsed(), 250);
    EXPECT_EQ(db.Conta("Voci", "Id IN (60, 61)"), 2);
}

TEST_F(TransazioniTest, UnDatabaseOccupatoOltreLAttesaE3260) {
    gConn->ScriviProprieta("DbSecondiAttesa", 12, 1);
    std::atomic<bool> iniziata{false};
    std::atomic<bool> fine{false};
    std::thread tenitore([&] {
        AmbitoTrans t = altra->IniziaTrans();
        altra->EseguiSql({}, "INSERT INTO Voci (Id, Nome) VALUES (70, 'altra')");
        iniziata = true;
        while (!fine) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        t.Annulla();
    });
    while (!iniziata) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    int numero = 0;
    try {
        AmbitoTrans t = gConn->IniziaTrans(gsNomeDb);
    } catch (const Errore& e) {
        numero = e.numero();
    }
    fine = true;
    tenitore.join();
    EXPECT_EQ(numero, ErrDatiBloccati);
    EXPECT_EQ(Livello(), 0);
}

}  // namespace
