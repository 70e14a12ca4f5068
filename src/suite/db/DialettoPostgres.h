#pragma once

#include "suite/db/BackendDb.h"
#include "suite/db/Dialetto.h"

#include <functional>
#include <memory>

// The PostgreSQL dialect (also through ODBC): citext text columns (the database is created
// with LC_CTYPE 'C', so only ASCII letters fold), NUMERIC(19,4) amounts, DATE and TIMESTAMP
// without time zone (local time, never converted), row locks for Modifica, and a savepoint
// around the layer's inserts inside a transaction (a failed statement spoils it).
class DialettoPostgres : public Dialetto {
public:
    QString Nome() const override { return QStringLiteral("PostgreSQL"); }
    QString ConfrontoTesto(const QString& a, QStringView op, const QString& b) const override;
    QString Concatena(const QStringList& parti) const override;
    QString TipoColonna(const ColonnaTabella& colonna) const override;
    QStringList CreaTabella(const TabellaSchema& tabella) const override;
    QString SuffissoBloccoRiga() const override { return QStringLiteral(" FOR UPDATE"); }
    bool ErroreGuastaTransazione() const override { return true; }

    static const Dialetto& Istanza();

    // The kind of a column from the name of its PostgreSQL type (pg_type.typname).
    static TipoCampo TipoDaNomeTipo(QStringView tipo);

    // How long the server waits for a lock, from seconds, as lock_timeout takes it: 0 would
    // mean "for ever" to the server, so it is the shortest wait instead.
    static QString DurataAttesa(int secondi);

    // The catalog read by either road to the server (libpq, ODBC): a table as the database
    // holds it, and the names of every table, through statements that `prepara` makes.
    using PreparaCatalogo = std::function<std::unique_ptr<IstruzioneDb>(const QString&)>;
    static InfoTabella LeggiTabella(const QString& nome, const PreparaCatalogo& prepara);
    static QStringList Tabelle(const PreparaCatalogo& prepara);
};
