#pragma once
// The frame's values the form framework reads (colours, window state, minimum date) and a
// host in the program's host link for the test; all put back when the test ends. The company
// values go into a test context (ContestoMaschera below).

#include "common/ContestoProva.h"
#include "common/MenuClientFinto.h"
#include "company/ContestoAzienda.h"
#include "frame/StatoFrame.h"

class MascheraProva {
public:
    MenuClientFinto host;

    MascheraProva()
        : m_errore(glColErrore),
          m_finestra(glColFinestra),
          m_got(glColGotFocus),
          m_lost(glColLostFocus),
          m_form(glColForm),
          m_stato(gsStatoFinestra),
          m_minima(gsDataMinima),
          m_host(gMenuClient) {
        glColErrore = 0xFF;
        glColFinestra = static_cast<int32_t>(0x80000005u);
        glColGotFocus = 0xFFFF80;
        glColLostFocus = static_cast<int32_t>(0x80000005u);
        glColForm = 0;
        gsStatoFinestra.clear();
        gsDataMinima = "01/01/1900";
        gMenuClient = &host;
    }
    ~MascheraProva() {
        glColErrore = m_errore;
        glColFinestra = m_finestra;
        glColGotFocus = m_got;
        glColLostFocus = m_lost;
        glColForm = m_form;
        gsStatoFinestra = m_stato;
        gsDataMinima = m_minima;
        gMenuClient = m_host;
    }
    MascheraProva(const MascheraProva&) = delete;
    MascheraProva& operator=(const MascheraProva&) = delete;

    // A personal setting the host holds.
    void Personal(const QString& sezione, const QString& chiave, const Variant& valore) {
        host.parametri.insert("Personal." + sezione + ".§" + chiave, valore);
    }

private:
    int32_t m_errore, m_finestra, m_got, m_lost, m_form;
    QString m_stato;
    QString m_minima;
    MenuClient* m_host;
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
