#pragma once

#include <QString>

// The grouping fields of a quote header: the header values that a document carries once, so
// that quotes may share a document only when they are equal. Each field is named after the
// quote header column it comes from.
struct CampiRottura {
    QString GruppoCli;
    QString MastroCli;
    QString ContoCli;
    QString MagazzProv;
    QString IvaSosp;
    QString PrezziIvati;
    QString Iva;
    QString Pagamento;
    QString ScontoPag;
    QString Banca;
    QString IndSped;
    QString RagSocIndirizzoSped;  // RagSoc and IndirizzoSped joined without separator
    QString Vettore;
    QString Resa;
    QString Agente1;
    QString Agente2;
    QString Moneta;
    QString Lingua;
    QString MagazzDest;
    QString RagOrd;  // grouping mode of the quote
    QString Contratto;
    QString CIG;
    QString CUP;
    QString ScoPagSuDett;
    QString PdcDicIntenti;
};
