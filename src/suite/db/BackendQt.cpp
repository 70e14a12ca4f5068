#include "suite/db/BackendQt.h"

#include "suite/db/DialettoPostgres.h"
#include "suite/db/IstruzioneQt.h"
#include "suite/values/Errore.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <utility>

int NumeroDaSqlstate(QStringView s) {
    if (s == u"23505") {
        return ErrChiaveDuplicata;
    }
    if (s == u"40001") {
        return ErrDatiCambiati;
    }
    if (s == u"55P03" || s == u"40P01") {
        return ErrDatiBloccati;
    }
    if (s == u"28P01" || s == u"28000") {
        return ErrLoginSql;
    }
    return ErrDriver;
}

BackendQt::BackendQt(Via via, const QString& driver)
    : m_via(via),
      m_nomeConnessione(QStringLiteral("evaspre-") +
                        QUuid::createUuid().toString(QUuid::WithoutBraces)) {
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
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_nomeConnessione);
}

const Dialetto& BackendQt::dialetto() const {
    return DialettoPostgres::Istanza();
}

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
    throw Errore(
        numero, DescrizioneErrore(numero) + QStringLiteral(" (") + testo + u')',
        (m_via == Via::Postgres ? QStringLiteral("PostgreSQL ") : QStringLiteral("ODBC ")) +
            sqlstate);
}

void BackendQt::SollevaDaConnessione(const QString& azione) {
    const QSqlError e = m_db.lastError();
    QString sqlstate = m_via == Via::Postgres ? e.nativeErrorCode() : QString();
    if (m_via == Via::Odbc) {
        sqlstate = SqlstateOdbc(m_db);
    }
    if (e.type() == QSqlError::NoError) {
        throw Errore(ErrDriver, DescrizioneErrore(ErrDriver) + QStringLiteral(" (") + azione + u')',
                     QStringLiteral("Qt SQL"));
    }
    Solleva(e, sqlstate);
}

std::unique_ptr<IstruzioneDb> BackendQt::Prepara(const QString& sql) {
    return std::make_unique<IstruzioneQt>(*this, sql);
}

void BackendQt::EseguiDiretto(const QString& sql) {
    IstruzioneQt st(*this, sql, true);
    while (st.Passo()) {
    }
}

void BackendQt::ImpostaSessione(int secondiAttesa) {
    // The layer's literals double quotes and nothing else: backslashes must stay plain.
    EseguiDiretto(QStringLiteral("SET standard_conforming_strings = on"));
    EseguiDiretto(QStringLiteral("SET DateStyle = 'ISO, YMD'"));
    // The server's notices ("... does not exist, skipping") are no business of the user's.
    EseguiDiretto(QStringLiteral("SET client_min_messages = warning"));
    ImpostaAttesa(secondiAttesa);
}

void BackendQt::Inizia() {
    if (!m_db.transaction()) {
        SollevaDaConnessione(QStringLiteral("inizio della transazione"));
    }
    m_inTransazione = true;
    m_attesaInTransazione = false;
}

void BackendQt::Conferma() {
    m_rilascioSospeso.clear();
    const bool riuscita = m_db.commit();
    if (!riuscita) {
        // A transaction that a failure spoiled ends rolled back: the caller rolls back too.
        SollevaDaConnessione(QStringLiteral("conferma della transazione"));
    }
    m_inTransazione = false;
}

void BackendQt::Annulla() {
    m_rilascioSospeso.clear();
    const bool riuscita = m_db.rollback();
    m_inTransazione = false;
    if (m_attesaInTransazione) {
        // A setting changed inside the transaction went with it.
        m_attesaInTransazione = false;
        ImpostaAttesa(m_secondiAttesa);
    }
    if (!riuscita) {
        SollevaDaConnessione(QStringLiteral("annullamento della transazione"));
    }
}

// On the server every write inside a transaction runs under a savepoint, which would cost
// two round trips more than the write itself. A savepoint's release is held back and sent with
// whatever the transaction sends next of the kind (the next savepoint), or left to the commit
// or rollback, which end it anyway; the rollback to a savepoint and its release go together.
// Releasing a savepoint never fails in a transaction that is still sound, and a transaction a
// failure spoiled refuses the next statement as it would have refused the release.
void BackendQt::CreaPunto(const QString& nome) {
    if (!m_rilascioSospeso.isEmpty()) {
        const QString rilascio = std::exchange(m_rilascioSospeso, QString());
        EseguiSequenza(QStringLiteral("RELEASE SAVEPOINT ") + rilascio +
                       QStringLiteral("; SAVEPOINT ") + nome);
        return;
    }
    EseguiDiretto(QStringLiteral("SAVEPOINT ") + nome);
}

void BackendQt::RilasciaPunto(const QString& nome) {
    if (m_via == Via::Postgres && m_inTransazione) {
        // A release still held back was of a savepoint inside this one: this one takes it.
        m_rilascioSospeso = nome;
        return;
    }
    EseguiDiretto(QStringLiteral("RELEASE SAVEPOINT ") + nome);
}

void BackendQt::TornaAlPunto(const QString& nome) {
    // Savepoints begun inside this one go with the rollback to it.
    m_rilascioSospeso.clear();
    if (m_via == Via::Postgres) {
        EseguiSequenza(QStringLiteral("ROLLBACK TO SAVEPOINT ") + nome +
                       QStringLiteral("; RELEASE SAVEPOINT ") + nome);
    } else {
        EseguiDiretto(QStringLiteral("ROLLBACK TO SAVEPOINT ") + nome);
        EseguiDiretto(QStringLiteral("RELEASE SAVEPOINT ") + nome);
    }
    if (m_attesaInTransazione) {
        ImpostaAttesa(m_secondiAttesa);
    }
}

void BackendQt::EseguiSequenza(const QString& sql) {
    // The layer's own transaction statements, in one round trip (PostgreSQL's simple query
    // protocol takes several; the first that fails stops the rest and is the answer).
    QSqlQuery q(m_db);
    if (!q.exec(sql)) {
        Solleva(q.lastError(), q.lastError().nativeErrorCode());
    }
}

void BackendQt::ImpostaAttesa(int secondi) {
    m_secondiAttesa = secondi;
    // 0 would mean "wait for ever" to the server: the shortest wait instead.
    const QString durata = secondi > 0 ? QStringLiteral("%1s").arg(secondi) : QStringLiteral("1ms");
    EseguiDiretto(QStringLiteral("SET lock_timeout = '") + durata + u'\'');
    if (m_inTransazione) {
        m_attesaInTransazione = true;
    }
}

InfoTabella BackendQt::LeggiTabella(const QString& nome) {
    // Names are created unquoted: the server holds them in lower case.
    IstruzioneQt st(*this, QStringLiteral(R"(
SELECT a.attname, t.typname, a.atttypmod, a.atthasdef,
       (SELECT array_position(i.indkey::int2[], a.attnum) FROM pg_catalog.pg_index i
         WHERE i.indrelid = a.attrelid AND i.indisprimary) AS poschiave
  FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_type t ON t.oid = a.atttypid
 WHERE a.attrelid = (SELECT c.oid FROM pg_catalog.pg_class c
                      WHERE c.relname = lower(CAST(?1 AS text))
                        AND c.relkind IN ('r', 'p', 'v', 'm', 'f')
                        AND pg_catalog.pg_table_is_visible(c.oid) LIMIT 1)
   AND a.attnum > 0 AND NOT a.attisdropped
 ORDER BY a.attnum)"),
                    true);
    st.Lega(0, Variant(nome), TipoCampo::Testo);
    InfoTabella info;
    std::vector<std::pair<int, QString>> chiave;
    while (st.Passo()) {
        ColonnaTabella c;
        c.nome = st.Valore(0, TipoCampo::Testo).testo();
        const QString tipo = st.Valore(1, TipoCampo::Testo).testo();
        c.tipo = DialettoPostgres::TipoDaNomeTipo(tipo);
        const int mod = st.Valore(2, TipoCampo::Intero).intero();
        if ((tipo == u"varchar" || tipo == u"bpchar") && mod > 4) {
            c.lunghezza = mod - 4;
        }
        c.predefinito = st.Valore(3, TipoCampo::Flag).flag();
        const Variant pos = st.Valore(4, TipoCampo::Intero);
        if (!pos.isVuotoONull()) {
            chiave.emplace_back(pos.intero(), c.nome);
        }
        info.colonne.push_back(std::move(c));
    }
    std::sort(chiave.begin(), chiave.end());
    for (const auto& k : chiave) {
        info.chiave << k.second;
    }
    if (info.esiste()) {
        info.nome = nome;
    }
    return info;
}

QStringList BackendQt::Tabelle() {
    IstruzioneQt st(*this, QStringLiteral(R"(
SELECT c.relname FROM pg_catalog.pg_class c
  JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
 WHERE c.relkind IN ('r', 'p') AND n.nspname NOT IN ('pg_catalog', 'information_schema')
   AND n.nspname NOT LIKE 'pg\_toast%' AND pg_catalog.pg_table_is_visible(c.oid)
 ORDER BY 1)"),
                    true);
    QStringList nomi;
    while (st.Passo()) {
        nomi << st.Valore(0, TipoCampo::Testo).testo();
    }
    return nomi;
}

const BackendQt::NomiTabella& BackendQt::NomiDi(unsigned oid) {
    auto it = m_nomi.find(oid);
    if (it != m_nomi.end()) {
        return it.value();
    }
    IstruzioneQt st(
        *this,
        QStringLiteral("SELECT c.relname, a.attnum, a.attname FROM pg_catalog.pg_class c "
                       "JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid "
                       "WHERE c.oid = CAST(?1 AS oid) AND a.attnum > 0"),
        true);
    st.Lega(0, Variant(QString::number(oid)), TipoCampo::Testo);
    NomiTabella n;
    while (st.Passo()) {
        n.tabella = st.Valore(0, TipoCampo::Testo).testo();
        n.colonne.insert(st.Valore(1, TipoCampo::Intero).intero(),
                         st.Valore(2, TipoCampo::Testo).testo());
    }
    return m_nomi.insert(oid, n).value();
}

FamigliaValore BackendQt::FamigliaDi(unsigned oid, TipoCampo* tipoColonna, bool cerca) {
    TipoCampo tipo = TipoCampo::Sconosciuto;
    FamigliaValore famiglia = FamigliaValore::Testo;
    switch (oid) {
        case 16:  // bool
            tipo = TipoCampo::Flag;
            famiglia = FamigliaValore::Booleano;
            break;
        case 21:  // int2: the suite's flags
            tipo = TipoCampo::Flag;
            famiglia = FamigliaValore::Intero;
            break;
        case 20:  // int8
        case 23:  // int4
        case 26:  // oid
            tipo = TipoCampo::Intero;
            famiglia = FamigliaValore::Intero;
            break;
        case 1700:  // numeric
            tipo = TipoCampo::Importo;
            famiglia = FamigliaValore::Decimale;
            break;
        case 700:  // float4
        case 701:  // float8
            tipo = TipoCampo::Doppio;
            famiglia = FamigliaValore::Reale;
            break;
        case 1082:  // date
            tipo = TipoCampo::Data;
            famiglia = FamigliaValore::Data;
            break;
        case 1114:  // timestamp
        case 1184:  // timestamptz
            tipo = TipoCampo::DataOra;
            famiglia = FamigliaValore::DataOra;
            break;
        case 18:    // char
        case 19:    // name
        case 25:    // text
        case 1042:  // bpchar
        case 1043:  // varchar
            tipo = TipoCampo::Testo;
            break;
        default: {
            // citext and other types of extensions: by their name, read once.
            if (!cerca) {
                break;
            }
            auto it = m_tipi.find(oid);
            if (it == m_tipi.end()) {
                IstruzioneQt st(*this,
                                QStringLiteral("SELECT typname FROM pg_catalog.pg_type "
                                               "WHERE oid = CAST(?1 AS oid)"),
                                true);
                st.Lega(0, Variant(QString::number(oid)), TipoCampo::Testo);
                const QString nome =
                    st.Passo() ? st.Valore(0, TipoCampo::Testo).testo() : QString();
                it = m_tipi.insert(oid, nome);
            }
            tipo = it.value() == u"citext" ? TipoCampo::Testo : TipoCampo::Sconosciuto;
            break;
        }
    }
    if (tipoColonna) {
        *tipoColonna = tipo;
    }
    return famiglia;
}
