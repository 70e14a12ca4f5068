/*
 * Writes a Schema into the database named nomeDb. CreaTabelle runs the dialect's create statements
 * for the chosen tables, and ScriviDemo adds the demo rows through the recordset layer. Each works
 * inside one transaction and reaches Conferma only after every statement has succeeded. An empty
 * soloTabelle means every table.
 */
#include "suite/db/ScriviSchema.h"

#include "suite/db/AmbitoTrans.h"
#include "suite/db/Dialetto.h"
#include "suite/db/GestConnessione.h"
#include "suite/db/GestRecordset.h"
#include "suite/values/Errore.h"

#include <vector>

void CreaTabelle(const Schema& schema, GestConnessione& conn, const QString& nomeDb,
                 const QStringList& soloTabelle) {
    std::vector<const TabellaSchema*> scelte;
    if (soloTabelle.isEmpty()) {
        for (const TabellaSchema& t : schema.Tabelle()) {
            scelte.push_back(&t);
        }
    } else {
        // Keeps the order given; an unknown name throws before any statement runs.
        for (const QString& nome : soloTabelle) {
            const TabellaSchema* t = schema.Tabella(nome);
            if (!t) {
                throw Errore(ErrDriver,
                             QStringLiteral("Lo schema non definisce la tabella %1").arg(nome),
                             QStringLiteral("Schema"));
            }
            scelte.push_back(t);
        }
    }
    // The dialect can turn one table into several statements.
    const Dialetto& dialetto = conn.DialettoDb(nomeDb);
    AmbitoTrans ambito = conn.IniziaTrans(nomeDb);
    for (const TabellaSchema* t : scelte) {
        for (const QString& sql : dialetto.CreaTabella(*t)) {
            conn.EseguiSql(nomeDb, sql);
        }
    }
    ambito.Conferma();
}

void ScriviDemo(const Schema& schema, GestConnessione& conn, const QString& nomeDb,
                const QStringList& soloTabelle) {
    GestRecordset rs;
    AmbitoTrans ambito = conn.IniziaTrans(nomeDb);
    for (const RigheDemo& d : schema.Demo()) {
        // The filter ignores case; a listed table with no demo rows just writes nothing.
        if (!soloTabelle.isEmpty() && !soloTabelle.contains(d.tabella, Qt::CaseInsensitive)) {
            continue;
        }
        const QString chiave = rs.ApriRs(
            conn, nomeDb, {}, QStringLiteral("SELECT * FROM %1 WHERE 0 = 1").arg(d.tabella));
        try {
            for (const QStringList& riga : d.righe) {
                rs.Aggiungi(chiave);
                for (int i = 0; i < d.colonne.size(); ++i) {
                    // Values are passed as text; the recordset converts each one to its column's
                    // kind.
                    rs.ScriviCampo(chiave, d.colonne[i],
                                   riga[i].isNull() ? Variant::Null() : Variant(riga[i]));
                }
                rs.Aggiorna(chiave);
            }
        } catch (const Errore& e) {
            // Adds the demo block's file:line in front of the message, keeping the error's number
            // and origin.
            throw Errore(e.numero(), QStringLiteral("%1: %2").arg(d.origine, e.descrizione()),
                         e.origine());
        }
        rs.ChiudiRs(chiave);
    }
    ambito.Conferma();
}
