#pragma once
// The company values the form framework reads, with a host for the test; all put back when
// the test ends.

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
          m_desc(AziendaPrg().gsDescAzie),
          m_stato(gsStatoFinestra),
          m_virgola(AziendaPrg().gsTastierinoVirgola),
          m_decod(AziendaPrg().gsDecodHelpAbil),
          m_persKey(AziendaPrg().gbDecodHelpPersKey),
          m_minima(gsDataMinima),
          m_host(gMenuClient) {
        glColErrore = 0xFF;
        glColFinestra = static_cast<int32_t>(0x80000005u);
        glColGotFocus = 0xFFFF80;
        glColLostFocus = static_cast<int32_t>(0x80000005u);
        glColForm = 0;
        AziendaPrg().gsDescAzie = "Ditta Prova S.r.l.";
        gsStatoFinestra.clear();
        AziendaPrg().gsTastierinoVirgola.clear();
        AziendaPrg().gsDecodHelpAbil = "N";
        AziendaPrg().gbDecodHelpPersKey = false;
        gsDataMinima = "01/01/1900";
        gMenuClient = &host;
    }
    ~MascheraProva() {
        glColErrore = m_errore;
        glColFinestra = m_finestra;
        glColGotFocus = m_got;
        glColLostFocus = m_lost;
        glColForm = m_form;
        AziendaPrg().gsDescAzie = m_desc;
        gsStatoFinestra = m_stato;
        AziendaPrg().gsTastierinoVirgola = m_virgola;
        AziendaPrg().gsDecodHelpAbil = m_decod;
        AziendaPrg().gbDecodHelpPersKey = m_persKey;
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
    QString m_desc, m_stato, m_virgola, m_decod;
    bool m_persKey;
    QString m_minima;
    MenuClient* m_host;
};
