#pragma once
// Company parameters for a test: the lira/euro defaults of an Italian company that keeps its
// books in euro (lire with 0 decimals, euro with 2), restored when the test ends.

#include "company/ArrotondaTabelle.h"
#include "company/ParametriAzienda.h"

#include <QString>

class ParametriProva {
public:
    ParametriProva()
        : m_moneta(gsMoneta),
          m_lira(gsCodLira),
          m_euro(gsCodEuro),
          m_oper(gsOperCambio),
          m_cambio(gsCambioLiraEuro),
          m_decLire(giNumDecLire),
          m_decEuro(giNumDecEuro),
          m_decQta(giNumDecQta),
          m_arrIva(gsArrotIvaEuro),
          m_tabLire(gTabArrotLire),
          m_tabEuro(gTabArrotEuro) {
        gsMoneta = QStringLiteral("Euro");
        gsCodLira = QStringLiteral("L.");
        gsCodEuro = QStringLiteral("Euro");
        gsOperCambio = QStringLiteral("/");
        gsCambioLiraEuro = QStringLiteral("1936,27");
        giNumDecLire = 0;
        giNumDecEuro = 2;
        giNumDecQta = 3;
        gsArrotIvaEuro = QStringLiteral("A");
        gTabArrotLire = {};
        gTabArrotEuro = {};
    }
    ~ParametriProva() {
        gsMoneta = m_moneta;
        gsCodLira = m_lira;
        gsCodEuro = m_euro;
        gsOperCambio = m_oper;
        gsCambioLiraEuro = m_cambio;
        giNumDecLire = m_decLire;
        giNumDecEuro = m_decEuro;
        giNumDecQta = m_decQta;
        gsArrotIvaEuro = m_arrIva;
        gTabArrotLire = m_tabLire;
        gTabArrotEuro = m_tabEuro;
    }
    ParametriProva(const ParametriProva&) = delete;
    ParametriProva& operator=(const ParametriProva&) = delete;

private:
    QString m_moneta, m_lira, m_euro, m_oper, m_cambio;
    int16_t m_decLire, m_decEuro, m_decQta;
    QString m_arrIva;
    TabellaArrot m_tabLire, m_tabEuro;
};
