// makedb [--demo [--guida FILE]] [--force] TARGET: creates the company database at TARGET (a
// SQLite file path, or a database name on the server) with every table of the schema files, and
// with --demo the small demo company; --guida also writes the demo's help file to FILE. An
// existing TARGET is refused unless --force.
#include "guidachm/GuidaDemo.h"
#include "suite/db/ApriBackend.h"
#include "suite/db/GestConnessione.h"
#include "suite/db/Schema.h"
#include "suite/db/ScriviSchema.h"
#include "suite/values/Errore.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

void Scrivi(FILE* f, const QString& testo) {
    std::fputs((testo + u'\n').toLocal8Bit().constData(), f);
}

int Uso() {
    Scrivi(stderr, QStringLiteral("Uso: makedb [--demo [--guida FILE]] [--force] DESTINAZIONE"));
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool demo = false;
    bool forza = false;
    QString destinazione;
    QString guida;
    const QStringList argomenti = app.arguments().mid(1);
    for (qsizetype i = 0; i < argomenti.size(); ++i) {
        const QString& a = argomenti.at(i);
        if (a == u"--guida" && i + 1 < argomenti.size() && guida.isEmpty()) {
            guida = argomenti.at(++i);
        } else if (a == u"--demo") {
            demo = true;
        } else if (a == u"--force") {
            forza = true;
        } else if (a.startsWith(u"-") || !destinazione.isEmpty()) {
            return Uso();
        } else {
            destinazione = a;
        }
    }
    if (destinazione.trimmed().isEmpty() || (!guida.isEmpty() && !demo)) {
        return Uso();
    }
    try {
        const Schema& schema = Schema::Incorporato();
        if (!forza && EsisteDatabase(destinazione)) {
            Scrivi(stderr, QStringLiteral("makedb: il database %1 esiste già; usare --force per "
                                          "sostituirlo")
                               .arg(destinazione));
            return 1;
        }
        GestConnessione conn;
        const QString nome = conn.CreaDb(destinazione, forza);
        CreaTabelle(schema, conn, nome);
        if (demo) {
            ScriviDemo(schema, conn, nome);
        }
        if (!guida.isEmpty() && !ScriviFileChm(guida, GuidaDemo())) {
            Scrivi(stderr, QStringLiteral("makedb: impossibile scrivere la guida %1").arg(guida));
            return 1;
        }
        Scrivi(stdout, QStringLiteral("Database creato: %1 (%2 tabelle%3)")
                           .arg(nome)
                           .arg(schema.Tabelle().size())
                           .arg(demo ? QStringLiteral(", dati dimostrativi") : QString()));
        return 0;
    } catch (const Errore& e) {
        Scrivi(stderr, QStringLiteral("makedb: ") + e.descrizione());
        return 1;
    }
}
