#include "suite/db/BaseDati.h"

#include "suite/values/Errore.h"

GestConnessione& BaseDati::Conn() const {
    if (!m_conn) {
        throw Errore(ErrDriver, QStringLiteral("Database non aperto"), QStringLiteral("BaseDati"));
    }
    return *m_conn;
}
