#pragma once
// The frame's values the form framework reads (colours, window state, minimum date) and a
// host in the program's host link (the frame's and the program's context's, as start-up
// links them) for the test; all put back when the test ends. The company
// values go into a test context (ContestoMaschera below).

#include "common/ContestoProva.h"
#include "common/GlobaleProva.h"
#include "common/MenuClientFinto.h"
#include "company/ContestoAzienda.h"
#include "frame/StatoFrame.h"

class MascheraProva {
public:
    MenuClientFinto host;

    MascheraProva() = default;
    MascheraProva(const MascheraProva&) = delete;
    MascheraProva& operator=(const MascheraProva&) = delete;

    // A personal setting the host holds.
    void Personal(const QString& sezione, const QString& chiave, const Variant& valore) {
        host.parametri.insert("Personal." + sezione + ".§" + chiave, valore);
    }

private:
    GlobaleProva<int32_t> m_errore{glColErrore, 0xFF};
    GlobaleProva<int32_t> m_finestra{glColFinestra, static_cast<int32_t>(0x80000005u)};
    GlobaleProva<int32_t> m_got{glColGotFocus, 0xFFFF80};
    GlobaleProva<int32_t> m_lost{glColLostFocus, static_cast<int32_t>(0x80000005u)};
    GlobaleProva<int32_t> m_form{glColForm, 0};
    GlobaleProva<QString> m_stato{gsStatoFinestra, QString()};
    GlobaleProva<QString> m_minima{gsDataMinima, QStringLiteral("01/01/1900")};
    HostProgramma m_host{&host};
};

// A test context for forms (ContestoProva, in the program's place while it lives): the
// company "Ditta Prova S.r.l." and the host of the MascheraProva; the other company values
// are the defaults (no decimal-key option, no lookup on a missing code).
class ContestoMaschera : public ContestoProva {
public:
    explicit ContestoMaschera(MascheraProva& prova) {
        az.gsDescAzie = QStringLiteral("Ditta Prova S.r.l.");
        az.host = &prova.host;
    }
};
