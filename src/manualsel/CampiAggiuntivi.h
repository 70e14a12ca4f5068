#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class Schema;
struct ContestoAzienda;

// The extra columns each user adds to the head and body grids of the manual selection, read
// from the company context's personal settings "EvaLisCampiTeAgg" and "EvaLisCampiAgg" followed by
// 1, 2, 3, ... (section "Preventivi"), each "field:caption:width:format".
//
// A setting's field reaches the selection's SQL only as a column the schema defines in one
// of the tables the query reads (body: PreVenDett, PreVenLiv, Articoli; head: PreVenTest,
// PreVenEvaTest), written with the schema's own names: a setting naming anything else is
// skipped, and so is a body field whose type cannot be told.
struct CampoAggiuntivo {
    QString campo;   // "Table.Column" as the schema names them
    QString titolo;  // the caption, or the field as typed when the setting gives none
    int32_t larghezza = 0;
    QString formato;
    // Body fields only: the normalised type (CercaTipo) and the spare column of
    // PreVenEvaDett that carries the value.
    int16_t tipo = -1;
    QString colonna;
};

class CampiAggiuntivi {
public:
    // The tables are those of `schema` (the program's own when not given).
    CampiAggiuntivi();
    explicit CampiAggiuntivi(const Schema& schema);

    // Reads the body settings up to the first empty one. A field goes to the first free spare
    // column of its type (memo, long and date one each, text and double three each); a field
    // of another type, of a type whose columns are all taken, or not found, is skipped.
    void PrepCampiAgg(const ContestoAzienda& az);
    // Reads the head settings up to the first empty one; every existing field is kept.
    void PrepCampiAggTe(const ContestoAzienda& az);

    // The normalised type of a field: 4 whole number, 7 number with decimals, 8 date, 10
    // text, 12 memo; -1 when the field is not found. "Table.Field" is looked up in that
    // table; a bare name in OrdVenDett, then Articoli, then (sizes and colours managed, host
    // parameter "Mag.GesTaglie") OrdVenLiv.
    int16_t CercaTipo(const ContestoAzienda& az, const QString& psCampo) const;

    std::vector<CampoAggiuntivo> corpo;
    std::vector<CampoAggiuntivo> testa;

private:
    const Schema& m_schema;
};
