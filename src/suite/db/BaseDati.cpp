/*
 * Conn raises a driver error when the handle has no connection; the two existence checks test the
 * connection first and turn any thrown failure into false.
 */
#include "suite/db/BaseDati.h"

#include "suite/values/Errore.h"

GestConnessione& BaseDati::Conn() const {
    if (!m_conn) {
        throw Errore(ErrDriver, QStringLiteral("Database non aperto"), QStringLiteral("BaseDati"));
    }
    return *m_conn;
}

bool BaseDati::EsisteTabella(const QString& tabella) const {
    try {
        return m_conn && DatabaseDao().EsisteTabella(tabella);
    } catch (...) {
        return false;
    }
}

bool BaseDati::EsisteCampo(const QString& tabella, const QString& campo) const {
    try {
        return m_conn && DatabaseDao().EsisteCampo(tabella, campo);
    } catch (...) {
        return false;
    }
}
