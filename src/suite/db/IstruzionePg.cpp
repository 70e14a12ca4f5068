/*
 * Runs one SQL statement on PostgreSQL through libpq, with "$n" placeholders: one with parameters
 * is prepared on the server under a name from the backend and run with text values; one without is
 * sent as text each run. Bound values wait as strings, each with a Null flag. The statement runs
 * at the first Passo or the first column request, the whole result is held, and Passo moves an
 * index over its rows. Column names, kinds and sources are read once per run; Azzera clears values
 * and result but keeps the prepared name.
 */
#include "suite/db/IstruzionePg.h"

#include "suite/db/ValoriCampo.h"
#include "suite/db/ValoriServer.h"
#include "suite/values/Errore.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <cstring>

IstruzionePg::IstruzionePg(BackendPg& backend, const QString& sql, bool catalogo)
    : m_backend(backend),
      m_sql(AnalizzaSql(sql, StileSegnaposto::Dollaro)),
      m_testo(m_sql.testo.toUtf8()),
      m_catalogo(catalogo),
      m_valori(static_cast<size_t>(m_sql.numParametri)),
      m_nulli(static_cast<size_t>(m_sql.numParametri), true) {
    // A statement the parse marks as changing the schema calls the backend's DimenticaTabelle
    // here, before it has run.
    if (m_sql.cambiaSchema) {
        m_backend.DimenticaTabelle();
    }
    if (m_sql.numParametri > 0) {
        PreparaSulServer();
    }
}

void IstruzionePg::PreparaSulServer() const {
    // The server infers each value's type from where it stands, as for a literal.
    std::string nome = m_backend.NuovoNome();
    BackendPg::Invio invio;
    invio.tipo = BackendPg::Invio::Preparazione;
    invio.nome = nome.c_str();
    invio.testo = m_testo.constData();
    m_backend.Invia(invio);
    if (!m_nome.empty()) {
        m_backend.Dealloca(std::move(m_nome));
    }
    m_nome = std::move(nome);
}

IstruzionePg::~IstruzionePg() {
    if (!m_nome.empty()) {
        m_backend.Dealloca(std::move(m_nome));
    }
}

void IstruzionePg::ControllaIndice(int indice) const {
    if (indice < 0 || indice >= m_sql.numParametri) {
        SollevaErrore(ErrIndice, QStringLiteral("Parametro SQL %1 inesistente").arg(indice + 1));
    }
}

void IstruzionePg::Lega(int indice, const Variant& valore, TipoCampo tipo) {
    ControllaIndice(indice);
    const auto i = static_cast<size_t>(indice);
    m_nulli[i] = !TestoDaLegare(valore, tipo, m_valori[i]);
}

void IstruzionePg::LegaCella(int indice, const Cella& cella, TipoCampo tipo) {
    // A whole number bound to anything but a flag goes as decimal text of all its bits: 5000000000
    // as "5000000000".
    if (cella.tipo == Cella::Intero && tipo != TipoCampo::Flag) {
        // Whole numbers of all 64 bits (a Variant holds 32).
        ControllaIndice(indice);
        const auto i = static_cast<size_t>(indice);
        m_valori[i] = std::to_string(cella.intero);
        m_nulli[i] = false;
        return;
    }
    if (cella.tipo != Cella::Testo) {
        Lega(indice, VariantDa(cella), tipo);
        return;
    }
    ControllaIndice(indice);
    // Only a text holding a NUL byte is turned into a QString for ControllaNul; other texts are
    // copied as their raw UTF-8 bytes.
    if (std::memchr(cella.testo, 0, cella.lunghezza)) {
        ControllaNul(QString::fromUtf8(cella.testo, cella.lunghezza));
    }
    const auto i = static_cast<size_t>(indice);
    m_valori[i].assign(cella.testo, cella.lunghezza);
    m_nulli[i] = false;
}

void IstruzionePg::Esegui() const {
    BackendPg::Invio invio;
    // The pointers point into m_valori and live only through this call; a null pointer marks a
    // Null value.
    std::vector<const char*> valori(m_valori.size());
    if (!m_nome.empty()) {
        for (size_t i = 0; i < m_valori.size(); ++i) {
            valori[i] = m_nulli[i] ? nullptr : m_valori[i].c_str();
        }
        invio.tipo = BackendPg::Invio::Preparata;
        invio.nome = m_nome.c_str();
        invio.numValori = m_sql.numParametri;
        invio.valori = valori.data();
    } else {
        invio.tipo = BackendPg::Invio::Testo;
        invio.testo = m_testo.constData();
    }
    try {
        m_risultato = m_backend.Invia(invio);
    } catch (const Errore& e) {
        // Another connection changed the columns of a table the statement reads since it was
        // prepared ("cached plan must not change result type"): outside a transaction it is
        // prepared again and run with the columns of now, as SQLite does by itself.
        if (m_nome.empty() || !e.origine().endsWith(QStringLiteral("0A000")) ||
            PQtransactionStatus(m_backend.conn()) != PQTRANS_IDLE) {
            throw;
        }
        // Retried once, only for a prepared statement, an origin ending in 0A000 and no
        // transaction open; a second failure propagates. invio.nome is set again because the old
        // pointer pointed into the name just released.
        PreparaSulServer();
        invio.nome = m_nome.c_str();
        m_risultato = m_backend.Invia(invio);
    }
    m_eseguita = true;
    // -1 stands before the first row; a command returns no rows, so its Passo answers false at
    // once.
    m_riga = -1;
    m_righe = PQntuples(m_risultato.get());
    m_conColonne = false;
}

bool IstruzionePg::Passo() {
    if (!m_eseguita) {
        Esegui();
    }
    // With 2 rows, calls give true (row 0), true (row 1), then false with m_riga at 2; later calls
    // stay false until Azzera lets it run again.
    if (m_riga + 1 < m_righe) {
        ++m_riga;
        return true;
    }
    m_riga = m_righe;
    return false;
}

void IstruzionePg::Azzera() {
    // Every value goes back to Null; m_nome stays, so the next run reuses the prepared statement.
    for (size_t i = 0; i < m_nulli.size(); ++i) {
        m_nulli[i] = true;
    }
    m_risultato.reset();
    m_eseguita = false;
    m_righe = 0;
    m_riga = -1;
    m_conColonne = false;
    m_colonne.clear();
}

int IstruzionePg::NumColonne() const {
    LeggiColonne();
    return static_cast<int>(m_colonne.size());
}

InfoColonna IstruzionePg::Colonna(int indice) const {
    LeggiColonne();
    return m_colonne[static_cast<size_t>(indice)].info;
}

void IstruzionePg::LeggiColonne() const {
    if (!m_eseguita) {
        Esegui();
    }
    if (m_conColonne) {
        return;
    }
    m_colonne.clear();
    const PGresult* r = m_risultato.get();
    const int n = PQnfields(r);
    m_colonne.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        ColonnaPg& c = m_colonne[static_cast<size_t>(i)];
        c.info.nome = QString::fromUtf8(PQfname(r, i));
        TipoCampo tipo = TipoCampo::Sconosciuto;
        c.famiglia = m_backend.FamigliaDi(PQftype(r, i), &tipo, !m_catalogo);
        if (m_catalogo) {
            continue;
        }
        const Oid tabella = PQftable(r, i);
        const int colonna = PQftablecol(r, i);
        // libpq gives InvalidOid or 0 for a column that is not a plain table column.
        if (tabella != InvalidOid && colonna > 0) {
            const BackendPg::NomiTabella& nomi = m_backend.NomiDi(tabella);
            c.info.tabella = nomi.tabella;
            c.info.colonnaOrigine = nomi.colonne.value(colonna);
            // A column of a table has its kind; an expression is read as it comes.
            c.info.tipo = tipo;
            const int mod = PQfmod(r, i);
            // A text typmod counts a 4-byte header: varchar(30) reports 34, giving length 30.
            if (tipo == TipoCampo::Testo && mod > 4) {
                c.info.lunghezza = mod - 4;
            }
        }
    }
    m_conColonne = true;
}

Cella IstruzionePg::LeggiCella(int i, TipoCampo tipo, ArenaTesti& arena) const {
    LeggiColonne();
    if (i < 0 || i >= static_cast<int>(m_colonne.size())) {
        SollevaErrore(ErrIndice, QStringLiteral("Colonna %1 inesistente nel risultato").arg(i + 1));
    }
    const PGresult* r = m_risultato.get();
    // Before the first Passo, past the last row, and for a Null, the cell is empty.
    if (m_riga < 0 || m_riga >= m_righe || PQgetisnull(r, m_riga, i)) {
        return Cella();
    }
    return CellaDaTestoPg(m_colonne[static_cast<size_t>(i)].famiglia, tipo,
                          PQgetvalue(r, m_riga, i), static_cast<size_t>(PQgetlength(r, m_riga, i)),
                          arena);
}

Variant IstruzionePg::Valore(int indice, TipoCampo tipo) const {
    ArenaTesti arena;
    return VariantDa(LeggiCella(indice, tipo, arena));
}

int64_t IstruzionePg::RigheCambiate() const {
    if (!m_eseguita || m_sql.solaLettura || !m_risultato) {
        return 0;
    }
    // PQcmdTuples gives an empty string for a command without a count, which strtoll reads as 0.
    return std::strtoll(PQcmdTuples(m_risultato.get()), nullptr, 10);
}
