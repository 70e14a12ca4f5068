// Transaction scopes on every engine: the SQLite instance is in Transazioni_test.cpp, the
// PostgreSQL one in Transazioni_pg_test.cpp.
#pragma once

#include "common/DbProva.h"
#include "common/NumeroErrore.h"
#include "common/ProvaAmbiente.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

class TransazioniTest : public ProvaAmbiente<DbProva> {
protected:
    void Crea() override { db.emplace(Opzioni({"LockGest"})); }
    void Prepara() override {
        db->CreaTabelle(R"(
table Voci
    Id    integer
    Nome  text(20)
    primary key Id
)");
        db->Inserisci("Voci", "Id | Nome\n1 | uno\n2 | due");
        altra = db->NuovaConnessione();
    }

    void Inserisci(int id) {
        db->Esegui(QStringLiteral("INSERT INTO Voci (Id, Nome) VALUES (%1, 'x')").arg(id));
    }
    // Rows as another connection sees them: committed rows only.
    int Confermate() {
        GestRecordset r;
        return r.NumRecord(r.ApriRs(*altra, {}, {}, "SELECT * FROM Voci", false, kRsSoloLettura));
    }
    int Livello() { return gConn->LivelloTrans(gsNomeDb); }

    std::unique_ptr<GestConnessione> altra;
};

TEST_P(TransazioniTest, AnnidateAnnullanoSoloIlLoroLivello) {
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
    EXPECT_EQ(db->Conta("Voci", "Id = 10"), 1);
    EXPECT_EQ(db->Conta("Voci", "Id = 11"), 0);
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

// An inner scope begun and committed with nothing run under it leaves the outer one whole:
// the outer rollback takes back what ran in it, before the inner scope or after it, and the
// transaction commits the rest.
TEST_P(TransazioniTest, UnInternoVuotoNonToccaLEsterno) {
    struct Caso {
        const char* nome;
        bool primaDellInterno;  // a row written in the outer scope before the inner one
    };
    for (const Caso& c :
         {Caso{"esterno vuoto fino all'interno", false}, Caso{"esterno già scritto", true}}) {
        SCOPED_TRACE(c.nome);
        db->Esegui("DELETE FROM Voci WHERE Id >= 10");
        AmbitoTrans t = gConn->IniziaTrans(gsNomeDb);
        Inserisci(10);
        {
            AmbitoTrans esterno = gConn->IniziaTrans(gsNomeDb);
            if (c.primaDellInterno) {
                Inserisci(11);
            }
            {
                AmbitoTrans interno = gConn->IniziaTrans(gsNomeDb);
                interno.Conferma();
            }
            Inserisci(12);
            esterno.Annulla();
        }
        EXPECT_EQ(Livello(), 1);
        Inserisci(13);
        EXPECT_EQ(Confermate(), 2);
        t.Conferma();
        EXPECT_EQ(Livello(), 0);
        EXPECT_EQ(db->Righe("SELECT Id FROM Voci WHERE Id >= 10 ORDER BY Id", {"Id"}),
                  (QStringList{"10", "13"}));
    }
}

TEST_P(TransazioniTest, UnAnnullamentoSenzaTransazioneNonFaNulla) {
    AmbitoTrans nessuna;
    UtilDbase::AnnullaTrans(nessuna);
    UtilDbase::ConfermaTrans(nessuna);
    EXPECT_EQ(Livello(), 0);
    Inserisci(20);
    EXPECT_EQ(Confermate(), 3);
}

TEST_P(TransazioniTest, LAnnullamentoDiChiNonHaIniziatoLasciaApertaQuellaDelChiamante) {
    // Error handlers roll back whether or not they began a transaction.
    const auto procedura = [this] {
        AmbitoTrans propria;  // this procedure begins nothing
        try {
            Inserisci(30);
            // It goes on after a failure: the statement that may fail runs under a savepoint.
            AmbitoTrans punto = gConn->PuntoSalvataggio(gsNomeDb);
            Inserisci(1);  // duplicate: 3022
            punto.Conferma();
        } catch (const Errore&) {
            UtilDbase::AnnullaTrans(propria);
        }
    };
    AmbitoTrans chiamante = gConn->IniziaTrans(gsNomeDb);
    procedura();
    EXPECT_TRUE(chiamante.Aperto());
    EXPECT_EQ(Livello(), 1);
    EXPECT_EQ(db->Conta("Voci", "Id = 30"), 1);
    chiamante.Conferma();
    EXPECT_EQ(Confermate(), 3);
}

TEST_P(TransazioniTest, UnAmbitoDistruttoSenzaConfermaAnnulla) {
    {
        AmbitoTrans t = gConn->IniziaTrans(gsNomeDb);
        Inserisci(40);
        AmbitoTrans interna = gConn->IniziaTrans(gsNomeDb);
        Inserisci(41);
        // Committing the outer scope rolls back the inner one, still open.
        t.Conferma();
        EXPECT_FALSE(interna.Aperto());
    }
    EXPECT_EQ(db->Conta("Voci", "Id = 40"), 1);
    EXPECT_EQ(db->Conta("Voci", "Id = 41"), 0);
    {
        AmbitoTrans t = gConn->IniziaTrans(gsNomeDb);
        Inserisci(42);
    }
    EXPECT_EQ(Livello(), 0);
    EXPECT_EQ(db->Conta("Voci", "Id = 42"), 0);
}

TEST_P(TransazioniTest, LAnnullamentoRieseguiLeQueryDeiRecordsetToccati) {
    GestRecordset rs;
    const QString nuove = rs.ApriRs(*gConn, gsNomeDb, {}, "SELECT * FROM Voci WHERE 0 = 1");
    const QString tutte = rs.ApriRs(*gConn, gsNomeDb, {}, "SELECT * FROM Voci ORDER BY Id");
    const QString letture =
        rs.ApriRs(*gConn, gsNomeDb, {}, "SELECT * FROM Voci ORDER BY Id", false, kRsSoloLettura);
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
    EXPECT_EQ(db->Conta("Voci"), 2);
}

TEST_P(TransazioniTest, UnaChiaveDuplicataLasciaUsabileLaTransazione) {
    GestRecordset rs;
    const QString k = rs.ApriRs(*gConn, gsNomeDb, {}, "SELECT * FROM Voci WHERE 0 = 1");
    AmbitoTrans t = gConn->IniziaTrans(gsNomeDb);
    Inserisci(80);
    const auto aggiungi = [&](int id) {
        rs.Aggiungi(k);
        rs.ScriviCampo(k, u"Id", id);
        rs.ScriviCampo(k, u"Nome", "nuova");
        rs.Aggiorna(k);
    };
    int numero = 0;
    try {
        aggiungi(2);
    } catch (const Errore& e) {
        numero = e.numero();
    }
    EXPECT_EQ(numero, ErrChiaveDuplicata);
    // The transaction goes on: what came before stays, what follows is written.
    EXPECT_EQ(Livello(), 1);
    aggiungi(81);
    EXPECT_EQ(db->Conta("Voci", "Id IN (80, 81)"), 2);
    t.Conferma();
    EXPECT_EQ(Confermate(), 4);
    EXPECT_EQ(db->Valore("SELECT Nome FROM Voci WHERE Id = 2"), Variant("due"));
}

// Savepoints one after another, released, and a scope rolled back around some of them: what
// the scope wrote goes, what was released outside it stays (a server sends a release late,
// with the next savepoint or the end of the transaction).
TEST_P(TransazioniTest, PuntiRilasciatiEAnnullatiDalLivelloEsterno) {
    GestRecordset rs;
    const QString k = rs.ApriRs(*gConn, gsNomeDb, {}, "SELECT * FROM Voci WHERE 0 = 1");
    const auto aggiungi = [&](int id) {
        rs.Aggiungi(k);
        rs.ScriviCampo(k, u"Id", id);
        rs.ScriviCampo(k, u"Nome", "nuova");
        rs.Aggiorna(k);
    };
    AmbitoTrans t = gConn->IniziaTrans(gsNomeDb);
    aggiungi(90);
    {
        AmbitoTrans interno = gConn->IniziaTrans(gsNomeDb);
        aggiungi(91);
        aggiungi(92);
        interno.Annulla();
    }
    EXPECT_EQ(Livello(), 1);
    aggiungi(93);
    {
        AmbitoTrans interno = gConn->IniziaTrans(gsNomeDb);
        aggiungi(94);
        interno.Conferma();
    }
    {
        AmbitoTrans interno = gConn->IniziaTrans(gsNomeDb);
        aggiungi(95);
        EXPECT_EQ(NumeroErrore([&] { aggiungi(95); }), ErrChiaveDuplicata);
        aggiungi(96);
        interno.Conferma();
    }
    t.Conferma();
    EXPECT_EQ(Livello(), 0);
    QStringList ids;
    GestRecordset letti;
    const QString kl = letti.ApriRs(*gConn, gsNomeDb, {},
                                    "SELECT Id FROM Voci WHERE Id >= 90 ORDER BY Id", false, 4);
    for (; !letti.Eof(kl); letti.MuoviSucc(kl)) {
        ids << letti.LeggiCampo(kl, u"Id").testo();
    }
    EXPECT_EQ(ids, QStringList({"90", "93", "94", "95", "96"}));
}

TEST_P(TransazioniTest, UnPuntoDiSalvataggioFuoriDaUnaTransazioneNonFaNulla) {
    AmbitoTrans punto = gConn->PuntoSalvataggio(gsNomeDb);
    EXPECT_FALSE(punto.Aperto());
    EXPECT_EQ(Livello(), 0);
    Inserisci(90);
    punto.Annulla();
    EXPECT_EQ(Confermate(), 3);
    // Inside a transaction it is a savepoint: rolled back, it takes back only its own rows.
    AmbitoTrans t = gConn->IniziaTrans(gsNomeDb);
    Inserisci(91);
    AmbitoTrans interno = gConn->PuntoSalvataggio(gsNomeDb);
    EXPECT_EQ(interno.Livello(), 2);
    Inserisci(92);
    interno.Annulla();
    t.Conferma();
    EXPECT_EQ(db->Conta("Voci", "Id IN (90, 91)"), 2);
    EXPECT_EQ(db->Conta("Voci", "Id = 92"), 0);
}

// Another connection holds row 1 (it changed it and has not committed yet).
class Tenitore {
public:
    Tenitore(GestConnessione& altra, int millisecondi = -1)
        : m_filo([this, &altra, millisecondi] {
              AmbitoTrans t = altra.IniziaTrans();
              altra.EseguiSql({}, "UPDATE Voci SET Nome = 'altra' WHERE Id = 1");
              m_iniziata = true;
              if (millisecondi >= 0) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(millisecondi));
              } else {
                  while (!m_fine) {
                      std::this_thread::sleep_for(std::chrono::milliseconds(5));
                  }
              }
              m_inConferma = true;
              t.Conferma();
          }) {
        while (!m_iniziata) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~Tenitore() {
        m_fine = true;
        m_filo.join();
    }
    // The hold is over: the other connection is committing or has committed.
    bool Rilasciata() const { return m_inConferma; }

private:
    std::atomic<bool> m_iniziata{false};
    std::atomic<bool> m_inConferma{false};
    std::atomic<bool> m_fine{false};
    std::thread m_filo;
};

TEST_P(TransazioniTest, DueConnessioniUnaRigaOccupataAttendePoiProsegue) {
    GestRecordset rs;
    const QString k = rs.ApriRs(*gConn, gsNomeDb, {}, "SELECT * FROM Voci WHERE Id = 1");
    bool attesa = false;
    {
        Tenitore tenitore(*altra, 400);
        // Waits for the other connection's commit (SQLite: the database; a server: the
        // row, at Modifica), then goes on: the write is through only once the hold is over.
        rs.Modifica(k);
        rs.ScriviCampo(k, u"Nome", "mia");
        rs.Aggiorna(k);
        attesa = tenitore.Rilasciata();
    }
    EXPECT_TRUE(attesa);
    EXPECT_EQ(db->Valore("SELECT Nome FROM Voci WHERE Id = 1"), Variant("mia"));
}

TEST_P(TransazioniTest, UnaRigaOccupataOltreLAttesaE3260) {
    gConn->ScriviProprieta("DbSecondiAttesa", 12, 1);
    int numero = 0;
    {
        Tenitore tenitore(*altra);
        try {
            AmbitoTrans t = gConn->IniziaTrans(gsNomeDb);
            db->Esegui("UPDATE Voci SET Nome = 'mia' WHERE Id = 1");
        } catch (const Errore& e) {
            numero = e.numero();
        }
    }
    EXPECT_EQ(numero, ErrDatiBloccati);
    EXPECT_EQ(Livello(), 0);
    EXPECT_EQ(db->Valore("SELECT Nome FROM Voci WHERE Id = 1"), Variant("altra"));
}

}  // namespace
