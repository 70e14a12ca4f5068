#include "suite/db/BackendPg.h"

#include "suite/db/DialettoPostgres.h"
#include "suite/db/IstruzionePg.h"
#include "suite/values/Errore.h"

#include <libpq-fe.h>

#include <algorithm>
#include <utility>

int NumeroDaSqlstate(QStringView s) {
    // Class 08, and the server ending the session (shut down, crashed, or the session
    // terminated by an administrator).
    if (s.startsWith(u"08") || s == u"57P01" || s == u"57P02" || s == u"57P03") {
        return ErrConnessionePersa;
    }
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

void LiberaRisultatoPg::operator()(pg_result* r) const {
    PQclear(r);
}

namespace {

// Prepared statements no longer wanted wait for this many before one round trip drops them.
constexpr size_t DeallocazioniInsieme = 16;

}  // namespace

BackendPg::BackendPg(pg_conn* conn) : m_conn(conn) {}

BackendPg::~BackendPg() {
    PQfinish(m_conn);
}

const Dialetto& BackendPg::dialetto() const {
    return DialettoPostgres::Istanza();
}

std::unique_ptr<IstruzioneDb> BackendPg::Prepara(const QString& sql) {
    return std::make_unique<IstruzionePg>(*this, sql);
}

std::string BackendPg::NuovoNome() {
    return "evaspre_" + std::to_string(++m_prossimoNome);
}

void BackendPg::Dealloca(std::string nome) {
    m_daDeallocare.push_back(std::move(nome));
    // A transaction that a failure spoiled refuses them: they wait for its end.
    if (m_daDeallocare.size() < DeallocazioniInsieme ||
        PQtransactionStatus(m_conn) != PQTRANS_IDLE || m_interruzione) {
        return;
    }
    std::string sql;
    for (const std::string& n : m_daDeallocare) {
        sql += "DEALLOCATE " + n + ";";
    }
    m_daDeallocare.clear();
    // A statement the server no longer holds costs nothing: no failure of this matters.
    PQclear(PQexec(m_conn, sql.c_str()));
}

void BackendPg::ControllaConnessione() const {
    if (m_interruzione) {
        throw *m_interruzione;
    }
}

void BackendPg::Solleva(const pg_result* r) {
    ControllaConnessione();
    Errore errore = ErroreDa(r, PQstatus(m_conn) != CONNECTION_OK);
    if (errore.numero() == ErrConnessionePersa) {
        // Every later call fails the same way: it names the first cause, not what libpq
        // says of a connection already gone.
        m_interruzione = errore;
    }
    throw errore;
}

Errore BackendPg::ErroreDa(const pg_result* r, bool persa) const {
    QString sqlstate;
    QString testo;
    if (r) {
        sqlstate = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
        testo = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
        const QString dettaglio = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL));
        if (!dettaglio.isEmpty()) {
            testo += QStringLiteral(": ") + dettaglio;
        }
    }
    if (testo.isEmpty()) {
        testo = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
    }
    if (testo.isEmpty()) {
        testo = PQstatus(m_conn) == CONNECTION_OK
                    ? QStringLiteral("errore sconosciuto del server")
                    : QStringLiteral("la connessione al server non è aperta");
    }
    const int numero = persa ? ErrConnessionePersa : NumeroDaSqlstate(sqlstate);
    return Errore(numero, DescrizioneErrore(numero) + QStringLiteral(" (") + testo + u')',
                  QStringLiteral("PostgreSQL ") + sqlstate);
}

RisultatoPg BackendPg::Controlla(pg_result* risultato) {
    RisultatoPg r(risultato);
    const ExecStatusType stato = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (stato != PGRES_COMMAND_OK && stato != PGRES_TUPLES_OK && stato != PGRES_EMPTY_QUERY &&
        stato != PGRES_PIPELINE_SYNC) {
        Solleva(r.get());
    }
    return r;
}

void BackendPg::EseguiDiretto(const QString& sql) {
    ControllaConnessione();
    // The simple query protocol takes several statements: the first that fails stops the
    // rest and is the answer.
    QByteArray testo;
    for (const QByteArray& q : std::exchange(m_sospese, {})) {
        testo += q + ';';
    }
    testo += sql.toUtf8();
    Controlla(PQexec(m_conn, testo.constData()));
}

pg_result* BackendPg::InviaSolo(const Invio& i) {
    switch (i.tipo) {
        case Invio::Preparazione:
            return PQprepare(m_conn, i.nome, i.testo, 0, nullptr);
        case Invio::Preparata:
            return PQexecPrepared(m_conn, i.nome, i.numValori, i.valori, nullptr, nullptr, 0);
        case Invio::Testo:
            break;
    }
    return PQexecParams(m_conn, i.testo, 0, nullptr, nullptr, nullptr, nullptr, 0);
}

namespace {

constexpr const char* PuntoPreparazione = "evaspre_preparazione";

bool Accoda(PGconn* conn, const char* sql) {
    return PQsendQueryParams(conn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
}

}  // namespace

RisultatoPg BackendPg::Invia(const Invio& i) {
    ControllaConnessione();
    const bool guardia =
        i.tipo == Invio::Preparazione && PQtransactionStatus(m_conn) == PQTRANS_INTRANS;
    if (m_sospese.empty() && !guardia) {
        return Controlla(InviaSolo(i));
    }
    // Libpq's pipeline: everything goes out together, the answers come back in order.
    std::vector<QByteArray> prima = std::exchange(m_sospese, {});
    const QByteArray punto(PuntoPreparazione);
    if (guardia) {
        prima.push_back("SAVEPOINT " + punto);
    }
    if (PQenterPipelineMode(m_conn) != 1) {
        Solleva(nullptr);
    }
    bool inviata = true;
    for (const QByteArray& q : prima) {
        inviata = inviata && Accoda(m_conn, q.constData());
    }
    switch (i.tipo) {
        case Invio::Preparazione:
            inviata = inviata && PQsendPrepare(m_conn, i.nome, i.testo, 0, nullptr) == 1;
            break;
        case Invio::Preparata:
            inviata = inviata && PQsendQueryPrepared(m_conn, i.nome, i.numValori, i.valori, nullptr,
                                                     nullptr, 0) == 1;
            break;
        case Invio::Testo:
            inviata = inviata && Accoda(m_conn, i.testo);
            break;
    }
    if (guardia) {
        inviata = inviata && Accoda(m_conn, ("RELEASE SAVEPOINT " + punto).constData());
    }
    inviata = inviata && PQpipelineSync(m_conn) == 1;
    // One answer per statement (a failure, or "not run" for those after it), then the sync.
    const size_t comandi = prima.size() + 1 + (guardia ? 1 : 0);
    RisultatoPg risultato, errore;
    size_t quale = 0;
    for (size_t k = 0; inviata && k < comandi; ++k) {
        RisultatoPg r(PQgetResult(m_conn));
        if (!r) {
            inviata = false;
            break;
        }
        while (PGresult* altro = PQgetResult(m_conn)) {
            PQclear(altro);
        }
        if (PQresultStatus(r.get()) == PGRES_FATAL_ERROR && !errore) {
            errore = std::move(r);
            quale = k;
        } else if (k == prima.size()) {
            risultato = std::move(r);
        }
    }
    if (inviata) {
        RisultatoPg sync(PQgetResult(m_conn));
        inviata = sync && PQresultStatus(sync.get()) == PGRES_PIPELINE_SYNC;
    }
    // Left whatever failed: a connection still in pipeline mode refuses every later call.
    const bool uscita = PQexitPipelineMode(m_conn) == 1;
    if (!inviata || !uscita) {
        // The connection failed under it (or is stuck in pipeline mode): nothing more can be
        // sent on it.
        m_interruzione = ErroreDa(errore.get(), true);
        throw *m_interruzione;
    }
    if (errore) {
        if (guardia && quale == prima.size()) {
            // The preparation failed under its own savepoint: the transaction goes on.
            try {
                EseguiDiretto(QStringLiteral("ROLLBACK TO SAVEPOINT %1; RELEASE SAVEPOINT %1")
                                  .arg(QLatin1String(PuntoPreparazione)));
            } catch (const Errore&) {
                // The preparation's failure is the one to report.
            }
        }
        Solleva(errore.get());
    }
    return Controlla(risultato.release());
}

void BackendPg::Inizia() {
    m_sospese.clear();
    if (!m_daDeallocare.empty()) {
        QString sql;
        for (const std::string& n : m_daDeallocare) {
            sql += QStringLiteral("DEALLOCATE ") + QString::fromStdString(n) + u';';
        }
        m_daDeallocare.clear();
        EseguiDiretto(sql + QStringLiteral("BEGIN"));
    } else {
        EseguiDiretto(QStringLiteral("BEGIN"));
    }
    m_inTransazione = true;
    m_attesaInTransazione = false;
}

void BackendPg::Conferma() {
    // The commit ends the savepoints: those held back need not go.
    m_sospese.clear();
    m_inTransazione = false;
    ControllaConnessione();
    RisultatoPg r = Controlla(PQexec(m_conn, "COMMIT"));
    // A transaction that a failure spoiled ends rolled back: the caller rolls back too.
    if (qstrcmp(PQcmdStatus(r.get()), "ROLLBACK") == 0) {
        throw Errore(ErrDriver,
                     DescrizioneErrore(ErrDriver) +
                         QStringLiteral(" (la transazione, guastata da un errore, è stata "
                                        "annullata)"),
                     QStringLiteral("PostgreSQL"));
    }
}

void BackendPg::Annulla() {
    m_sospese.clear();
    m_inTransazione = false;
    EseguiDiretto(QStringLiteral("ROLLBACK"));
    if (m_attesaInTransazione) {
        // A setting changed inside the transaction went with it.
        m_attesaInTransazione = false;
        ImpostaAttesa(m_secondiAttesa);
    }
}

// On the server every write inside a transaction runs under a savepoint, so that a failed
// statement leaves the transaction usable, as on SQLite; sent on its own it would cost two
// round trips more than the write itself. A savepoint and its release are held back and go
// with the next statement, in the same round trip (libpq's pipeline), or not at all: a
// savepoint under which nothing ran is dropped, releases are left to the commit or rollback,
// which end them anyway, and the rollback to a savepoint and its release go together.
// Releasing a savepoint never fails in a transaction that is still sound, and a transaction a
// failure spoiled refuses the statement that goes with it as it would have refused the
// release; the first failure of what goes together is reported by the statement's own call.
void BackendPg::CreaPunto(const QString& nome) {
    m_sospese.push_back("SAVEPOINT " + nome.toUtf8());
}

void BackendPg::RilasciaPunto(const QString& nome) {
    const QByteArray punto = "SAVEPOINT " + nome.toUtf8();
    if (!m_sospese.empty() && m_sospese.back() == punto) {
        m_sospese.pop_back();  // nothing ran under it
        return;
    }
    // Releases held back were of savepoints inside this one: this one takes them.
    while (!m_sospese.empty() && m_sospese.back().startsWith("RELEASE ")) {
        m_sospese.pop_back();
    }
    m_sospese.push_back("RELEASE " + punto);
}

void BackendPg::TornaAlPunto(const QString& nome) {
    const QByteArray punto = "SAVEPOINT " + nome.toUtf8();
    const auto it = std::find(m_sospese.begin(), m_sospese.end(), punto);
    if (it != m_sospese.end()) {
        // Never sent: neither was anything inside it.
        m_sospese.erase(it, m_sospese.end());
    } else {
        // What is held back was inside this savepoint: the rollback undoes it.
        m_sospese.clear();
        EseguiDiretto(QStringLiteral("ROLLBACK TO SAVEPOINT ") + nome +
                      QStringLiteral("; RELEASE SAVEPOINT ") + nome);
    }
    if (m_attesaInTransazione) {
        ImpostaAttesa(m_secondiAttesa);
    }
}

void BackendPg::ImpostaAttesa(int secondi) {
    m_secondiAttesa = secondi;
    EseguiDiretto(QStringLiteral("SET lock_timeout = '") + DialettoPostgres::DurataAttesa(secondi) +
                  u'\'');
    if (m_inTransazione) {
        m_attesaInTransazione = true;
    }
}

InfoTabella BackendPg::LeggiTabella(const QString& nome) {
    return DialettoPostgres::LeggiTabella(nome, [this](const QString& sql) {
        return std::make_unique<IstruzionePg>(*this, sql, true);
    });
}

QStringList BackendPg::Tabelle() {
    return DialettoPostgres::Tabelle(
        [this](const QString& sql) { return std::make_unique<IstruzionePg>(*this, sql, true); });
}

const BackendPg::NomiTabella& BackendPg::NomiDi(unsigned oid) {
    auto it = m_nomi.find(oid);
    if (it != m_nomi.end()) {
        return it.value();
    }
    IstruzionePg st(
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

FamigliaValore BackendPg::FamigliaDi(unsigned oid, TipoCampo* tipoColonna, bool cerca) {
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
                IstruzionePg st(*this,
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
