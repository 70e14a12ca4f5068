/*
 * Holds the program's help-lookup component in a process-wide holder and routes the component's
 * events back into program state. The holder's constructor obtains the component through
 * ogTeskAiuti, which builds the company component when none was given, and binds four event
 * callbacks that capture the holder. The destructor clears those callbacks. The free lookup
 * functions go through ComponenteAiuto, which uses gAiuto rather than the holder, and ApriAiuto
 * first narrows article lookups with FiltroArticoliAttivi.
 */
#include "company/AiutoUtilPrg.h"

#include "company/ContestoAzienda.h"
#include "company/ElencoAiuti.h"
#include "company/ParametriHost.h"
#include "frame/Agganci.h"
#include "frame/StatoFrame.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/values/Errore.h"

std::unique_ptr<scTeskUtilPrg> gUtilPrg;
QString gsNoDecInattivi;

TeskAiuto& ComponenteAiuto() {
    if (!gAiuto) {
        throw Errore(ErrMembroMancante, QStringLiteral("Componente di ricerca non creato"),
                     QStringLiteral("TeskAiuto"));
    }
    return *gAiuto;
}

TeskAiuto* CreaUtilPrg() {
    // The non-empty lambda means ClsMainMenuFrm on this holder always takes the RitornaAlMenu
    // branch and never brings the menu host forward.
    gUtilPrg = std::make_unique<scTeskUtilPrg>(nullptr, [] { RitornaAlMenu(); });
    return &gUtilPrg->ogTeskAiuti();
}

scTeskUtilPrg::scTeskUtilPrg(std::unique_ptr<TeskAiuto> componente,
                             std::function<void()> ritornaAlMenu)
    : m_teskAiuti(std::move(componente)), m_ritornaAlMenu(std::move(ritornaAlMenu)) {
    // The component must exist before its events are bound, so ogTeskAiuti runs first. The pointer
    // stays valid while m_teskAiuti owns the component.
    mgTeskAiuto = &ogTeskAiuti().Eventi();
    // Each callback captures this. Copying is deleted and no move is declared, so the captured
    // address stays the holder's own.
    mgTeskAiuto->ClsMainMenuFrm = [this] { mgTeskAiuto_ClsMainMenuFrm(); };
    mgTeskAiuto->ClsPrepDecod = [this](const QString& id, const QString& keyBase,
                                       const QString& campo, const Variant& valore,
                                       const Variant& soloDecod, Variant& sqlNoFiltro,
                                       Variant& ritorno) {
        mgTeskAiuto_ClsPrepDecod(id, keyBase, campo, valore, soloDecod, sqlNoFiltro, ritorno);
    };
    mgTeskAiuto->LanciaKeyPrim = [this](const QString& k) { mgTeskAiuto_LanciaKeyPrim(k); };
    mgTeskAiuto->LanciaKeySec = [this](const QString& k) { mgTeskAiuto_LanciaKeySec(k); };
}

scTeskUtilPrg::~scTeskUtilPrg() {
    // Swapping in a default event set drops the lambdas that capture this. An event raised later
    // then cannot reach a destroyed holder.
    if (mgTeskAiuto) {
        *mgTeskAiuto = TeskAiutoEventi();
    }
}

// A component passed to the constructor is kept as is. Otherwise the company component is built
// once, on the first call.
TeskAiuto& scTeskUtilPrg::ogTeskAiuti() {
    if (!m_teskAiuti) {
        m_teskAiuti = CreaTeskAiuto(CatalogoAiutiAzienda());
    }
    return *m_teskAiuti;
}

TeskAiutoEventi& scTeskUtilPrg::ogTeskAiuto() {
    return *mgTeskAiuto;
}

void scTeskUtilPrg::mgTeskAiuto_ClsMainMenuFrm() {
    if (m_ritornaAlMenu) {
        m_ritornaAlMenu();
        return;
    }
    try {
        // The holder is the program's own, as its forms are: its menu host is the program's.
        if (MenuClient* host = AziendaPrg().host) {
            host->PortaInPrimoPiano(QStringLiteral("Tutti"));
        }
    } catch (const Errore&) {
        // The menu is gone: the list stays as it is.
    }
}

void scTeskUtilPrg::mgTeskAiuto_ClsPrepDecod(const QString&, const QString& psKeyBase,
                                             const QString& psCampo, const Variant& pvValore,
                                             const Variant& pvSoloDecod, Variant& pvSqlNoFiltro,
                                             Variant& pvRitorno) {
    pvRitorno = PrepDecod(psKeyBase, psCampo, pvValore, pvSoloDecod, pvSqlNoFiltro);
}

void scTeskUtilPrg::mgTeskAiuto_LanciaKeyPrim(const QString& psLanciaKeyPrim) {
    // Each event overwrites the frame's key, so only the last value sent is kept.
    gsKeyPrgPrim = psLanciaKeyPrim;
}

void scTeskUtilPrg::mgTeskAiuto_LanciaKeySec(const QString& psLanciaKeySec) {
    gsKeyPrgSec = psLanciaKeySec;
}

Variant PrepDecod(const QString&, const QString&, const Variant&, const Variant&,
                  Variant& pvSqlNoFiltro) {
    // Only an empty argument is filled, so a value the caller supplied passes through unchanged.
    if (pvSqlNoFiltro.isEmpty()) {
        pvSqlNoFiltro = int32_t{113};
    }
    return int16_t{-1};
}

QString FiltroArticoliAttivi(const QString& psTabella, const QString& psFiltro, bool pbAncheCod) {
    const bool articolo =
        psTabella.compare(QStringLiteral("Articolo"), Qt::CaseInsensitive) == 0 ||
        (pbAncheCod && psTabella.compare(QStringLiteral("ArticoloCod"), Qt::CaseInsensitive) == 0);
    if (!articolo) {
        return psFiltro;
    }
    // The setting is read only while the cache is empty, with "N" as the default passed. After
    // that the cached value lasts for the process.
    if (UtilDbase::Vuoto(gsNoDecInattivi)) {
        gsNoDecInattivi = LeggiPersonal(QStringLiteral("Articoli"), QStringLiteral("NoDecInattivi"),
                                        QStringLiteral("N"))
                              .testo();
    }
    if (gsNoDecInattivi.compare(QStringLiteral("S"), Qt::CaseInsensitive) != 0) {
        return psFiltro;
    }
    QString filtro = psFiltro;
    // With psFiltro "Codice='A'" the result is "Codice='A' And  (ucase(Inattivo)<>'S') ". An empty
    // filter yields the condition alone.
    if (!filtro.isEmpty()) {
        filtro += QStringLiteral(" And ");
    }
    return filtro + QStringLiteral(" (ucase(Inattivo)<>'S') ");
}

Variant ApriAiuto(const QString& psTabella, Variant& pvCodice, QString& psDescrizione,
                  const Variant& pvTipo, int16_t piFlag, int16_t piModo, const QString& psTesto,
                  int16_t piFlag2, Variant* pvCampi, const QString& psFiltro) {
    const QString filtro = FiltroArticoliAttivi(psTabella, psFiltro);
    // When pvCampi is null, ApriElenco gets this local empty-string Variant instead, and whatever
    // it holds after the call is dropped.
    Variant nessuno = QString();
    return ComponenteAiuto().ApriElenco(psTabella, pvCodice, psDescrizione, pvTipo, 0, piFlag,
                                        piModo, psTesto, piFlag2, pvCampi ? *pvCampi : nessuno,
                                        filtro);
}

Variant EseguiAiuto(const QString& psMoneta, const Data& ptData, double& pdCambio,
                    Data& ptDataCambio) {
    return ComponenteAiuto().Esegui(psMoneta, ptData, pdCambio, ptDataCambio);
}

void SeparaConto(const QString& psCodice, QString& psGruppo, QString& psMastro, QString& psConto) {
    // With "01-23-4567" the parts are "01", "23" and "4567". With "01234567" they are the same.
    // For short codes, left and mid clip the parts, which may come back empty.
    psGruppo = psCodice.left(2);
    if (psCodice.contains(u'-')) {
        psMastro = psCodice.mid(3, 2);
        psConto = psCodice.mid(6);
    } else {
        psMastro = psCodice.mid(2, 2);
        psConto = psCodice.mid(4);
    }
}
