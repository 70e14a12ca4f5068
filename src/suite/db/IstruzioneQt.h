#pragma once

#include "suite/db/BackendQt.h"
#include "suite/db/TestoSql.h"

#include <QSqlQuery>
#include <QVariant>
#include <vector>

// A statement through Qt's ODBC driver (internal to the layer). A statement with values to
// bind is prepared once; one without is sent as it stands each time it runs. It runs at the
// first step, or when its columns are first asked for. Rows are read from Qt's values, the
// driver telling the tables they come from.
class IstruzioneQt : public IstruzioneDb {
public:
    IstruzioneQt(BackendQt& backend, const QString& sql);
    ~IstruzioneQt() override;

    int NumParametri() const override { return m_sql.numParametri; }
    void Lega(int indice, const Variant& valore, TipoCampo tipo) override;
    bool Passo() override;
    void Azzera() override;

    int NumColonne() const override;
    InfoColonna Colonna(int indice) const override;
    Variant Valore(int indice, TipoCampo tipo) const override;
    Cella LeggiCella(int indice, TipoCampo tipo, ArenaTesti& arena) const override;
    void LegaCella(int indice, const Cella& cella, TipoCampo tipo) override;
    int64_t RigheCambiate() const override;
    bool SolaLettura() const override { return m_sql.solaLettura; }

private:
    struct ColonnaQt {
        InfoColonna info;
        FamigliaValore famiglia = FamigliaValore::Testo;
    };
    void Esegui() const;
    void LeggiColonne() const;
    void ColonneOdbc() const;
    [[noreturn]] void SollevaDaQuery() const;

    BackendQt& m_backend;
    IstruzioneSql m_sql;
    bool m_preparata = false;
    std::vector<QVariant> m_valori;
    // Running state: the statement runs lazily, from const readers too.
    mutable QSqlQuery m_q;
    mutable bool m_eseguita = false;
    mutable bool m_conColonne = false;
    mutable std::vector<ColonnaQt> m_colonne;
};

// The SQLSTATE of the last failure of an ODBC statement or connection ("" when none).
QString SqlstateOdbc(const QSqlQuery& query);
QString SqlstateOdbc(const QSqlDatabase& db);
