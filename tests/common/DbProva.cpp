#include "common/DbProva.h"

#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "suite/DbAperto.h"
#include "suite/Errore.h"
#include "suite/Schema.h"

DbProva::DbProva(const QStringList& tabelle, bool demo)
    : DbProva(Opzioni{tabelle, demo, true, Motore::Sqlite}) {}

DbProva::DbProva(const Opzioni& opzioni) : m_primaria(opzioni.primaria) {
    if (!m_cartella.isValid()) {
        throw Errore(ErrDriver, QStringLiteral("Cartella temporanea non disponibile"));
    }
    m_conn = std::make_unique<GestConnessione>();
    m_c = m_conn.get();
    m_nome = m_conn->CreaDb(m_cartella.filePath(QStringLiteral("azienda.db")));
    const Schema& schema = Schema::Incorporato();
    schema.CreaTabelle(*m_conn, m_nome, opzioni.tabelle);
    if (opzioni.demo) {
        schema.ScriviDemo(*m_conn, m_nome, opzioni.tabelle);
    }
    if (m_primaria) {
        // The fixture's connection takes the place of the primary one for the test.
        m_connPrecedente = std::move(gConn);
        m_nomePrecedente = gsNomeDb;
        gConn = std::move(m_conn);
        gsNomeDb = m_nome;
    }
}

DbProva::~DbProva() {
    if (m_primaria) {
        m_conn = std::move(gConn);
        gConn = std::move(m_connPrecedente);
        gsNomeDb = m_nomePrecedente;
    }
    m_conn.reset();
}

int64_t DbProva::Esegui(const QString& sql) {
    return m_c->EseguiSql(m_nome, sql);
}

Variant DbProva::Valore(const QString& sql) {
    IstruzioneDb& st = m_c->Db(m_nome).Istruzione(sql);
    Variant v;
    try {
        if (st.Passo()) {
            v = st.Valore(0, st.Colonna(0).tipo);
        }
    } catch (...) {
        st.Azzera();
        throw;
    }
    st.Azzera();
    return v;
}

int DbProva::Conta(const QString& tabella, const QString& condizione) {
    QString sql = QStringLiteral("SELECT count(*) FROM ") + tabella;
    if (!condizione.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + condizione;
    }
    return Valore(sql).intero();
}

void DbProva::CreaTabelle(const QString& testoSchema) {
    const Schema s = Schema::DaTesto(testoSchema, QStringLiteral("prova"));
    s.CreaTabelle(*m_c, m_nome);
    s.ScriviDemo(*m_c, m_nome);
}

void DbProva::Inserisci(const QString& tabella, const QString& righe) {
    QString testo = QStringLiteral("demo ") + tabella + u'\n';
    for (const QString& r : righe.split(u'\n')) {
        if (!r.trimmed().isEmpty()) {
            testo += QStringLiteral("    ") + r.trimmed() + u'\n';
        }
    }
    Schema::DaTesto(testo, QStringLiteral("prova")).ScriviDemo(*m_c, m_nome);
}

std::unique_ptr<GestConnessione> DbProva::NuovaConnessione() const {
    auto c = std::make_unique<GestConnessione>();
    c->ApriDb(m_nome);
    return c;
}
