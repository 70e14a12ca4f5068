#pragma once

// STAND-INS, to be removed when the primary connection, the company parameters and the lookup
// component join this branch: each gives start-up only what it needs to run meanwhile.

#include "suite/GestConnessione.h"

#include <QString>
#include <cstdint>
#include <memory>

class QWidget;

// Stand-in of the primary connection: opens the database the host names (gsNomeDbPar) on the
// connection; the opened name, or "Err: <code>" after the error box. Always 0.
int ConnessionePrimaria(const QString& psFileIniDef, std::unique_ptr<GestConnessione>& pConn,
                        QString& psNomeDb, const QString& psFileIniInst);
// Stand-in: the installation INI's path.
QString PercorsoIniInstallazione();

// Stand-in of the company parameters: reads nothing (the defaults stay).
void ImpostaParametriPrg();

// Stand-in of the release of the links: the connection and the host link.
void ChiudiCollegamenti();
void TerminaApplicazione(bool pbTermina);

// Stand-in of the lookup component's window: the members the frame uses.
class FinestraAiuto {
public:
    virtual ~FinestraAiuto() = default;
    virtual bool Visible() const = 0;
    virtual void SetFocus() = 0;
    virtual void ButtonComando(const QString& comando) = 0;
    virtual void HideFrm() = 0;
    virtual QWidget* ofrmAttiva() const = 0;

    double odRisVid = 1;
    bool obLockSpostaCurs = false;
    int16_t oiSpostaCurs = 0;
};
// No lookup component yet: null.
extern FinestraAiuto* gFrmAiuto;
