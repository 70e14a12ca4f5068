/*
 * Hands out the next number of a header table's sequence while several processes write to the same
 * database. ProssimoNumero reads the highest number of the year or year range and drops the
 * reservations below it. It then walks upward through Riserva, which inserts a row in
 * NumeriRiservati and loses to any process that inserted the same one first, and NumeroUsato,
 * which checks the table itself. A sequence is named by table, field and a series text derived
 * from the year, so different years or ranges never share reservations. IdProcesso tags each
 * reservation, so a process recognises its own.
 */
#include "company/Numerazione.h"

#include "company/ContestoAzienda.h"
#include "company/ParametriHost.h"
#include "suite/db/Dialetto.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/values/Data.h"
#include "suite/values/Errore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <QSysInfo>

namespace {

// Enough attempts for any number of workstations racing for the same sequence.
constexpr int kTentativi = 1000;

// This process among all those working on the database.
const QString& IdProcesso() {
    // Host name, process id and start time in milliseconds: the time keeps a later process that
    // reuses the same pid from claiming numbers reserved by an earlier one. It is built once, at
    // the first call.
    static const QString id = QSysInfo::machineHostName() + u':' +
                              QString::number(QCoreApplication::applicationPid()) + u':' +
                              QString::number(QDateTime::currentMSecsSinceEpoch());
    return id;
}

// Table and field names go into the statement as they are: only plain names pass.
void ControllaNome(const QString& nome) {
    // Names start with a letter or underscore and go on with letters, digits and underscores only,
    // so "Num Doc" or "Fatture;x" raise an error before any statement is built.
    static const QRegularExpression nomeRe(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!nomeRe.match(nome).hasMatch()) {
        throw Errore(ErrDriver, QStringLiteral("Nome di tabella o di campo non valido: ") + nome,
                     QStringLiteral("ProssimoNumero"));
    }
}

QString CondizioneSerie(const QString& tabella, const QString& campo, const QString& serie) {
    return QStringLiteral(" where Tabella = ") + UtilDbase::FormattaSql(tabella) +
           QStringLiteral(" and Campo = ") + UtilDbase::FormattaSql(campo) +
           QStringLiteral(" and Serie = ") + UtilDbase::FormattaSql(serie);
}

// Reserves the number; false when another process holds it. A number this process reserved
// before and has not used yet is its own again.
bool Riserva(const BaseDati& db, const QString& tabella, const QString& campo, const QString& serie,
             int32_t numero) {
    GestRecordset rs;
    try {
        const QString k =
            rs.ApriRs(db, {}, QStringLiteral("Select * from NumeriRiservati where 0=1"), false,
                      kRsModificabile);
        // The empty read (where 0=1) only opens the table for adding. The insert fails with a
        // duplicate key when the same reservation row already exists.
        rs.Aggiungi(k);
        rs.ScriviCampo(k, u"Tabella", tabella);
        rs.ScriviCampo(k, u"Campo", campo);
        rs.ScriviCampo(k, u"Serie", serie);
        rs.ScriviCampo(k, u"Numero", numero);
        rs.ScriviCampo(k, u"Processo", IdProcesso());
        rs.ScriviCampo(k, u"Ora", ::Data::daQDateTime(QDateTime::currentDateTime()));
        rs.Aggiorna(k);
        return true;
    } catch (const Errore& e) {
        // Only a duplicate key means another reservation is in the way; any other database error
        // reaches the caller.
        if (UtilDbase::CodiceErrore(e.numero()) != ErrChiaveDuplicata) {
            throw;
        }
    }
    const QString k =
        rs.ApriRs(db, {},
                  QStringLiteral("Select Processo from NumeriRiservati") +
                      CondizioneSerie(tabella, campo, serie) + QStringLiteral(" and Numero = ") +
                      UtilDbase::FormattaSql(numero),
                  false, kRsSoloLettura);
    // After losing the insert, the holder is read. A reservation held by this same process counts
    // as won, so a repeated call before the row is written returns the same number.
    return !rs.NessunRecord(k) && rs.LeggiCampo(k, u"Processo").testo() == IdProcesso();
}

bool NumeroUsato(const BaseDati& db, const QString& tabella, const QString& campo,
                 const QString& condizione, int32_t numero) {
    GestRecordset rs;
    // condizione already begins with " where " when it is given, so the number test is joined with
    // " and ".
    const QString k =
        rs.ApriRs(db, {},
                  QStringLiteral("Select ") + campo + QStringLiteral(" from ") + tabella +
                      (condizione.isEmpty() ? QStringLiteral(" where ")
                                            : condizione + QStringLiteral(" and ")) +
                      campo + QStringLiteral(" = ") + UtilDbase::FormattaSql(numero),
                  false, kRsSoloLettura);
    return !rs.NessunRecord(k);
}

}  // namespace

int32_t ProssimoNumero(const ContestoAzienda& az, int16_t piAnno, const QString& psTabella,
                       const QString& psCampo, bool pbAzzera) {
    ControllaNome(psTabella);
    ControllaNome(psCampo);
    const BaseDati& db = az.db;
    QString condizione;
    QString serie;
    // With Coge.AnnoAzzera 2020, year 2019 gives the condition anno < 2020 and the series "<2020",
    // and year 2021 gives anno >= 2020 and ">=2020". With 0, the whole table counts and the series
    // is "*".
    if (pbAzzera) {
        const int16_t annoAzzera =
            UtilDbase::Intero(az.Host().LeggiParametro(QStringLiteral("Coge.AnnoAzzera")));
        if (annoAzzera != 0) {
            const QString op = piAnno < annoAzzera ? QStringLiteral("<") : QStringLiteral(">=");
            condizione = QStringLiteral(" where anno ") + op + UtilDbase::FormattaSql(annoAzzera);
            serie = op + QString::number(annoAzzera);
        } else {
            serie = QStringLiteral("*");
        }
    } else {
        condizione = QStringLiteral(" where anno = ") + UtilDbase::FormattaSql(piAnno);
        serie = QString::number(piAnno);
    }
    // Only the top row of the descending order is needed; the dialect writes the row limit in its
    // own form.
    const QString sql = db.DialettoDb().PrimeRighe(
        QStringLiteral("Select ") + psCampo + QStringLiteral(" from ") + psTabella + condizione +
            QStringLiteral(" order by ") + psCampo + QStringLiteral(" DESC"),
        1);
    GestRecordset rs;
    const QString k = rs.ApriRs(db, {}, sql, false, kRsSoloLettura);
    int32_t numero = 1;
    // A highest stored number of 41 gives 42; an empty table or range starts at 1.
    if (!rs.NessunRecord(k)) {
        numero = rs.LeggiCampo(k, psCampo).intero() + 1;
    }
    rs.ChiudiRs(k);

    // Reservations below the number are taken by rows of the table (or were never used).
    db.EseguiSql(QStringLiteral("Delete from NumeriRiservati") +
                 CondizioneSerie(psTabella, psCampo, serie) + QStringLiteral(" and Numero < ") +
                 UtilDbase::FormattaSql(numero));
    // Each refused number moves on by one. If 42 is held by another process and 43 is already in
    // the table, the answer is 44.
    for (int i = 0; i < kTentativi; ++i, ++numero) {
        // A number the table already holds was read as free from an older view of the table
        // while its reservation went away: it is not free.
        if (Riserva(db, psTabella, psCampo, serie, numero) &&
            !NumeroUsato(db, psTabella, psCampo, condizione, numero)) {
            return numero;
        }
    }
    throw Errore(ErrDatiBloccati,
                 QStringLiteral("Nessun numero libero per la tabella ") + psTabella,
                 QStringLiteral("ProssimoNumero"));
}
