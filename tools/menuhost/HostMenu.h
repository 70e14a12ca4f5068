#pragma once

#include "FileHost.h"
#include "suite/host/CanaleHost.h"

#include <QByteArray>
#include <QList>
#include <QLocalServer>
#include <QPointer>
#include <QProcess>
#include <QSocketNotifier>
#include <QStringList>

// A menu host for one program: it serves the program's calls from the host file, prints every
// message when asked (`protocollo`), sends the commands read from standard input and ends with
// the program. Without the messages printed it prints the program's replies to those commands
// instead, and refuses a line that names none of the program's commands.
class HostMenu : public QObject {
    Q_OBJECT

public:
    HostMenu(const QString& fileHost, const QString& programma, bool protocollo);
    ~HostMenu() override;

    // Opens the socket and starts the program; false (with the reason on standard error) when
    // either fails.
    bool Avvia();
    QString PercorsoSocket() const { return m_percorsoSocket; }

private:
    void nuovaConnessione();
    MessaggioHost rispondi(const MessaggioHost& chiamata, CanaleHost* canale);
    std::optional<MessaggioHost> erroreScritto(const MessaggioHost& chiamata) const;
    Variant leggiParametro(const QString& nome);
    void chiediPwdSql();
    Variant rispostaComando(const QString& comando) const;
    void stampa(CanaleHost::Direzione direzione, const MessaggioHost& m,
                const MessaggioHost* richiesta);
    void leggiIngresso();
    void eseguiComandi();
    void eseguiComando(const QString& riga);
    bool rifiutato(const QString& riga) const;
    void stampaRisposta(const QString& comando, const MessaggioHost& risposta);
    CanaleHost* canaleAttivo() const;
    void programmaFinito(int codice, QProcess::ExitStatus stato);

    FileHost m_file;
    QString m_programma;
    bool m_protocollo = false;
    QString m_percorsoSocket;
    QLocalServer m_server;
    QList<QPointer<CanaleHost>> m_canali;  // registered programs, the latest last
    QProcess m_processo;
    QSocketNotifier* m_ingresso = nullptr;
    QByteArray m_bufferIngresso;
    QStringList m_comandi;  // read, not yet sent
    bool m_inEsecuzione = false;
    bool m_finito = false;
    // What the latest program registered with.
    QString m_idMenu;
    QString m_keySec;
};
