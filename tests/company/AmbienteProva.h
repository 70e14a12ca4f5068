#pragma once
// The host and the boxes of a test: a fake host in place of the real one (the frame's host
// link and the program's context's), and a recorder of the boxes shown, each while its object
// lives.

#include "common/ContestoProva.h"
#include "common/MenuClientFinto.h"
#include "frame/Riquadri.h"
#include "frame/StatoFrame.h"

#include <QStringList>
#include <memory>
#include <vector>

class HostProva {
public:
    HostProva() = default;
    HostProva(const HostProva&) = delete;
    HostProva& operator=(const HostProva&) = delete;
    MenuClientFinto host;

private:
    HostProgramma m_collegamento{&host};
};

// The kinds of box the company services show: the program's plain notice (msgCom with one
// "&Ok"), the system box with the critical icon, the error box (system box, exclamation).
enum class TipoBox { Notizia, Critico, Errore, Altro };

class AvvisiRegistrati {
public:
    AvvisiRegistrati() {
        auto r = std::make_unique<Registratore>(*this);
        m_prima = ImpostaRiquadri(std::move(r));
    }
    ~AvvisiRegistrati() { ImpostaRiquadri(std::move(m_prima)); }
    AvvisiRegistrati(const AvvisiRegistrati&) = delete;
    AvvisiRegistrati& operator=(const AvvisiRegistrati&) = delete;
    void Svuota() {
        tipi.clear();
        testi.clear();
    }
    std::vector<TipoBox> tipi;
    QStringList testi;

private:
    class Registratore : public Riquadri {
    public:
        explicit Registratore(AvvisiRegistrati& a) : m_a(a) {}
        int MsgCom(const ArgomentiMsgCom& arg) override {
            const bool notizia = arg.Pulsanti() == QStringList{QStringLiteral("&Ok")} &&
                                 arg.piLargForm == 80 && !arg.pbSuona && arg.piLatiForm == 600 &&
                                 arg.piComDefault == 1 && !arg.pbSempreTxt;
            m_a.tipi.push_back(notizia ? TipoBox::Notizia : TipoBox::Altro);
            m_a.testi << arg.psLabel;
            return 1;
        }
        int MsgBox(const QString& testo, PulsantiBox pulsanti, IconaBox icona,
                   const QString&) override {
            TipoBox t = TipoBox::Altro;
            if (pulsanti == PulsantiBox::Ok && icona == IconaBox::Critica) {
                t = TipoBox::Critico;
            } else if (pulsanti == PulsantiBox::Ok && icona == IconaBox::Esclamazione) {
                t = TipoBox::Errore;
            }
            m_a.tipi.push_back(t);
            m_a.testi << testo;
            return RispOk;
        }
        QString InputBox(const QString&, const QString&, const QString&) override { return {}; }
        void FormMostrata(const QString&) override {}

    private:
        AvvisiRegistrati& m_a;
    };
    std::unique_ptr<Riquadri> m_prima;
};
