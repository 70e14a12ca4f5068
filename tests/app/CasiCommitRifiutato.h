// mario's run of quotes 11 to 14 where the database refuses the commit of quote 12 (the
// first of Bianchi's, which opens its invoice): on PostgreSQL a deferred constraint trigger
// that raises at the commit, on SQLite a commit hook on the run's connection. Quote 12 goes
// back whole, lock row included, and the others convert; the next run converts quote 12.
//
// Run once per engine: SQLite in CommitRifiutato_test.cpp, PostgreSQL in
// CommitRifiutato_pg_test.cpp.
#pragma once

#include "PostazioneProva.h"
#include "frame/StatoDb.h"
#include "suite/db/BackendSqlite.h"
#include "suite/db/DbAperto.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <iostream>

namespace {

// On SQLite: set by a temporary trigger of the run's connection when quote 12's chair row is
// written, taken by the commit hook, which then refuses the commit.
bool gRifiutaProssimoCommit = false;

void SegnaCommitDaRifiutare(sqlite3_context* ctx, int, sqlite3_value**) {
    gRifiutaProssimoCommit = true;
    sqlite3_result_null(ctx);
}

int RifiutaCommitSegnato(void*) {
    return std::exchange(gRifiutaProssimoCommit, false) ? 1 : 0;
}

class CommitRifiutatoTest : public ProvaMotore {
protected:
    // Before the run, on the database.
    void RifiutaCommitDel12(DbProva& db) {
        if (!SuServer()) {
            return;
        }
        db.Esegui(
            "create function rifiuta_commit() returns trigger language plpgsql as $$ begin "
            "raise exception 'commit rifiutato'; end $$");
        db.Esegui(
            "create constraint trigger RifiutaCommit after insert on FatDett deferrable "
            "initially deferred for each row when (new.Descrizione = 'Sedia prev 12') execute "
            "function rifiuta_commit()");
    }
    // On the run's own connection, once it is open.
    void RifiutaCommitSullaConnessione() {
        if (SuServer()) {
            return;
        }
        auto* sqlite = dynamic_cast<BackendSqlite*>(&gConn->Db(gsNomeDb).backend());
        ASSERT_NE(sqlite, nullptr);
        sqlite3* h = sqlite->handle();
        gRifiutaProssimoCommit = false;
        ASSERT_EQ(sqlite3_create_function(h, "segna_commit_da_rifiutare", 0, SQLITE_UTF8, nullptr,
                                          SegnaCommitDaRifiutare, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_commit_hook(h, RifiutaCommitSegnato, nullptr);
        sqlite->EseguiDiretto(
            "create temp trigger RifiutaCommit after insert on main.FatDett when "
            "new.Descrizione = 'Sedia prev 12' begin select segna_commit_da_rifiutare(); end");
    }
};

TEST_P(CommitRifiutatoTest, IlPreventivoTornaIndietroColSuoLockEGliAltriPassano) {
    DbProva db(Opzioni({}, true));
    AggiungiPreventivi(db);
    RifiutaCommitDel12(db);
    QStringList testi;
    {
        const ConnessioneProgramma connessione(db.Nome());
        RifiutaCommitSullaConnessione();
        if (HasFatalFailure()) {
            return;
        }
        testi = CorsaPostazione(QStringLiteral("mario"), 11, 14);
    }
    // The refusal is logged for its quote; the run goes on and ends normally.
    ASSERT_EQ(testi.size(), 2) << testi.join(u'\n').toStdString();
    EXPECT_TRUE(testi[0].startsWith(QStringLiteral("Errore n°")) &&
                testi[0].count(QStringLiteral("Errore n°")) == 1)
        << testi[0].toStdString();
    EXPECT_EQ(testi[1], QStringLiteral("Elaborazione terminata"));
    QStringList evasi;
    for (int n = 11; n <= 14; ++n) {
        if (ControllaPreventivo(db, n, 0)) {
            evasi << QString::number(n);
        }
    }
    EXPECT_EQ(evasi, (QStringList{"11", "13", "14"}));
    // No lock row outlives the run: quote 12's went back with its commit and was released.
    EXPECT_EQ(Righe(db, "select * from LockGest order by Tipo, NumReg", {"Tipo", "NumReg"}),
              QStringList{});
    EXPECT_EQ(db.Conta("DocDaElab"), 0);

    // The next run converts quote 12.
    if (SuServer()) {
        db.Esegui("drop trigger RifiutaCommit on FatDett");
    }
    {
        const ConnessioneProgramma connessione(db.Nome());
        EXPECT_EQ(CorsaPostazione(QStringLiteral("mario"), 11, 14),
                  QStringList{QStringLiteral("Elaborazione terminata")});
    }
    EXPECT_TRUE(ControllaPreventivo(db, 12, 1));
    EXPECT_EQ(db.Conta("LockGest"), 0);
}

}  // namespace
