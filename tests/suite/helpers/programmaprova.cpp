// A stand-in program for the host-link tests.
//
// Started by menuhost (fields "/M:", "/P:" and "/S:scenario" on its command line) it prints its
// arguments ("ARGS|json"), connects through MENUHOST_SOCKET, registers, with "/S:tutte" calls every
// host operation and prints each outcome as "RIS|operation|json" or "ERR|operation|number|text",
// prints "PRONTO", then serves commands, printing "CMD|command|json parameter|modal window open
// 0/1|idMenu|keySec":
//   eco X          replies X
//   richiama NAME  asks the host for parameter NAME while the host waits, replies its value
//   modale         opens a modal window after replying ("MODALE|aperta", "MODALE|chiusa")
//   chiudimodale   closes the modal window, replies "chiusa"
//   errore         fails with error 3022
//   esiste         replies true, as the program does
//   passaa NAME    fails with error 3022 (a command of the program that fails)
//   fine "rifiuta" replies "No Chiudi" and goes on, as the program that cannot close
//   fine [CODE]    signs off and releases the link inside the handler, replies "", ends CODE
// Command names are compared without regard to case, as the program compares them.
//
// "programmaprova --host-muto" is a host that never answers: it prints "SOCKET|path", then
// "RICEVUTO|line" for each line it reads.
#include "company/ParametriHost.h"
#include "frame/StatoFrame.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/JsonHost.h"
#include "suite/host/MenuClientSocket.h"
#include "suite/host/SocketHost.h"
#include "suite/values/Errore.h"

#include <QApplication>
#include <QDialog>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

std::unique_ptr<MenuClient> gClient;

void Stampa(const QString& riga) {
    std::fputs((riga + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

void Prova(const QString& operazione, const std::function<Variant()>& chiamata) {
    try {
        Stampa(
            QStringLiteral("RIS|%1|%2").arg(operazione, QString::fromUtf8(ScriviJson(chiamata()))));
    } catch (const Errore& e) {
        Stampa(QStringLiteral("ERR|%1|%2|%3").arg(operazione).arg(e.numero()).arg(e.descrizione()));
    }
}

void ChiamaTutte() {
    MenuClient& c = *gClient;
    Prova("PortaInPrimoPiano", [&] {
        c.PortaInPrimoPiano("Tutti");
        return Variant();
    });
    Prova("LanciaProgramma", [&] {
        c.LanciaProgramma("ALTRO", "2", "/X:1");
        return Variant();
    });
    Prova("InviaComando.PrepProcCorr", [&] { return c.InviaComando("PrepProcCorr", "Tutti"); });
    Prova("InviaComando.AddSeg", [&] {
        return c.InviaComando("AddSeg", "Tutti", Variant(Variant::Array{27, "proc 1"}));
    });
    Prova("InviaPassaA", [&] {
        c.InviaPassaA("Evasione preventivi", "frmEvasPre", "3");
        return Variant();
    });
    Prova("DataLavoro", [&] { return Variant(c.DataLavoro()); });
    Prova("FileIni", [&] { return Variant(c.FileIni()); });
    Prova("ParametriLancio", [&] {
        const ParametriLancio p = c.ParametriLancio();
        return Variant(Variant::Array{p.osParam, p.osChiLancia, p.osKeySecLancia, p.osParamLancia,
                                      p.osTipoForm});
    });
    Prova("NomeTerminale", [&] { return Variant(c.NomeTerminale()); });
    Prova("Utente", [&] { return Variant(c.Utente()); });
    Prova("Attiva", [&] {
        c.Attiva("3");
        return Variant();
    });
    Prova("RilasciaChiaveSec", [&] {
        c.RilasciaChiaveSec("3");
        return Variant();
    });
    for (const char* nome :
         {"Ditta.Moneta", "Personal.Tutti.§DataMinima", "Personal.Tutti.§Vuota",
          "Personal.Tutti.§Assente", "Sconosciuto", "SqlPwd", "ConnectDBAzie", "Bloccato"}) {
        Prova(QStringLiteral("LeggiParametro.") + QString::fromUtf8(nome),
              [&] { return c.LeggiParametro(QString::fromUtf8(nome)); });
    }
    // The company layer over the real link.
    gMenuClient = gClient.get();
    Prova("LeggiPersonal.Assente", [] { return LeggiPersonal("Tutti", "Assente", "01/01/1900"); });
    Prova("LeggiPersonal.Vuota", [] { return LeggiPersonal("Tutti", "Vuota", "predefinito"); });
    Prova("ControllaRegIvaEle.b", [] {
        QString codice = " b ";
        return Variant(ControllaRegIvaEle(codice, false));
    });
}

Variant Comando(const QString& idMenu, const QString& keySec, const QString& comando,
                const Variant& param) {
    const bool modale = QApplication::activeModalWidget() != nullptr;
    Stampa(QStringLiteral("CMD|%1|%2|%3|%4|%5")
               .arg(comando, QString::fromUtf8(ScriviJson(param)))
               .arg(modale ? 1 : 0)
               .arg(idMenu, keySec));
    const QString nome = comando.toLower();
    if (nome == u"esiste") {
        return true;
    }
    if (nome == u"passaa") {
        SollevaErrore(ErrChiaveDuplicata, comando);
    }
    if (nome == u"fine" && param.isTesto() && param.testo() == u"rifiuta") {
        return QString("No Chiudi");
    }
    if (nome == u"eco") {
        return param;
    }
    if (nome == u"richiama") {
        return gClient->LeggiParametro(param.testo());
    }
    if (nome == u"modale") {
        QTimer::singleShot(0, [] {
            QDialog finestra;
            finestra.setModal(true);
            Stampa("MODALE|aperta");
            finestra.exec();
            Stampa("MODALE|chiusa");
        });
        return QString();
    }
    if (nome == u"chiudimodale") {
        if (auto* finestra = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            finestra->accept();
        }
        return QString("chiusa");
    }
    if (nome == u"errore") {
        SollevaErrore(ErrChiaveDuplicata, comando);
    }
    if (nome == u"fine") {
        const int codice = param.isEmpty() ? 0 : param.intero();
        gClient->Disconnetti();
        gMenuClient = nullptr;
        gClient.reset();  // the link goes while its command is still being answered
        QCoreApplication::exit(codice);
        return QString();
    }
    return QString();
}

int HostMuto() {
    const QString percorso = CreaPercorsoSocketHost();
    QLocalServer server;
    if (!server.listen(percorso)) {
        return 2;
    }
    QObject::connect(&server, &QLocalServer::newConnection, [&server] {
        while (QLocalSocket* s = server.nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::readyRead, s, [s] {
                while (s->canReadLine()) {
                    Stampa("RICEVUTO|" + QString::fromUtf8(s->readLine()).trimmed());
                }
            });
        }
    });
    Stampa("SOCKET|" + percorso);
    return QCoreApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);  // closing the modal window ends nothing
    if (app.arguments().value(1) == u"--host-muto") {
        return HostMuto();
    }
    Variant::Array argomenti;
    for (const QString& a : app.arguments().mid(1)) {
        argomenti.push_back(a);
    }
    Stampa("ARGS|" + QString::fromUtf8(ScriviJson(Variant(argomenti))));
    const QString riga = app.arguments().mid(1).join(u' ');
    const QString chiavi = UtilDbase::CampoParametro(riga, u"P");
    const qsizetype spazio = chiavi.indexOf(u' ');
    try {
        gClient = CreaMenuClient();
    } catch (const Errore& e) {
        Stampa(QStringLiteral("ERR|Connetti|%1|%2").arg(e.numero()).arg(e.descrizione()));
        return 5;
    }
    static_cast<MenuClientSocket*>(gClient.get())->AllaChiusuraHost([] {
        Stampa("HOST|chiuso");
        QCoreApplication::exit(9);
    });
    gClient->ImpostaGestoreComando(Comando);
    Prova("Registra", [&] {
        gClient->Registra(UtilDbase::CampoParametro(riga, u"M"),
                          spazio < 0 ? chiavi : chiavi.left(spazio),
                          spazio < 0 ? QString() : chiavi.mid(spazio + 1));
        return Variant();
    });
    if (UtilDbase::CampoParametro(riga, u"S") == u"tutte") {
        ChiamaTutte();
    }
    Stampa("PRONTO");
    const int codice = QCoreApplication::exec();
    gMenuClient = nullptr;
    gClient.reset();  // while the application still exists
    return codice;
}
