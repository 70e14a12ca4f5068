/*
 * Drives a PostgreSQL server through a Qt SQL connection that each instance registers under its
 * own name and removes when destroyed. Statements run through IstruzioneQt, which calls back into
 * db() and Solleva. Transactions use QSqlDatabase's own begin, commit and rollback, while
 * savepoints and session settings are sent as plain SQL. Two flags follow whether a transaction is
 * open and whether lock_timeout was changed inside it, so that a rollback can set the wait again.
 */
#include "suite/db/BackendQt.h"

#include "suite/db/DialettoPostgres.h"
#include "suite/db/IstruzioneQt.h"
#include "suite/values/Errore.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

// A random UUID after the prefix keeps this connection's name apart from every other in Qt's
// shared registry, so removeDatabase in the destructor drops only this one.
BackendQt::BackendQt(const QString& driver)
    : m_nomeConnessione(QStringLiteral("evaspre-") +
                        QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    // Checked before addDatabase so that a missing driver raises ErrDriver with the driver's name
    // instead of leaving an unusable connection behind.
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        throw Errore(ErrDriver,
                     QStringLiteral("Il driver %1 di Qt SQL non è installato").arg(driver),
                     QStringLiteral("Qt SQL"));
    }
    m_db = QSqlDatabase::addDatabase(driver, m_nomeConnessione);
}

BackendQt::~BackendQt() {
    if (m_db.isOpen()) {
        m_db.close();
    }
    // Qt expects no QSqlDatabase handle on a connection to be alive when it is removed; emptying
    // m_db first drops this object's own handle.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_nomeConnessione);
}

const Dialetto& BackendQt::dialetto() const {
    return DialettoPostgres::Istanza();
}

// The text falls back step by step: the server's message, then Qt's, then a message chosen by
// whether the connection is open. The error number comes from the SQLSTATE alone.
void BackendQt::Solleva(const QSqlError& errore, const QString& sqlstate) {
    const int numero = NumeroDaSqlstate(sqlstate);
    QString testo = errore.databaseText().trimmed();
    if (testo.isEmpty()) {
        testo = errore.text().trimmed();
    }
    if (testo.isEmpty()) {
        testo = m_db.isOpen() ? QStringLiteral("errore sconosciuto del driver")
                              : QStringLiteral("la connessione al server non è aperta");
    }
    throw Errore(numero, DescrizioneErrore(numero) + QStringLiteral(" (") + testo + u')',
                 QStringLiteral("ODBC ") + sqlstate);
}

// When Qt reports no error for the failed call, the action passed in names what failed, under
// ErrDriver.
void BackendQt::SollevaDaConnessione(const QString& azione) {
    const QSqlError e = m_db.lastError();
    const QString sqlstate = SqlstateOdbc(m_db);
    if (e.type() == QSqlError::NoError) {
        throw Errore(ErrDriver, DescrizioneErrore(ErrDriver) + QStringLiteral(" (") + azione + u')',
                     QStringLiteral("Qt SQL"));
    }
    Solleva(e, sqlstate);
}

std::unique_ptr<IstruzioneDb> BackendQt::Prepara(const QString& sql) {
    return std::make_unique<IstruzioneQt>(*this, sql);
}

// Steps until the statement reports no more rows, so a statement that returns rows is drained and
// its results dropped.
void BackendQt::EseguiDiretto(const QString& sql) {
    IstruzioneQt st(*this, sql);
    while (st.Passo()) {
    }
}

void BackendQt::ImpostaSessione(int secondiAttesa) {
    // The layer's literals double quotes and nothing else: backslashes must stay plain.
    EseguiDiretto(QStringLiteral("SET standard_conforming_strings = on"));
    EseguiDiretto(QStringLiteral("SET DateStyle = 'ISO, YMD'"));
    // The server's notices ("... does not exist, skipping") are no business of the user's.
    EseguiDiretto(QStringLiteral("SET client_min_messages = warning"));
    // Last, so that m_secondiAttesa holds the wait of this session once the settings are in place.
    ImpostaAttesa(secondiAttesa);
}

void BackendQt::Inizia() {
    if (!m_db.transaction()) {
        SollevaDaConnessione(QStringLiteral("inizio della transazione"));
    }
    m_inTransazione = true;
    // A new transaction has changed no setting yet.
    m_attesaInTransazione = false;
}

void BackendQt::Conferma() {
    const bool riuscita = m_db.commit();
    if (!riuscita) {
        // A transaction that a failure spoiled ends rolled back: the caller rolls back too.
        SollevaDaConnessione(QStringLiteral("conferma della transazione"));
    }
    m_inTransazione = false;
}

void BackendQt::Annulla() {
    const bool riuscita = m_db.rollback();
    // Both flags are put right before the error can be raised, since SollevaDaConnessione never
    // returns.
    m_inTransazione = false;
    if (m_attesaInTransazione) {
        // A setting changed inside the transaction went with it.
        m_attesaInTransazione = false;
        // Runs with m_inTransazione already false, so ImpostaAttesa does not set the flag again.
        ImpostaAttesa(m_secondiAttesa);
    }
    if (!riuscita) {
        SollevaDaConnessione(QStringLiteral("annullamento della transazione"));
    }
}

void BackendQt::CreaPunto(const QString& nome) {
    EseguiDiretto(QStringLiteral("SAVEPOINT ") + nome);
}

void BackendQt::RilasciaPunto(const QString& nome) {
    EseguiDiretto(QStringLiteral("RELEASE SAVEPOINT ") + nome);
}

void BackendQt::TornaAlPunto(const QString& nome) {
    EseguiDiretto(QStringLiteral("ROLLBACK TO SAVEPOINT ") + nome);
    // The savepoint is released after the rollback to it, so that the savepoint does not stay
    // open.
    EseguiDiretto(QStringLiteral("RELEASE SAVEPOINT ") + nome);
    // When the wait was changed in this transaction it is sent again, since a change made after
    // the savepoint went with the rollback; inside the transaction the flag stays set.
    if (m_attesaInTransazione) {
        ImpostaAttesa(m_secondiAttesa);
    }
}

void BackendQt::ImpostaAttesa(int secondi) {
    m_secondiAttesa = secondi;
    // The value is a quoted literal in a SET statement; DurataAttesa turns the seconds into the
    // text placed between the quotes.
    EseguiDiretto(QStringLiteral("SET lock_timeout = '") + DialettoPostgres::DurataAttesa(secondi) +
                  u'\'');
    // Records the change so that Annulla can restore the wait after a rollback drops it.
    if (m_inTransazione) {
        m_attesaInTransazione = true;
    }
}

InfoTabella BackendQt::LeggiTabella(const QString& nome) {
    // The catalog queries run as IstruzioneQt statements on this connection, built by the lambda.
    return DialettoPostgres::LeggiTabella(
        nome, [this](const QString& sql) { return std::make_unique<IstruzioneQt>(*this, sql); });
}

QStringList BackendQt::Tabelle() {
    return DialettoPostgres::Tabelle(
        [this](const QString& sql) { return std::make_unique<IstruzioneQt>(*this, sql); });
}
