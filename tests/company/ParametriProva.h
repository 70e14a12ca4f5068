#pragma once
// Company parameters for a test: the lira/euro defaults of an Italian company that keeps its
// books in euro (lire with 0 decimals, euro with 2), restored when the test ends.

#include "company/ArrotondaTabelle.h"
#include "company/ContestoAzienda.h"

#include <QString>

class ParametriProva {
public:
    ParametriProva()
        : m_moneta(AziendaPrg().gsMoneta),
          m_lira(AziendaPrg().gsCodLira),
          m_euro(AziendaPrg().gsCodEuro),
          m_oper(AziendaPrg().gsOperCambio),
          m_cambio(AziendaPrg().gsCambioLiraEuro),
          m_decLire(AziendaPrg().giNumDecLire),
          m_decEuro(AziendaPrg().giNumDecEuro),
          m_decQta(AziendaPrg().giNumDecQta),
          m_arrIva(AziendaPrg().gsArrotIvaEuro),
          m_tabLire(gTabArrotLire),
          m_tabEuro(gTabArrotEuro) {
        AziendaPrg().gsMoneta = QStringLiteral("Euro");
        AziendaPrg().gsCodLira = QStringLiteral("L.");
        AziendaPrg().gsCodEuro = QStringLiteral("Euro");
        AziendaPrg().gsOperCambio = QStringLiteral("/");
        AziendaPrg().gsCambioLiraEuro = QStringLiteral("1936,27");
        AziendaPrg().giNumDecLire = 0;
        AziendaPrg().giNumDecEuro = 2;
        AziendaPrg().giNumDecQta = 3;
        AziendaPrg().gsArrotIvaEuro = QStringLiteral("A");
        gTabArrotLire = {};
        gTabArrotEuro = {};
    }
    ~ParametriProva() {
        AziendaPrg().gsMoneta = m_moneta;
        AziendaPrg().gsCodLira = m_lira;
        AziendaPrg().gsCodEuro = m_euro;
        AziendaPrg().gsOperCambio = m_oper;
        AziendaPrg().gsCambioLiraEuro = m_cambio;
        AziendaPrg().giNumDecLire = m_decLire;
        AziendaPrg().giNumDecEuro = m_decEuro;
        AziendaPrg().giNumDecQta = m_decQta;
        AziendaPrg().gsArrotIvaEuro = m_arrIva;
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
