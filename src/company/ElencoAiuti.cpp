#include "company/ElencoAiuti.h"

const CatalogoAiuti& CatalogoAiutiAzienda() {
    static const CatalogoAiuti catalogo{
        {
            {"FattDocumento",
             "Tipi documento",
             "FattDocumenti",
             {"FattDocumento"},
             "Descrizione",
             {"Tipo", "Segno"},
             {}},
            {"MagCausale",
             "Causali di magazzino",
             "MagCausali",
             {"MagCausale"},
             "Descrizione",
             {"CarScar"},
             {}},
            {"Causale", "Causali contabili", "Causali", {"Causale"}, "Descrizione", {}, {}},
            {"Moneta", "Monete", "Monete", {"Moneta"}, "Descrizione", {"NumDec"}, {}},
            {"Conto",
             "Piano dei conti",
             "PianoConti",
             {"Gruppo", "Mastro", "Conto"},
             "Descrizione",
             {},
             "TipoConto"},
            {"Articolo", "Articoli", "Articoli", {"Articolo"}, "Descrizione", {}, {}},
        },
        {"Cambi", "Moneta", "DataCambio", "Cambio"},
    };
    return catalogo;
}
