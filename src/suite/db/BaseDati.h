#pragma once

#include "suite/db/AmbitoTrans.h"
#include "suite/db/GestConnessione.h"

#include <QString>
#include <cstdint>

class DbAperto;
class Dialetto;

// A database open on a connection, handed around as one value in place of the pair
// (connection, database name) that every statement, recordset and transaction takes. A
// handle holds no connection of its own: the connection must outlive it. An empty handle
// (no connection) raises 3146 at its first use, as a database that is not open does.
class BaseDati {
public:
    BaseDati() = default;
    BaseDati(GestConnessione& conn, QString nome) : m_conn(&conn), m_nome(std::move(nome)) {}

    bool Valida() const { return m_conn != nullptr; }
    GestConnessione& Conn() const;
    const QString& Nome() const { return m_nome; }

    int64_t EseguiSql(const QString& sql, int opzione = 0) const {
        return Conn().EseguiSql(m_nome, sql, opzione);
    }
    const Dialetto& DialettoDb() const { return Conn().DialettoDb(m_nome); }
    AmbitoTrans IniziaTrans() const { return Conn().IniziaTrans(m_nome); }
    int LivelloTrans() const { return Conn().LivelloTrans(m_nome); }
    AmbitoTrans PuntoSalvataggio() const { return Conn().PuntoSalvataggio(m_nome); }
    SchemaDb DatabaseDao() const { return Conn().DatabaseDao(m_nome); }
    // Whether the table (the column of the table) exists. Any failure of the check, an empty
    // handle included, gives false, never "exists".
    bool EsisteTabella(const QString& tabella) const;
    bool EsisteCampo(const QString& tabella, const QString& campo) const;
    DbAperto& Db() const { return Conn().Db(m_nome); }

private:
    GestConnessione* m_conn = nullptr;
    QString m_nome;
};
