#pragma once
// The whole content of a test's company database, table by table, for comparing two databases
// that went through the same work: every table of the schema, every row in key order (in the
// order of all its columns when it has no key), each row "Column=value|..." ("-" for Null).
// Columns a clock fills are left out: two runs never read the same time.

#include "common/DbProva.h"
#include "suite/db/Schema.h"

#include <QString>
#include <QStringList>
#include <map>
#include <set>
#include <utility>

// The clock columns, "Table.Column".
inline const QStringList& ColonneOrologio() {
    static const QStringList colonne = {QStringLiteral("LockGest.Ora"),
                                        QStringLiteral("NumeriRiservati.Ora")};
    return colonne;
}

inline std::map<QString, QStringList> ContenutoDb(DbProva& db) {
    std::map<QString, QStringList> contenuto;
    for (const TabellaSchema& t : Schema::Incorporato().Tabelle()) {
        QStringList colonne;
        for (const ColonnaTabella& c : t.colonne) {
            if (!ColonneOrologio().contains(t.nome + u'.' + c.nome, Qt::CaseInsensitive)) {
                colonne << c.nome;
            }
        }
        const QStringList ordine = t.chiave.isEmpty() ? colonne : t.chiave;
        const QStringList righe = db.Righe(
            QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(t.nome, ordine.join(u',')), colonne);
        QStringList etichettate;
        for (const QString& riga : righe) {
            const QStringList valori = riga.split(u'|');
            QStringList r;
            for (int i = 0; i < colonne.size(); ++i) {
                r << colonne[i] + u'=' + valori.value(i);
            }
            etichettate << r.join(u'|');
        }
        contenuto[t.nome] = etichettate;
    }
    return contenuto;
}

// What differs between two contents, one line a row: "Table - row" only in the first, "Table +
// row" only in the second, "Table: order" when the same rows come in another order. Empty when
// they are the same.
inline QStringList DifferenzeDb(const std::map<QString, QStringList>& primo,
                                const std::map<QString, QStringList>& secondo) {
    QStringList differenze;
    std::set<QString> tabelle;
    for (const auto& [t, r] : primo) {
        tabelle.insert(t);
    }
    for (const auto& [t, r] : secondo) {
        tabelle.insert(t);
    }
    for (const QString& t : tabelle) {
        const auto a = primo.find(t);
        const auto b = secondo.find(t);
        const QStringList ra = a == primo.end() ? QStringList() : a->second;
        const QStringList rb = b == secondo.end() ? QStringList() : b->second;
        if (ra == rb) {
            continue;
        }
        bool stesseRighe = ra.size() == rb.size();
        for (const QString& r : ra) {
            if (ra.count(r) != rb.count(r)) {
                differenze << t + QStringLiteral(" - ") + r;
                stesseRighe = false;
            }
        }
        for (const QString& r : rb) {
            if (ra.count(r) != rb.count(r)) {
                differenze << t + QStringLiteral(" + ") + r;
                stesseRighe = false;
            }
        }
        if (stesseRighe) {
            differenze << t + QStringLiteral(": order");
        }
    }
    differenze.removeDuplicates();
    return differenze;
}
