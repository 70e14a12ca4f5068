// Each subsystem plugs its implementation in here as it lands; until then a run that needs a
// missing one logs error 438 for it.
#include "app/ServiziProgramma.h"

#include "details/DettagliEvasione.h"
#include "footer/scCalcPiedeFat.h"
#include "frame/MsgCom.h"
#include "headers/AggSpeBan.h"
#include "headers/TestataEvasione.h"
#include "manualsel/frmPreEvaManu.h"
#include "purchases/scCreaAcq.h"
#include "run/ChiusuraDocumenti.h"
#include "run/frmInElab.h"
#include "stock/frmErrAggMov.h"
#include "suite/ui/IndicatoreAvanz.h"
#include "suite/ui/frmAiuto.h"

#include <memory>

// Builds a fresh set on each call. The three services are new shared objects, while calcPiede and
// creaAcq are factories, so each call of them yields its own footer calculator or purchase
// creator.
ServiziEvasione ServiziProgramma() {
    ServiziEvasione s;
    s.testata = std::make_shared<TestataEvasione>();
    s.dettagli = std::make_shared<DettagliEvasione>();
    s.chiusura = std::make_shared<ChiusuraDocumenti>();
    s.bolloFatTestFe = AggBolloFatTestFe;
    s.calcPiede = [] { return std::make_unique<scCalcPiedeFat>(); };
    s.creaAcq = [] { return std::make_unique<scCreaAcq>(); };
    return s;
}

void InstallaServiziProgramma() {
    // Hands over the function itself rather than one built set.
    ServiziEvasione::InstallaPredefiniti(ServiziProgramma);
    InstallaFinestraInElab([]() -> QWidget* { return &frmInElab::Carica(); });
    InstallaErroreAiuto([] { MsgErrfrm(); });
    ImpostaFinestraErrAggMov(std::make_unique<FinestraFormErrAggMov>());
    // Each call of the installed factory makes a new SelezioneConMaschera.
    SelezioneManuale::InstallaPredefinita([] { return std::make_shared<SelezioneConMaschera>(); });
}
