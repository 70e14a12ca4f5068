// The SELECTs of the three selection grids, on the current user's rows of the work tables.
#include "manualsel/scPreEvaManu.h"

#include "company/ContestoAzienda.h"
#include "run/SqlRun.h"

namespace {

// The fields of a grid placed by its order codes: a code from 1 to the number of orderable
// standard fields names one (code + primo - 1 in the list), one above 100 an extra column;
// a field already placed, or a code naming nothing, takes no column. The rest follow in their
// order, the extra columns last.
struct Piazzamento {
    QStringList lista;  // as in the SELECT
    QStringList campi;  // as the grid reads them
    std::vector<int> colStandard;
    std::vector<int> colExtra;
};

Piazzamento Piazza(const QStringList& standard, int primo, const QStringList& extra,
                   const QStringList& nomiExtra, const std::vector<int>& ordine) {
    Piazzamento p;
    p.colStandard.assign(static_cast<size_t>(standard.size()), -1);
    p.colExtra.assign(static_cast<size_t>(extra.size()), -1);
    // A field not yet placed takes the next column.
    auto aggiungi = [&](int& col, const QString& sql, const QString& nome) {
        if (col < 0) {
            col = static_cast<int>(p.lista.size());
            p.lista << sql;
            p.campi << nome;
        }
    };
    auto aggiungiStd = [&](int n) {
        aggiungi(p.colStandard[static_cast<size_t>(n)], standard[n], standard[n]);
    };
    auto aggiungiExtra = [&](int n) {
        aggiungi(p.colExtra[static_cast<size_t>(n)], extra[n], nomiExtra[n]);
    };
    for (int n = 0; n < primo; ++n) {
        aggiungiStd(n);
    }
    const int ordinabili = static_cast<int>(standard.size()) - primo;
    for (int codice : ordine) {
        if (codice >= 1 && codice <= ordinabili) {
            aggiungiStd(primo + codice - 1);
        } else if (codice > 100 && codice - 100 <= extra.size()) {
            aggiungiExtra(codice - 101);
        }
    }
    for (int n = primo; n < standard.size(); ++n) {
        aggiungiStd(n);
    }
    for (int n = 0; n < extra.size(); ++n) {
        aggiungiExtra(n);
    }
    return p;
}

QString Utente(const ContestoAzienda& az) {
    return Lett(UtenteRun(az), kTipoTesto);
}

}  // namespace

SelectGriglia scPreEvaManu::SqlGrigliaTesta(const std::vector<int>& ordine) const {
    // An extra column is read under its number: its caption is the user's free text and
    // never reaches the SQL.
    QStringList extra, nomi;
    for (size_t n = 0; n < ogCampiAgg.testa.size(); ++n) {
        nomi << QStringLiteral("CampoAggTe%1").arg(n + 1);
        extra << ogCampiAgg.testa[n].campo + QStringLiteral(" AS ") + nomi.back();
    }
    Piazzamento p = Piazza(CampiTesta(), 2, extra, nomi, ordine);
    return {
        QStringLiteral("Select ") + p.lista.join(u',') +
            QStringLiteral(" FROM PreVenEvaTest INNER JOIN PreVenTest"
                           " On PreVenEvaTest.Anno = PreVenTest.Anno"
                           " And PreVenEvaTest.NumRif = PreVenTest.NumRif"
                           " Where PreVenEvaTest.Utente = ") +
            Utente(Azienda()) +
            QStringLiteral(" ORDER BY PreVenEvaTest.Anno, PreVenEvaTest.NumRif,PreVenTest.DataRif"),
        p.campi, std::move(p.colStandard), std::move(p.colExtra)};
}

SelectGriglia scPreEvaManu::SqlGrigliaCorpo(const std::vector<int>& ordine, bool pbLivelli,
                                            bool pbFiltroLivelli) const {
    // The extra columns are the work table's spare columns: names of the schema.
    QStringList extra;
    for (const CampoAggiuntivo& c : ogCampiAgg.corpo) {
        extra << c.colonna;
    }
    Piazzamento p = Piazza(CampiCorpo(pbLivelli), 0, extra, extra, ordine);
    // Selected, never shown.
    QStringList nascosti = {"Utente", "Anno", "RigLiv"};
    if (!pbLivelli) {
        nascosti << QStringLiteral("Livello1") << QStringLiteral("Livello2");
    }
    nascosti << QStringLiteral("RigLivRAEE");
    p.lista << nascosti;
    p.campi << nascosti;
    QString sql = QStringLiteral("Select ") + p.lista.join(u',') +
                  QStringLiteral(" FROM PreVenEvaDett Where PreVenEvaDett.Utente = ") +
                  Utente(Azienda());
    if (pbFiltroLivelli) {
        // Level rows and rows without levels, or summary rows and rows without levels.
        sql += (obMostraLivelli ? QStringLiteral(" and (Livello1 <> ")
                                : QStringLiteral(" and (Livello1 = ")) +
               Lett(QStringLiteral("*liv"), kTipoTesto) +
               QStringLiteral(" or (Livello1 = ' ' And Livello2 = ' '))");
    }
    sql += QStringLiteral(
        " ORDER BY PreVenEvaDett.Anno, PreVenEvaDett.NumRif"
        " ,PreVenEvaDett.RigDet,PreVenEvaDett.Livello1,PreVenEvaDett.Livello2");
    return {sql, p.campi, std::move(p.colStandard), std::move(p.colExtra)};
}

SelectGriglia scPreEvaManu::SqlGrigliaSpese() const {
    const QStringList& campi = CampiSpese();
    std::vector<int> colonne;
    for (int c = 0; c < campi.size(); ++c) {
        colonne.push_back(c);
    }
    return {QStringLiteral("Select ") + campi.join(u',') +
                QStringLiteral(" FROM (PreVenEvaSpese LEFT JOIN PreVenSpese"
                               " ON PreVenSpese.Anno = PreVenEvaSpese.Anno"
                               " AND PreVenSpese.NumRif = PreVenEvaSpese.NumRif"
                               " AND PreVenSpese.Riga = PreVenEvaSpese.Riga)"
                               " LEFT JOIN Spese ON Spese.Spesa = PreVenSpese.Spesa"
                               " Where PreVenEvaSpese.Utente = ") +
                Utente(Azienda()) +
                QStringLiteral(
                    " ORDER BY PreVenEvaSpese.Anno, PreVenEvaSpese.NumRif ,PreVenEvaSpese.Riga"),
            campi,
            std::move(colonne),
            {}};
}
