// The quote row queries and the run markers, automatic and manual, with and without levels.
// Run once per engine: SQLite in RighePreventivo_test.cpp, PostgreSQL in
// RighePreventivo_pg_test.cpp.
#pragma once

#include "AccessoEvaPrev.h"
#include "ProvaPreventivi.h"
#include "common/MenuClientFinto.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

class RigheTest : public ProvaPreventivi {
protected:
    void SetUp() override {
        ProvaPreventivi::SetUp();
        if (Finita()) {
            return;
        }
        Livelli("N");
    }

    void Livelli(const char* valore) {
        AccessoEvaPrev::ImpostaGesTaglie(e, QString::fromLatin1(valore));
        livelli = QString::fromLatin1(valore).compare("S", Qt::CaseInsensitive) == 0;
    }

    // The records of the row query of a quote: "RigLiv" or "RigLiv/Livello1" each.
    QStringList Righe(int anno, int numRif, bool ripri = false) {
        AccessoEvaPrev::SuPreventivo(e, anno, numRif);
        GestRecordset& recs = AccessoEvaPrev::Recs(e);
        const QString k = recs.ApriRs(ctx.az.db, QString(), e.PrepSqlDett(SqlDett::Righe, ripri));
        QStringList righe;
        for (; !recs.Eof(k); recs.MuoviSucc(k)) {
            QString r = recs.LeggiCampo(k, u"PreVenDett.RigLiv").testo();
            // Only the level variant holds level columns.
            const QString liv =
                livelli ? recs.LeggiCampo(k, u"PreVenLiv.Livello1").testo() : QString();
            if (!liv.isEmpty()) {
                r += u'/' + liv;
            }
            righe << r;
        }
        recs.ChiudiRs(k);
        return righe;
    }

    // Runs a marking mode on a quote; the rows it changed.
    int64_t Segna(int anno, int numRif, SqlDett modo) {
        AccessoEvaPrev::SuPreventivo(e, anno, numRif);
        return db->Esegui(e.PrepSqlDett(modo, false));
    }

    // "RigLiv:FlagStato" of every row of a quote ("-" for no marker), in RigLiv order.
    QString Segni(int anno, int numRif) {
        return Elenco(
            QStringLiteral("SELECT RigLiv AS Chiave, FlagStato FROM PreVenDett WHERE Anno = %1 AND "
                           "NumRif = %2 ORDER BY RigLiv")
                .arg(anno)
                .arg(numRif));
    }
    // "RigLiv/Livello1:FlagStato" of every level row of a quote.
    QString SegniLivelli(int anno, int numRif) {
        return Elenco(
            QStringLiteral(
                "SELECT RigLiv || '/' || Livello1 AS Chiave, FlagStato FROM PreVenLiv WHERE "
                "Anno = %1 AND NumRif = %2 ORDER BY RigLiv, Livello1")
                .arg(anno)
                .arg(numRif));
    }
    QString Elenco(const QString& sql) {
        GestRecordset rs;
        const QString k = rs.ApriRs(ctx.az.db, QString(), sql, false, kRsSoloLettura);
        QStringList s;
        for (; !rs.Eof(k); rs.MuoviSucc(k)) {
            const QString segno = rs.LeggiCampo(k, u"FlagStato").testo();
            s << rs.LeggiCampo(k, u"Chiave").testo() + u':' +
                     (segno.isEmpty() ? QStringLiteral("-") : segno);
        }
        return s.join(u' ');
    }

    bool livelli = false;
};

Data G(int a, int m, int g) {
    return Data::daGma(a, m, g);
}

struct CasoRighe {
    const char* nome;
    int anno, numRif;
    std::function<void(scEvaPrev&)> imposta;
    QStringList attese;
};

// Automatic run, no levels: open rows of the quote within the delivery-date and article
// ranges; rows without a date pass when the header's date lies within the range.
const std::vector<CasoRighe> kCasiRighe = {
    {"senza limiti: ogni riga aperta", 2026, 1, [](scEvaPrev&) {}, {"1", "2", "3"}},
    {"l'anno conta", 2025, 1, [](scEvaPrev&) {}, {"1"}},
    {"testata nell'intervallo: passano le righe senza data",
     2026,
     1,
     [](scEvaPrev& e) {
         e.ovDataConsDa = G(2026, 4, 10);
         e.ovDataConsA = G(2026, 4, 30);
     },
     {"1", "3"}},
    {"testata prima dell'intervallo: solo le righe con la data dentro",
     2026,
     1,
     [](scEvaPrev& e) { e.ovDataConsDa = G(2026, 5, 1); },
     {"2"}},
    {"solo il limite superiore, testata dentro",
     2026,
     1,
     [](scEvaPrev& e) { e.ovDataConsA = QStringLiteral("30/04/2026"); },
     {"1", "3"}},
    {"solo il limite superiore, testata dopo",
     2026,
     1,
     [](scEvaPrev& e) { e.ovDataConsA = G(2026, 4, 10); },
     {}},
    {"limite superiore sulla data della riga",
     2026,
     1,
     [](scEvaPrev& e) { e.ovDataConsA = G(2026, 4, 20); },
     {"1", "3"}},
    {"limite superiore sulla data della testata: passano le righe senza data",
     2026,
     1,
     [](scEvaPrev& e) { e.ovDataConsA = G(2026, 4, 15); },
     {"1"}},
    {"testata senza data: le righe senza data restano fuori",
     2026,
     2,
     [](scEvaPrev& e) {
         e.ovDataConsDa = G(2026, 4, 10);
         e.ovDataConsA = G(2026, 4, 30);
     },
     {"2"}},
    {"testata senza data, senza limiti", 2026, 2, [](scEvaPrev&) {}, {"2", "3"}},
    {"articolo da", 2026, 1, [](scEvaPrev& e) { e.osArticoloDa = QStringLiteral("art2"); }, {"2"}},
    {"articolo a",
     2026,
     1,
     [](scEvaPrev& e) { e.osArticoloA = QStringLiteral("ART1"); },
     {"1", "3"}},
    {"articolo con caratteri speciali",
     2026,
     8,
     [](scEvaPrev& e) {
         e.osArticoloDa = QStringLiteral("A'%_*");
         e.osArticoloA = QStringLiteral("A'%_*");
     },
     {"1"}},
    {"articolo: % non fa da jolly",
     2026,
     8,
     [](scEvaPrev& e) {
         e.osArticoloDa = QStringLiteral("A'%");
         e.osArticoloA = QStringLiteral("A'%");
     },
     {}},
};

TEST_P(RigheTest, LeRigheDaEvadereInUnaEvasioneAutomatica) {
    for (const CasoRighe& caso : kCasiRighe) {
        SCOPED_TRACE(caso.nome);
        e.ovDataConsDa = e.ovDataConsA = Variant();
        e.osArticoloDa.clear();
        e.osArticoloA.clear();
        caso.imposta(e);
        EXPECT_EQ(Righe(caso.anno, caso.numRif), caso.attese);
    }
}

// Every marking statement marks exactly the rows the row query then reads.
TEST_P(RigheTest, IlSegnoCadeSulleRigheCheLaQueryLegge) {
    for (const CasoRighe& caso : kCasiRighe) {
        SCOPED_TRACE(caso.nome);
        db->Esegui("UPDATE PreVenDett SET FlagStato = NULL");
        e.ovDataConsDa = e.ovDataConsA = Variant();
        e.osArticoloDa.clear();
        e.osArticoloA.clear();
        caso.imposta(e);
        Segna(caso.anno, caso.numRif, SqlDett::SegnaRighe);
        QStringList segnate;
        for (const QString& r : Segni(caso.anno, caso.numRif).split(u' ')) {
            if (r.endsWith(u":4")) {
                segnate << r.chopped(2);
            }
        }
        EXPECT_EQ(segnate, caso.attese);
        EXPECT_EQ(db->Conta("PreVenDett", "FlagStato IS NOT NULL"), caso.attese.size());
    }
}

TEST_P(RigheTest, IModiDiSegnoSenzaLivelli) {
    e.ovDataConsDa = G(2026, 4, 10);
    e.ovDataConsA = G(2026, 4, 30);
    EXPECT_EQ(Segna(2026, 1, SqlDett::SegnaRighe), 2);
    EXPECT_EQ(Segni(2026, 1), "1:4 2:- 3:4 4:-");
    EXPECT_EQ(Segni(2025, 1), "1:-");
    e.ovDataConsDa = e.ovDataConsA = Variant();
    EXPECT_EQ(Segna(2026, 1, SqlDett::SegnaRigheAcquisto), 3);
    EXPECT_EQ(Segni(2026, 1), "1:N 2:N 3:N 4:-");
    EXPECT_EQ(Segni(2026, 2), "1:- 2:- 3:-");
}

// A row an earlier retail run bought ("A", its movement not posted) is not marked for purchase
// again on the retail road; a normal run, whose orders went back with the quote, marks it.
TEST_P(RigheTest, LaRigaGiaAcquistataInUnCorrispettivoNonESegnata) {
    db->Esegui(
        "update PreVenDett set FlagStato = 'A' where Anno = 2026 and NumRif = 1 and "
        "RigLiv = 2");
    e.obEvACorrisp = true;
    EXPECT_EQ(Segna(2026, 1, SqlDett::SegnaRigheAcquisto), 2);
    EXPECT_EQ(Segni(2026, 1), "1:N 2:A 3:N 4:-");
    e.obEvACorrisp = false;
    EXPECT_EQ(Segna(2026, 1, SqlDett::SegnaRigheAcquisto), 3);
    EXPECT_EQ(Segni(2026, 1), "1:N 2:N 3:N 4:-");
}

TEST_P(RigheTest, ConILivelliUnRecordPerLivello) {
    Livelli("S");
    EXPECT_EQ(Righe(2026, 3), (QStringList{"1/L", "1/M", "1/XL", "2"}));
    // Rows without levels keep their single record.
    EXPECT_EQ(Righe(2026, 1), (QStringList{"1", "2", "3"}));
    // Header date (01/05) inside the range: the levelled row without a date passes.
    e.ovDataConsDa = G(2026, 4, 1);
    e.ovDataConsA = G(2026, 5, 31);
    EXPECT_EQ(Righe(2026, 3), (QStringList{"1/L", "1/M", "1/XL", "2"}));
    // Header date before the range: only the row dated 10/05.
    e.ovDataConsDa = G(2026, 5, 2);
    EXPECT_EQ(Righe(2026, 3), (QStringList{"2"}));
}

TEST_P(RigheTest, IModiDiSegnoConILivelli) {
    Livelli("s");
    EXPECT_EQ(Segna(2026, 3, SqlDett::SegnaRighe), 2);
    EXPECT_EQ(Segni(2026, 3), "1:4 2:4 3:-");
    EXPECT_EQ(SegniLivelli(2026, 3), "1/L:- 1/M:- 1/XL:-");
    EXPECT_EQ(Segna(2026, 3, SqlDett::SegnaLivelli), 3);
    EXPECT_EQ(SegniLivelli(2026, 3), "1/L:4 1/M:4 1/XL:4");
    EXPECT_EQ(Segna(2026, 3, SqlDett::SegnaRigheAcquisto), 2);
    EXPECT_EQ(Segna(2026, 3, SqlDett::SegnaLivelliAcquisto), 3);
    EXPECT_EQ(Segni(2026, 3), "1:N 2:N 3:-");
    EXPECT_EQ(SegniLivelli(2026, 3), "1/L:N 1/M:N 1/XL:N");
    // A quote without level rows: marking the level rows touches nothing.
    EXPECT_EQ(Segna(2026, 1, SqlDett::SegnaLivelli), 0);
}

// The level rows are marked only under the quote rows the run reads: with row 1 (no date of
// its own, header due 01/05) outside a range from 02/05, its levels stay unmarked while those
// of row 2 (due 10/05) are marked.
TEST_P(RigheTest, IlSegnoDeiLivelliSoloSulleRigheLette) {
    Livelli("S");
    db->Inserisci("PreVenLiv", R"(
        Anno | NumRif | RigLiv | Livello1 | Livello2 | Qta | QtaEvasa
        2026 | 3      | 2      | S        | NERO     | 1   | 0
        2026 | 3      | 2      | XS       | NERO     | 1   | 0)");
    e.ovDataConsDa = G(2026, 5, 2);
    EXPECT_EQ(Righe(2026, 3), (QStringList{"2/S", "2/XS"}));
    for (const SqlDett modo : {SqlDett::SegnaLivelli, SqlDett::SegnaLivelliAcquisto}) {
        db->Esegui("UPDATE PreVenLiv SET FlagStato = NULL");
        EXPECT_EQ(Segna(2026, 3, modo), 2);
        const char* segno = modo == SqlDett::SegnaLivelli ? "4" : "N";
        EXPECT_EQ(SegniLivelli(2026, 3),
                  QStringLiteral("1/L:- 1/M:- 1/XL:- 2/S:%1 2/XS:%1").arg(segno));
    }
}

class RigheManualiTest : public RigheTest {
protected:
    void SetUp() override {
        RigheTest::SetUp();
        if (Finita()) {
            return;
        }
        e.obEvasManule = true;
        db->Inserisci("PreVenEvaDett", R"(
            Utente | Anno | NumRif | RigDet | RigLiv | Livello1 | Livello2 | QtaDaEva | ASaldo
            mario  | 2026 | 1      | 1      | 1      | " "      | " "      | 5        | N
            mario  | 2026 | 1      | 2      | 2      | " "      | " "      | 0        | S
            mario  | 2026 | 1      | 3      | 3      | " "      | " "      | 0        | N
            anna   | 2026 | 1      | 3      | 3      | " "      | " "      | 2        | N
            mario  | 2025 | 1      | 1      | 1      | " "      | " "      | 3        | N
            mario  | 2026 | 3      | 1      | 1      | M        | BLU      | 2        | N
            mario  | 2026 | 3      | 1      | 1      | L        | BLU      | 0        | N
            mario  | 2026 | 3      | 2      | 2      | " "      | " "      | 0        | S)");
    }
};

// The user's own lines with a quantity to evade or the close flag; the run's ranges do not
// apply, the manual selection applied them.
TEST_P(RigheManualiTest, LeRigheScelteDallUtente) {
    e.ovDataConsDa = G(2030, 1, 1);
    e.osArticoloA = QStringLiteral("A");
    EXPECT_EQ(Righe(2026, 1), (QStringList{"1", "2"}));
    EXPECT_EQ(Segna(2026, 1, SqlDett::SegnaRighe), 2);
    EXPECT_EQ(Segni(2026, 1), "1:4 2:4 3:- 4:-");
    EXPECT_EQ(Segni(2025, 1), "1:-");
    host.utente = QStringLiteral("ANNA");
    EXPECT_EQ(Righe(2026, 1), (QStringList{"3"}));
}

TEST_P(RigheManualiTest, LeRigheScelteConILivelli) {
    Livelli("S");
    EXPECT_EQ(Righe(2026, 3), (QStringList{"1/M", "2"}));
    EXPECT_EQ(Segna(2026, 3, SqlDett::SegnaRighe), 2);
    EXPECT_EQ(Segna(2026, 3, SqlDett::SegnaLivelli), 1);
    EXPECT_EQ(Segni(2026, 3), "1:4 2:4 3:-");
    EXPECT_EQ(SegniLivelli(2026, 3), "1/L:- 1/M:4 1/XL:-");
    // The manual lines of the quote read back with each record.
    AccessoEvaPrev::SuPreventivo(e, 2026, 3);
    GestRecordset& recs = AccessoEvaPrev::Recs(e);
    const QString k = recs.ApriRs(ctx.az.db, QString(), e.PrepSqlDett(SqlDett::Righe, false));
    EXPECT_EQ(recs.LeggiCampo(k, u"PreVenEvaDett.QtaDaEva").numero(), 2);
    recs.MuoviSucc(k);
    EXPECT_EQ(recs.LeggiCampo(k, u"PreVenEvaDett.ASaldo").testo(), "S");
    EXPECT_TRUE(recs.ValoreCampo(k, u"PreVenLiv.Livello1").isNull());
}

// The re-run variant takes the rows whose marker is set: not "0", not empty, not Null.
TEST_P(RigheTest, LaRipresaPrendeLeRigheSegnate) {
    Segna(2026, 1, SqlDett::SegnaRighe);
    db->Esegui(
        "UPDATE PreVenDett SET FlagStato = '0' WHERE Anno = 2026 AND NumRif = 1 AND RigLiv = 2");
    db->Esegui(
        "UPDATE PreVenDett SET FlagStato = '' WHERE Anno = 2026 AND NumRif = 1 AND RigLiv = 3");
    e.ovDataConsDa = G(2030, 1, 1);
    EXPECT_EQ(Righe(2026, 1, true), (QStringList{"1"}));
    Livelli("S");
    e.ovDataConsDa = Variant();
    Segna(2026, 3, SqlDett::SegnaRighe);
    Segna(2026, 3, SqlDett::SegnaLivelli);
    db->Esegui("UPDATE PreVenLiv SET FlagStato = '0' WHERE Livello1 = 'L'");
    // Row 2 has no level rows, so no level marker: out.
    EXPECT_EQ(Righe(2026, 3, true), (QStringList{"1/M", "1/XL"}));
}

// The re-read texts find the one row, or level row, on which the row query stands.
TEST_P(RigheTest, LaRiletturaDellaRigaCorrente) {
    Livelli("S");
    AccessoEvaPrev::SuPreventivo(e, 2026, 3);
    GestRecordset& recs = AccessoEvaPrev::Recs(e);
    const QString k = recs.ApriRs(ctx.az.db, QString(), e.PrepSqlDett(SqlDett::Righe, false));
    recs.MuoviSucc(k);  // 1/M
    const QString liv = recs.ApriRs(ctx.az.db, QString(), e.PrepSqlRilettPreDettLiv(k));
    ASSERT_EQ(recs.NumRecord(liv), 1);
    EXPECT_EQ(recs.LeggiCampo(liv, u"Livello1").testo(), "M");
    EXPECT_EQ(recs.LeggiCampo(liv, u"Livello2").testo(), "BLU");
    // Writable: the level's evaded quantity and marker.
    recs.Modifica(liv);
    recs.ScriviCampo(liv, u"QtaEvasa", 1.0);
    recs.ScriviCampo(liv, u"FlagStato", QStringLiteral("D"));
    recs.Aggiorna(liv);
    EXPECT_EQ(SegniLivelli(2026, 3), "1/L:- 1/M:D 1/XL:-");
    recs.MuoviUlt(k);  // row 2, no levels
    const QString riga = recs.ApriRs(ctx.az.db, QString(), e.PrepSqlRilettPreDett(k));
    ASSERT_EQ(recs.NumRecord(riga), 1);
    EXPECT_EQ(recs.LeggiCampo(riga, u"RigLiv").intero(), 2);
    EXPECT_EQ(recs.LeggiCampo(riga, u"Articolo").testo(), "ART1");
}

TEST_P(RigheTest, SenzaPreventivoCorrenteLErroreVaAlChiamante) {
    try {
        e.PrepSqlDett(SqlDett::Righe, false);
        FAIL() << "nessun errore";
    } catch (const Errore& err) {
        EXPECT_EQ(err.numero(), ErrIndice);
    }
}

}  // namespace
