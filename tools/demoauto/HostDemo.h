#pragma once

#include "suite/host/MenuClient.h"
#include "suite/values/FileIni.h"

#include <QString>

// The menu host inside the process, served from a host file (the keys tools/menuhost reads):
// [Host] Utente, Terminale, DataLavoro (YYYY-MM-DD, else today), FileIni, RigaComando;
// [Lancio] the five launch texts; [Parametri] host parameters (an unknown one answers "");
// [Personal] "Section.§Key" personal settings (an unknown one answers the marker). Commands
// the program sends answer "". Relative paths are taken from the host file's folder.
class HostDemo : public MenuClient {
public:
    explicit HostDemo(const QString& fileHost);

    QString RigaComando() const;
    // Sends the host's command event to the program, as the menu host does.
    Variant Comando(const QString& comando);

    void PortaInPrimoPiano(const QString&) override {}
    void Disconnetti() override {}
    void Registra(const QString& idMenu, const QString&, const QString&) override {
        m_idMenu = idMenu;
    }
    void LanciaProgramma(const QString&, const QString&, const QString&) override {}
    Variant InviaComando(const QString&, const QString&, const std::optional<Variant>&) override {
        return QString();
    }
    void InviaPassaA(const QString&, const QString&, const QString&) override {}
    Data DataLavoro() override;
    QString FileIni() override;
    ::ParametriLancio ParametriLancio() override;
    QString NomeTerminale() override;
    QString Utente() override;
    void Attiva(const QString&) override {}
    void RilasciaChiaveSec(const QString&) override {}
    Variant LeggiParametro(const QString& nome) override;

private:
    QString Percorso(const QString& p) const;

    QString m_cartella;
    ::FileIni m_ini;
    QString m_idMenu;
};
