// The VAT summary of a footer calculation.
#include "footer/scIve.h"

#include "company/ChiaviDocumento.h"

bool scControP::obCdcCompEsiste(const QString& psCentroDiCosto, const QString& psCompetenza) const {
    // Both lookups and additions go through ChiaveCD, so a cost centre and competence pair always
    // maps to the same key.
    return ocCdcCompetenza.Esiste(ChiaveCD(psCentroDiCosto, psCompetenza));
}

scControPCDCComp& scControP::AddCdcComp(const QString& psCentroDiCosto,
                                        const QString& psCompetenza) {
    const QString chiave = ChiaveCD(psCentroDiCosto, psCompetenza);
    // The key is stored in the entry too, so the sub-line carries it along with its two parts.
    scControPCDCComp& s = ocCdcCompetenza.Aggiungi(chiave);
    s.osKey = chiave;
    s.osCentroDiCosto = psCentroDiCosto;
    s.osCompetenza = psCompetenza;
    return s;
}

scControPCDCComp& scControP::ogCdcComp(const QString& psCentroDiCosto,
                                       const QString& psCompetenza) const {
    return ocCdcCompetenza.Voce(ChiaveCD(psCentroDiCosto, psCompetenza));
}

bool scIva::obCdcCompEsiste(const QString& psConto, const QString& psCentroDiCosto,
                            const QString& psCompetenza) const {
    return ogControp(psConto).obCdcCompEsiste(psCentroDiCosto, psCompetenza);
}

scControP& scIva::AddControP(const QString& psConto, const QString& psCentroDiCosto,
                             const QString& psCompetenza) {
    // A new account line always gets its first sub-line at once.
    scControP& cp = ocCollControPte.Aggiungi(psConto);
    cp.osConto = psConto;
    cp.AddCdcComp(psCentroDiCosto, psCompetenza);
    return cp;
}

// Makes the account line and the sub-line exist, creating only what is missing, then returns the
// sub-line. Repeated calls with the same codes therefore reuse one entry.
scControPCDCComp& scIva::AssicuraCdcComp(const QString& psConto, const QString& psCentroDiCosto,
                                         const QString& psCompetenza) {
    if (!obCPEsiste(psConto)) {
        AddControP(psConto, psCentroDiCosto, psCompetenza);
    } else if (!obCdcCompEsiste(psConto, psCentroDiCosto, psCompetenza)) {
        AddCdcComp(psConto, psCentroDiCosto, psCompetenza);
    }
    return ogCdcComp(psConto, psCentroDiCosto, psCompetenza);
}

scControPCDCComp& scIva::AddCdcComp(const QString& psConto, const QString& psCentroDiCosto,
                                    const QString& psCompetenza) {
    return ogControp(psConto).AddCdcComp(psCentroDiCosto, psCompetenza);
}

scControPCDCComp& scIva::ogCdcComp(const QString& psControP, const QString& psCentroDiCosto,
                                   const QString& psCompetenza) const {
    return ogControp(psControP).ogCdcComp(psCentroDiCosto, psCompetenza);
}

// Through the pointer to member, the same amount goes to the VAT line, the account and the
// sub-line, so the three stay in step for the amounts added this way. The account and the sub-line
// must already exist, for example through AssicuraCdcComp.
void scIva::Somma(CampoImporto campo, const QString& psConto, const QString& psCentroDiCosto,
                  const QString& psCompetenza, Currency pdValore) {
    scControP& cp = ogControp(psConto);
    scControPCDCComp& sub = cp.ogCdcComp(psCentroDiCosto, psCompetenza);
    this->*campo += pdValore;
    cp.*campo += pdValore;
    sub.*campo += pdValore;
}

// Only grows. The first sizing fills zeros; a later one fills the new levels with the last level's
// value. Example: with two levels and level 2 at 80, PrepMerceSco(4) sets levels 3 and 4 to 80.
void scIva::PrepMerceSco(int16_t n) {
    if (n <= m_numSconti) {
        return;
    }
    if (m_numSconti == 0) {
        m_merceSco.assign(static_cast<size_t>(n) + 1, 0.0);
    } else {
        // A deeper level starts where the line's last level stands: the rows counted so far
        // enter it with their value after all their discounts.
        m_merceSco.resize(static_cast<size_t>(n) + 1, m_merceSco[static_cast<size_t>(m_numSconti)]);
    }
    m_numSconti = n;
}

double scIva::odMerceSco(int16_t piIndSconto) const {
    // A line without levels, or asked for a deeper level than it has, answers with its goods value
    // before discounts.
    if (m_numSconti == 0 || piIndSconto > m_numSconti) {
        return odMerce.toDouble();
    }
    if (piIndSconto < 0) {
        throw Errore(ErrIndice,
                     QStringLiteral("Livello di sconto %1 inesistente").arg(piIndSconto));
    }
    return m_merceSco[static_cast<size_t>(piIndSconto)];
}

void scIva::odMerceSco(int16_t piIndSconto, double pdImpScontato) {
    // Only levels 0 .. m_numSconti are accepted, so PrepMerceSco must run first to make room.
    if (piIndSconto < 0 || piIndSconto > m_numSconti) {
        throw Errore(ErrIndice,
                     QStringLiteral("Livello di sconto %1 inesistente").arg(piIndSconto));
    }
    m_merceSco[static_cast<size_t>(piIndSconto)] = pdImpScontato;
}

scIva& scIve::AddIva(const QString& psIva) {
    // Aggiungi works by the VAT code, and the code is also kept on the line itself.
    scIva& iva = ocCollIva.Aggiungi(psIva);
    iva.osIva = psIva;
    return iva;
}
