/*
 * Helpers shared by the article updates of a movement row. They derive the level pair of a key and
 * read trimmed codes and numbers from a recordset. They also build SQL fragments whose values are
 * written by UtilDbase::FormattaSql. CreaRigaSeManca takes the table's columns from the built-in
 * schema and runs its insert inside a savepoint. AggiornaRiga, Somma and DataSeSuccessiva let a
 * caller compose one UPDATE whose arithmetic is done by the database.
 */
#include "stock/ArticoliRighe.h"

#include "company/ContestoAzienda.h"
#include "company/Livelli.h"
#include "suite/db/AmbitoTrans.h"
#include "suite/db/GestConnessione.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/Schema.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/values/ConfrontaTesti.h"
#include "suite/values/Errore.h"

namespace {

// Passes NormLivello an empty text for a Null or Empty value, and the value's text otherwise.
QString Livello(const Variant& v) {
    QString l = v.isVuotoONull() ? QString() : v.testo();
    return NormLivello(l);
}

// Joins each key column with its literal, so two pairs give "Col1 = v1 And Col2 = v2". An empty
// key gives an empty condition.
QString Condizione(const std::vector<std::pair<QString, Variant>>& chiave) {
    QStringList parti;
    for (const auto& [colonna, valore] : chiave) {
        parti << colonna + QStringLiteral(" = ") + UtilDbase::FormattaSql(valore);
    }
    return parti.join(QStringLiteral(" And "));
}

// These are the column types that CreaRigaSeManca fills with 0.
bool Numerica(TipoCampo tipo) {
    return tipo == TipoCampo::Intero || tipo == TipoCampo::Doppio || tipo == TipoCampo::Importo;
}

}  // namespace

std::pair<QString, QString> LivelliChiave(const ContestoAzienda& az, bool pbRigaLivello,
                                          const Variant& pvLivello1, const Variant& pvLivello2,
                                          int16_t piLivelli) {
    // Both levels start at kLivelloVuoto. They are replaced only for a level row of a company
    // whose Mag.GesTaglie parameter reads "S" after trimming.
    std::pair<QString, QString> l{kLivelloVuoto, kLivelloVuoto};
    if (!pbRigaLivello ||
        !Uguale(az.Host().LeggiParametro(QStringLiteral("Mag.GesTaglie")).testo().trimmed(), "S")) {
        return l;
    }
    // piLivelli 0 keeps both placeholders, 1 replaces only Livello1, and 2 or more replaces both.
    if (piLivelli >= 1) {
        l.first = Livello(pvLivello1);
    }
    if (piLivelli >= 2) {
        l.second = Livello(pvLivello2);
    }
    return l;
}

QString SqlLivelli(const std::pair<QString, QString>& livelli) {
    return QStringLiteral(" And Livello1 = ") + UtilDbase::FormattaSql(livelli.first) +
           QStringLiteral(" And Livello2 = ") + UtilDbase::FormattaSql(livelli.second);
}

QString Codice(GestRecordset& recs, const QString& chiave, QStringView campo) {
    const Variant v = recs.ValoreCampo(chiave, campo);
    return v.isVuotoONull() ? QString() : v.testo().trimmed();
}

double Numero(GestRecordset& recs, const QString& chiave, QStringView campo) {
    return UtilDbase::Valore(recs.ValoreCampo(chiave, campo));
}

bool CreaRigaSeManca(const ContestoAzienda& az, const QString& psTabella,
                     const std::vector<std::pair<QString, Variant>>& chiave) {
    // An unknown table throws before any SQL is run.
    const TabellaSchema* t = Schema::Incorporato().Tabella(psTabella);
    if (!t) {
        throw Errore(ErrDriver, QStringLiteral("Tabella non definita: ") + psTabella,
                     QStringLiteral("CreaRigaSeManca"));
    }
    QStringList colonne, valori;
    for (const auto& [colonna, valore] : chiave) {
        colonne << colonna;
        valori << UtilDbase::FormattaSql(valore);
    }
    // Every numeric column outside the table's key (matched regardless of case) is inserted as 0,
    // so a later Somma adds to a number. Key columns take only the values from chiave.
    for (const ColonnaTabella& c : t->colonne) {
        if (Numerica(c.tipo) && !t->chiave.contains(c.nome, Qt::CaseInsensitive)) {
            colonne << c.nome;
            valori << QStringLiteral("0");
        }
    }
    const QString sql = QStringLiteral("insert into ") + psTabella + QStringLiteral(" (") +
                        colonne.join(QStringLiteral(", ")) + QStringLiteral(") values (") +
                        valori.join(QStringLiteral(", ")) + u')';
    // The savepoint lets a failed insert be undone alone, without ending the enclosing
    // transaction.
    AmbitoTrans punto = az.db.PuntoSalvataggio();
    try {
        az.db.EseguiSql(sql);
        punto.Conferma();
        return true;
    } catch (const Errore& e) {
        punto.AnnullaSilenzioso();
        // Only a duplicate key, meaning the row already exists, becomes false. Every other error
        // is rethrown after the savepoint has been rolled back.
        if (UtilDbase::CodiceErrore(e.numero()) != ErrChiaveDuplicata) {
            throw;
        }
        return false;
    }
}

void AggiornaRiga(const ContestoAzienda& az, const QString& psTabella,
                  const QStringList& assegnazioni,
                  const std::vector<std::pair<QString, Variant>>& chiave) {
    // An empty list would produce "set  where", so no statement is run.
    if (assegnazioni.isEmpty()) {
        return;
    }
    az.db.EseguiSql(QStringLiteral("update ") + psTabella + QStringLiteral(" set ") +
                    assegnazioni.join(QStringLiteral(", ")) + QStringLiteral(" where ") +
                    Condizione(chiave));
}

QString Somma(const QString& colonna, double delta) {
    // For column Qta this gives "Qta = COALESCE(Qta, 0) + " followed by delta as FormattaSql
    // writes it. A negative delta subtracts.
    return colonna + QStringLiteral(" = COALESCE(") + colonna + QStringLiteral(", 0) + ") +
           UtilDbase::FormattaSql(delta);
}

QString DataSeSuccessiva(const QString& colonna, const Variant& data) {
    const QString d = UtilDbase::FormattaSql(data);
    // The CASE keeps the later of the stored date and the given one. The stored date stays only
    // when it is not Null and not earlier, so an equal date is left as it is.
    return colonna + QStringLiteral(" = CASE WHEN ") + colonna + QStringLiteral(" IS NULL OR ") +
           colonna + QStringLiteral(" < ") + d + QStringLiteral(" THEN ") + d +
           QStringLiteral(" ELSE ") + colonna + QStringLiteral(" END");
}
