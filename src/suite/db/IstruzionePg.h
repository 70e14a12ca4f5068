#pragma once

#include "suite/db/BackendPg.h"
#include "suite/db/TestoSql.h"

#include <QByteArray>
#include <string>
#include <vector>

// A statement on the PostgreSQL server through libpq (internal to the layer). A statement
// with values to bind is prepared on the server once, under a name of its own; one without
// is sent as it stands each time it runs. It runs at the first step, or when its columns are
// first asked for. Values go and come back as text; the result tells the table and column
// each value comes from.
class IstruzionePg : public IstruzioneDb {
public:
    // A statement of the layer's own on the catalog (`catalogo`) does not ask where its
    // columns come from: that would ask the catalog again.
    IstruzionePg(BackendPg& backend, const QString& sql, bool catalogo = false);
    ~IstruzionePg() override;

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
    struct ColonnaPg {
        InfoColonna info;
        FamigliaValore famiglia = FamigliaValore::Testo;
    };
    void PreparaSulServer() const;
    void ControllaIndice(int indice) const;
    void Esegui() const;
    void LeggiColonne() const;

    BackendPg& m_backend;
    IstruzioneSql m_sql;
    QByteArray m_testo;  // UTF-8
    bool m_catalogo;
    // Of the statement prepared on the server ("" when not prepared); prepared again when a
    // table it reads changed its columns.
    mutable std::string m_nome;
    std::vector<std::string> m_valori;
    std::vector<bool> m_nulli;
    // Running state: the statement runs lazily, from const readers too.
    mutable RisultatoPg m_risultato;
    mutable bool m_eseguita = false;
    mutable int m_righe = 0;
    mutable int m_riga = -1;
    mutable bool m_conColonne = false;
    mutable std::vector<ColonnaPg> m_colonne;
};
