#pragma once

#include "suite/db/ApriBackend.h"
#include "suite/db/BackendDb.h"
#include "suite/db/BackendPg.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringView>
#include <memory>

class QSqlError;

// A database on a PostgreSQL server through Qt's ODBC driver and unixODBC (the server is
// detected on connect). The dialect is PostgreSQL's; so are the catalog queries that
// describe tables. Every session runs with standard_conforming_strings on (the layer's
// literals double quotes only) and lock_timeout set from the wait in seconds (3260 when it
// runs out). No isolation statement is sent: READ COMMITTED, the server's default.
class BackendQt : public BackendDb {
public:
    // A full "ODBC;" connect text or a ".dsn" file, through unixODBC. The password of the
    // parameters (if any) replaces the one of the text; the user is added when the text has
    // none. A wrong password raises 3031; a DBMS other than PostgreSQL is refused with
    // 3146. (ApriOdbc.cpp)
    static std::unique_ptr<BackendQt> ApriOdbc(const QString& nome,
                                               const ParametriApertura& parametri);
    ~BackendQt() override;

    const Dialetto& dialetto() const override;
    bool SuServer() const override { return true; }
    bool ScrittoreEsclusivo() const override { return false; }

    std::unique_ptr<IstruzioneDb> Prepara(const QString& sql) override;

    void Inizia() override;
    void Conferma() override;
    void Annulla() override;
    void CreaPunto(const QString& nome) override;
    void RilasciaPunto(const QString& nome) override;
    void TornaAlPunto(const QString& nome) override;

    InfoTabella LeggiTabella(const QString& nome) override;
    QStringList Tabelle() override;
    void ImpostaAttesa(int secondi) override;

    // ---- For the statements ----

    QSqlDatabase& db() { return m_db; }
    // A failure of Qt SQL as the program's error: the SQLSTATE decides the number.
    [[noreturn]] void Solleva(const QSqlError& errore, const QString& sqlstate);

private:
    explicit BackendQt(const QString& driver);
    // Runs a statement that takes no values and returns nothing.
    void EseguiDiretto(const QString& sql);
    // The session settings every connection starts with.
    void ImpostaSessione(int secondiAttesa);
    // Raises the error of the connection (begin, commit, rollback).
    [[noreturn]] void SollevaDaConnessione(const QString& azione);

    QString m_nomeConnessione;
    QSqlDatabase m_db;
    int m_secondiAttesa = 60;
    bool m_attesaInTransazione = false;
    bool m_inTransazione = false;
};

// Refuses (3146, with a clear message) a DBMS reached through ODBC that is not PostgreSQL.
void ControllaDbmsOdbc(const QString& nomeDbms);
