#pragma once

#include "suite/values/Data.h"
#include "suite/values/Variant.h"

#include <QString>
#include <functional>
#include <optional>

// The launch object of the menu host: five texts.
struct ParametriLancio {
    QString osParam;         // parameter text with letter fields such as "/H:", "/F:", "/RO:"
    QString osChiLancia;     // key of the launching program
    QString osKeySecLancia;  // its secondary key
    QString osParamLancia;   // its parameter text
    QString osTipoForm;      // requested window state, digits
};

// The client of the menu host, one per process. Every call is synchronous; a failing call
// raises an `Errore` in the caller (5 when the host is gone).
class MenuClient {
public:
    // The host's command event: (idMenu, keySec, command, parameter) -> reply. The parameter
    // is Empty when the host sent none.
    using GestoreComando = std::function<Variant(const QString& idMenu, const QString& keySec,
                                                 const QString& comando, const Variant& param)>;

    virtual ~MenuClient() = default;

    virtual void PortaInPrimoPiano(const QString& destinatario) = 0;
    virtual void Disconnetti() = 0;
    virtual void Registra(const QString& idMenu, const QString& keyPrg, const QString& keySec) = 0;
    virtual void LanciaProgramma(const QString& key, const QString& keySec,
                                 const QString& param) = 0;
    // The reply of the programs addressed; `param` absent when the command has none.
    virtual Variant InviaComando(const QString& comando, const QString& destinatario,
                                 const std::optional<Variant>& param = std::nullopt) = 0;
    virtual void InviaPassaA(const QString& caption, const QString& nome,
                             const QString& keySec) = 0;
    virtual Data DataLavoro() = 0;
    virtual QString FileIni() = 0;
    virtual ::ParametriLancio ParametriLancio() = 0;
    virtual QString NomeTerminale() = 0;
    virtual QString Utente() = 0;
    virtual void Attiva(const QString& keySec) = 0;
    virtual void RilasciaChiaveSec(const QString& keySec) = 0;
    // The value of a host parameter; for a missing personal setting the marker "§ç~$!^".
    virtual Variant LeggiParametro(const QString& nome) = 0;

    // Who handles the host's EseguiComando event.
    void ImpostaGestoreComando(GestoreComando gestore) { m_gestore = std::move(gestore); }

protected:
    // Delivers a command event to the handler; "" when nobody handles it. The handler runs from
    // a copy: it may release the client itself ("fine" closes the links).
    Variant EseguiComando(const QString& idMenu, const QString& keySec, const QString& comando,
                          const Variant& param) {
        const GestoreComando gestore = m_gestore;
        return gestore ? gestore(idMenu, keySec, comando, param) : Variant(QString());
    }

private:
    GestoreComando m_gestore;
};

// The marker the host answers for a personal setting it does not hold.
inline const QString kMarcaPersonalMancante = QStringLiteral("§ç~$!^");
